#ifndef SHELL_SIMPLIFY_SYNTAX_TRANSLATOR_HPP
#define SHELL_SIMPLIFY_SYNTAX_TRANSLATOR_HPP

#include <string>
#include <unordered_map>
#include <vector>

#include "Kernel/Formula.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/LispExpressionParser.hpp"

namespace Shell {

// Turns a problem in the Lisp-like "simplify" syntax (the tree of the Lisp
// expression parser) into formula units, newest first. Every formula alone
// at the top level is a conjecture; axioms come from BG_PUSH, DEFPRED,
// LET FORMULA bindings, the encodings of formulas in term position and of
// ITE terms, DISTINCT axioms, and the built-in axiom '1' != '0'.
//
// Formulas and terms are translated without recursion: a stack of
// commands drives small steps that pop their operands from typed work
// stacks and push their results, so nesting is bounded by memory only.
//
// Errors are written to standard error and thrown as Lib::Exception with
// the same message. One translator serves one problem.
class SimplifySyntaxTranslator {
public:
  typedef LispExpressionParser::Expression Expression;
  typedef LispExpressionParser::ExpressionList ExpressionList;
  typedef Lib::List<Kernel::Unit*> UnitList;

  // Where a finished formula goes.
  enum Context { TOP_LEVEL = 0, NESTED = 1, BOOLEAN_TERM = 2 };

  enum Command {
    TRANSLATE_FORMULA = 0,
    TRANSLATE_TERM = 1,
    BUILD_TERM = 2,
    BUILD_JUNCTION = 3,
    BUILD_QUANTIFIED = 4,
    BUILD_IMPLIES_IFF = 5,
    BUILD_ATOM = 6,
    BUILD_NEGATION = 7,
    BUILD_EQUALITY = 8,
    BUILD_DISTINCT = 9,
    LET_BIND = 10,
    LET_UNBIND = 11,
    BUILD_ITE_TERM = 12,
    BIND_FORMULA_NAME = 13,
    BIND_TERM_NAME = 14,
    BIND_VARIABLES = 15,
    UNBIND_VARIABLES = 16
  };

  // An operator's arity, result sort (1: a predicate) and symbol number,
  // with its argument sorts.
  struct OperatorDecl {
    unsigned arity;
    int resultSort;
    unsigned symbol;
    std::vector<int> argumentSorts;
  };

  SimplifySyntaxTranslator();
  SimplifySyntaxTranslator(const SimplifySyntaxTranslator&) = delete;
  SimplifySyntaxTranslator& operator=(const SimplifySyntaxTranslator&) = delete;
  ~SimplifySyntaxTranslator();

  // All units of the problem whose root expression is given.
  UnitList* units(const Expression* root);

  // The keyword number of a text, 0 for none.
  static int keywordOf(const std::string& text);

  // Declarations on first use; null for an arithmetic name of arity other
  // than 2.
  OperatorDecl* declareFunction(const std::string& name, unsigned arity) {
    return declareOnFirstUse(name, arity, false);
  }
  OperatorDecl* declarePredicate(const std::string& name, unsigned arity) {
    return declareOnFirstUse(name, arity, true);
  }

  // The sort number of a declared sort, -1 for none.
  int sortOf(const std::string& name) const;

private:
  // Keyword numbers used by the translator.
  enum Keyword {
    KW_DEFPRED = 1, KW_DEFOP = 11, KW_DEFTYPE = 12, KW_SETPARAMETER = 13, KW_BG_PUSH = 14, KW_BUILTIN = 19,
    KW_TYPE = 20, KW_FORALL = 21, KW_EXISTS = 22, KW_LET = 23, KW_TERM = 24, KW_FORMULA = 25, KW_LBLPOS = 27,
    KW_LBLNEG = 28, KW_LBL = 29, KW_PATS = 30, KW_NOPATS = 31, KW_AND = 34, KW_OR = 35, KW_IFF = 36,
    KW_IMPLIES = 37, KW_ITE = 38, KW_NOT = 40, KW_TRUE = 41, KW_FALSE = 42, KW_EQ = 43, KW_NEQ = 44,
    KW_DISTINCT = 45, KW_DBG_VALID = 48, KW_DBG_INVALID = 49, KW_DBG_WAS_VALID = 50, KW_QID = 58,
    KW_SKOLEMID = 59, KW_WEIGHT = 60
  };

  template <typename V>
  struct Binding {
    V value;
    Binding* hidden;
  };
  typedef Binding<int> VariableBinding;
  typedef Binding<Kernel::TermList> TermBinding;
  typedef Binding<Kernel::Formula*> FormulaBinding;

  OperatorDecl* declareOnFirstUse(const std::string& name, unsigned arity, bool predicate);
  OperatorDecl* declareDistinctConstant(const std::string& name);
  OperatorDecl* findOperator(const std::string& name) const;
  OperatorDecl* enterOperator(const std::string& name, unsigned arity, int resultSort, unsigned symbol);

  void translateTopLevel(const Expression* e);
  void translateDeftype(const Expression* e);
  void translateDefop(const Expression* e);
  void translateDefpred(const Expression* e);
  void translateBackgroundPush(const Expression* e);

  void runCommands();
  void translateFormula();
  void translateTerm();
  void translateAtom(const Expression* e, Context c);
  void scheduleApplication(const Expression* e, Context c);
  void scheduleJunction(const Expression* e, Kernel::Connective connective, Context c);
  void scheduleBinary(const Expression* e, Kernel::Connective connective, Context c);
  void scheduleNegation(const Expression* e, Context c);
  void scheduleEquality(const Expression* e, bool polarity, Context c);
  void scheduleQuantifier(const Expression* e, Kernel::Connective connective, Context c);
  void scheduleLet(const Expression* e, Context c);
  void scheduleDistinct(const Expression* e, Context c);
  // Pushes an argument's translation by its declared sort.
  void scheduleArgument(const Expression* argument, int sort);
  void buildTerm();
  void buildAtom();
  void buildQuantified();
  void buildDistinct();
  void buildIteTerm();
  void letBindStep();
  void letUnbind();
  void bindTermName();
  void bindFormulaName();

  void deliverFormula(Kernel::Formula* f, Context c);
  void deliverConstant(bool value, Context c);
  void addUnit(Kernel::Formula* f, unsigned rule, Kernel::Unit::InputType inputType);

  int bindVariable(const std::string& name);
  void unbindVariable(const std::string& name);
  void bindVariables(const ExpressionList* names);
  void unbindVariables(const ExpressionList* names);
  bool boundVariable(const std::string& name, Kernel::TermList& var) const;

  [[noreturn]] void error(const std::string& message);
  [[noreturn]] void formulaError(const Expression* e);
  [[noreturn]] void formulaError(const Expression* e, const std::string& detail);
  [[noreturn]] void termError(const Expression* e);

  void pushExpression(const void* p) { _expressions.push(const_cast<void*>(p)); }
  void schedule(Command c, const Expression* e) {
    pushExpression(e);
    _commands.push(c);
  }

  UnitList* _units;
  std::unordered_map<std::string, int> _sorts;
  std::unordered_map<std::string, OperatorDecl*> _operators;
  int _nextSort;
  unsigned _nextVariable;
  std::unordered_map<std::string, VariableBinding*> _variables;
  Lib::Stack<int> _commands;
  Lib::Stack<void*> _expressions;
  Lib::Stack<int> _integers;
  Lib::Stack<void*> _formulas;
  Lib::Stack<Kernel::TermList> _terms;
  std::vector<std::string> _names;
  std::vector<Kernel::TermList> _constants;
  Kernel::TermList _falseTerm;
  Kernel::TermList _trueTerm;
  std::unordered_map<std::string, FormulaBinding*> _formulaNames;
  std::unordered_map<std::string, TermBinding*> _termNames;
  // Scratch arguments of the builders.
  std::vector<Kernel::TermList> _scratch;
};

} // namespace Shell

#endif
