/*
 * Turns a parsed Simplify-syntax expression tree into a list of prover units, using explicit
 * stacks instead of recursion. Declarations are handled directly at the top level; formulas are
 * scheduled as commands, which runCommands pops and which exchange operands through the
 * expression, integer, formula and term stacks. As the stacks are last in, first out, a build step
 * is pushed before the steps that produce its operands. A Context value tells deliverFormula
 * whether a finished formula becomes an operand, a unit or a term. Operator and sort tables
 * persist across top-level expressions, so a declaration must precede the uses that rely on it.
 */
#include "Shell/SimplifySyntaxTranslator.hpp"

#include <algorithm>
#include <iostream>

#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermVarIterator.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {

using namespace Kernel;
using Lib::globalContext;

namespace {

typedef LispExpressionParser::Expression Expression;
typedef LispExpressionParser::ExpressionList ExpressionList;

// A keyword's position is its number, the value compared with the KW_ constants, so inserting or
// moving an entry shifts the numbers after it. Slot 0 must stay null because 0 means "not a
// keyword".
const char* const KEYWORDS[] = {
    nullptr, "DEFPRED", nullptr, "DEFUN", "DEFINJ", "DEFCONSTRUCTOR", "DEFTUPLE", "DEFARRAY", "DEFWEAKARRAY",
    "DEFCOTUPLE", "DEFVALUE", "DEFOP", "DEFTYPE", "SETPARAMETER", "BG_PUSH", "BG_POP", "LEMMA", "PROOF", "CHECK*",
    ":BUILTIN", ":TYPE", "FORALL", "EXISTS", "LET", "TERM", "FORMULA", "ORDER", "LBLPOS", "LBLNEG", "LBL", "PATS",
    "NOPATS", "MPAT", "PROMOTE", "AND", "OR", "IFF", "IMPLIES", "ITE", "EXPLIES", "NOT", "TRUE", "FALSE", "EQ",
    "NEQ", "DISTINCT", "PP", "DUMP_CTX", "DBG_VALID", "DBG_INVALID", "DBG_WAS_VALID", nullptr, "ECHO",
    "PROMPT_OFF", "PROMPT_ON", "EVALT", "EVALF", "EXIT", "QID", "SKOLEMID", "WEIGHT", "ASYNC", "CANCEL", "MODEL",
    "STATS", "SLEEP"};

// Gives null both for an atom and for an empty list, so callers that must tell them apart test
// isList first.
const ExpressionList* elements(const Expression* e) { return e->tag == Expression::LIST ? e->children : nullptr; }

unsigned countOf(const ExpressionList* l) { return static_cast<unsigned>(ExpressionList::length(l)); }

bool isList(const Expression* e) { return e->tag == Expression::LIST; }

// The keyword of an expression's text when it is an atom, else 0.
int atomKeyword(const Expression* e) {
  return isList(e) ? 0 : SimplifySyntaxTranslator::keywordOf(e->text);
}

Formula* equalityFormula(bool polarity, TermList lhs, TermList rhs) {
  return new AtomicFormula(Literal::createEquality(polarity, lhs, rhs));
}

// The term f(vars) of a fresh function over the variables.
TermList freshTerm(const std::vector<unsigned>& vars) {
  unsigned arity = static_cast<unsigned>(vars.size());
  // A fresh symbol cannot clash with a name from the input, so the axioms a caller adds about this
  // term constrain nothing else.
  unsigned functor = globalContext.signature->addFreshFunction(arity);
  std::vector<TermList> args;
  for (unsigned v : vars) {
    args.push_back(TermList(v, false));
  }
  return TermList(Term::create(functor, arity, args.empty() ? nullptr : args.data()));
}

// Appends without looking for duplicates, so callers pass an empty vector. The list returned by
// freeVariables is owned here and destroyed once its numbers are copied.
void appendFreeVariables(Formula* f, std::vector<unsigned>& vars) {
  Formula::VarList* free = f->freeVariables();
  for (Formula::VarList* v = free; v; v = v->tail()) {
    vars.push_back(static_cast<unsigned>(v->head()));
  }
  Formula::VarList::destroy(free);
}

// Adds a term's variables, skipping those already collected: vars = {1, 2} and a term over 2 and 5
// give {1, 2, 5}. A repeated number would give the fresh function a redundant argument.
void appendNewVariables(TermList t, std::vector<unsigned>& vars) {
  auto add = [&](unsigned v) {
    if (std::find(vars.begin(), vars.end(), v) == vars.end()) {
      vars.push_back(v);
    }
  };
  if (t.isVar()) {
    add(t.var());
    return;
  }
  TermVarIterator it(t.term());
  while (it.hasNext()) {
    add(it.next());
  }
}

} // namespace

// Looks the text up in a table built once, on the first call. The match is case-sensitive: "and"
// gives 0 and is treated as an ordinary name.
int SimplifySyntaxTranslator::keywordOf(const std::string& text) {
  static const std::unordered_map<std::string, int> table = [] {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < static_cast<int>(sizeof(KEYWORDS) / sizeof(KEYWORDS[0])); i++) {
      // Null slots must be skipped, since a std::string cannot be built from a null pointer.
      if (KEYWORDS[i]) {
        map[KEYWORDS[i]] = i;
      }
    }
    return map;
  }();
  auto found = table.find(text);
  return found == table.end() ? 0 : found->second;
}

// Sorts 0, 1 and 2 belong to the built-in kinds in translateDeftype, so new sorts start at 3. The
// global signature must exist already, because the body declares two constants. They serve as the
// truth values of boolean terms, and declaring the second adds the axiom 1 != 0, which keeps true
// and false apart.
SimplifySyntaxTranslator::SimplifySyntaxTranslator()
    : _units(nullptr), _nextSort(3), _nextVariable(0), _commands(8), _expressions(8), _integers(8), _formulas(8),
      _terms(8) {
  declareDistinctConstant("0");
  // Neither name is in the operator table yet, so each call appends its constant and back() reads
  // the right one.
  _falseTerm = _constants.back();
  declareDistinctConstant("1");
  _trueTerm = _constants.back();
}

// Bindings are normally removed as their scopes close; the chains freed here are those left when
// an error was thrown inside a scope. The units are not freed, as units() hands that list to its
// caller.
SimplifySyntaxTranslator::~SimplifySyntaxTranslator() {
  for (auto& entry : _operators) {
    delete entry.second;
  }
  auto freeChains = [](auto& table) {
    for (auto& entry : table) {
      for (auto* b = entry.second; b;) {
        auto* hidden = b->hidden;
        delete b;
        b = hidden;
      }
    }
  };
  freeChains(_variables);
  freeChains(_termNames);
  freeChains(_formulaNames);
}

// Does not return: the message is printed and then thrown. Callers depend on this, since they go
// on to dereference or index right after a failed check.
void SimplifySyntaxTranslator::error(const std::string& message) {
  std::cerr << message << std::endl;
  throw Lib::Exception(message);
}

void SimplifySyntaxTranslator::formulaError(const Expression* e) {
  error("Formula " + e->toString() + " cannot be parsed");
}

void SimplifySyntaxTranslator::formulaError(const Expression* e, const std::string& detail) {
  error("Formula " + e->toString() + " cannot be parsed: " + detail);
}

void SimplifySyntaxTranslator::termError(const Expression* e) { error("Term " + e->toString() + " cannot be parsed"); }

// ---------------------------------------------------------------- tables

int SimplifySyntaxTranslator::sortOf(const std::string& name) const {
  auto found = _sorts.find(name);
  return found == _sorts.end() ? -1 : found->second;
}

SimplifySyntaxTranslator::OperatorDecl* SimplifySyntaxTranslator::findOperator(const std::string& name) const {
  auto found = _operators.find(name);
  return found == _operators.end() ? nullptr : found->second;
}

// Argument sorts start as 0, so the arguments of an operator known just from its use are
// translated as terms; translateDefop overwrites them with the declared sorts. The name must not
// be in the table yet, because the destructor finds records through the table and a replaced one
// would be lost.
SimplifySyntaxTranslator::OperatorDecl* SimplifySyntaxTranslator::enterOperator(const std::string& name,
                                                                                unsigned arity, int resultSort,
                                                                                unsigned symbol) {
  OperatorDecl* decl = new OperatorDecl{arity, resultSort, symbol, std::vector<int>(arity, 0)};
  _operators[name] = decl;
  return decl;
}

// Declares a symbol from the way it is first used, with result sort 1 for a predicate and 0 for a
// function. An arithmetic name has its interpretation registered before the symbol number is
// requested. Null means an arithmetic name with a number of arguments other than two, such as (-
// x); callers report it as an undefined symbol.
SimplifySyntaxTranslator::OperatorDecl* SimplifySyntaxTranslator::declareOnFirstUse(const std::string& name,
                                                                                    unsigned arity,
                                                                                    bool predicate) {
  // The arithmetic names, interpreted when used with two arguments.
  static const struct {
    const char* name;
    Interpretation itp;
  } ARITHMETIC[] = {{"+", Interpretation::INT_PLUS},           {"-", Interpretation::INT_MINUS},
                    {"*", Interpretation::INT_PRODUCT},        {">=", Interpretation::INT_GREATER_EQUAL},
                    {">", Interpretation::INT_GREATER},        {"<=", Interpretation::INT_LESS_EQUAL},
                    {"<", Interpretation::INT_LESS}};
  Signature* signature = globalContext.signature;
  for (const auto& row : ARITHMETIC) {
    // A row matches when isFunction and predicate differ: "+" matches with predicate false, "<"
    // with predicate true. A "+" in formula position matches no row and becomes an ordinary
    // predicate.
    if (name == row.name && Theory::isFunction(row.itp) != predicate) {
      if (arity != 2) {
        return nullptr;
      }
      globalContext.options->setByLongName("theory_axioms", "on");
      if (predicate) {
        signature->addInterpretedPredicate(name, row.itp);
      } else {
        signature->addInterpretedFunction(name, row.itp);
      }
    }
  }
  unsigned symbol = predicate ? signature->addPredicate(name, arity) : signature->addFunction(name, arity);
  return enterOperator(name, arity, predicate ? 1 : 0, symbol);
}

// Adds a disequality with each earlier constant, so n constants yield n(n-1)/2 axioms: the first
// adds none, the second one, a third would add two. A name already in the table is returned as it
// stands, without new axioms.
SimplifySyntaxTranslator::OperatorDecl* SimplifySyntaxTranslator::declareDistinctConstant(const std::string& name) {
  if (OperatorDecl* old = findOperator(name)) {
    return old;
  }
  OperatorDecl* decl = enterOperator(name, 0, 0, globalContext.signature->addFunction(name, 0));
  TermList t(Term::create(decl->symbol, 0, nullptr));
  for (auto c = _constants.rbegin(); c != _constants.rend(); ++c) {
    addUnit(equalityFormula(false, t, *c), Inference::THEORY_AXIOM, Unit::AXIOM);
  }
  // Appended after the loop, so the constant is not declared different from itself, which would be
  // a contradiction.
  _constants.push_back(t);
  return decl;
}

// Pushes to the front, so the list ends up with the newest unit first.
void SimplifySyntaxTranslator::addUnit(Formula* f, unsigned rule, Unit::InputType inputType) {
  Unit* unit = new FormulaUnit(f, new Inference(static_cast<Inference::Rule>(rule)), inputType);
  UnitList::push(unit, _units);
}

// Accepts (DEFTYPE T), which takes the next free sort number, and the forms (DEFTYPE T :BUILTIN
// Int), (DEFTYPE T :BUILTIN bool) and (DEFTYPE T :BUILTIN BitVec 32), which map T to 0, 1 and 2.
// The count n includes the DEFTYPE keyword, hence the lengths 2, 4 and 5.
void SimplifySyntaxTranslator::translateDeftype(const Expression* e) {
  const ExpressionList* l = elements(e);
  unsigned n = countOf(l);
  const Expression* name = n >= 2 ? l->tail()->head() : nullptr;
  if (!name || isList(name) || keywordOf(name->text)) {
    error("Bad DEFTYPE declaration " + e->toString());
  }
  if (n == 2) {
    // emplace leaves an existing entry alone, so a repeated declaration keeps the first number and
    // merely uses one up.
    _sorts.emplace(name->text, _nextSort);
    _nextSort++;
    return;
  }
  if (n == 4 || n == 5) {
    const Expression* builtin = l->tail()->tail()->head();
    const Expression* kind = l->tail()->tail()->tail()->head();
    if (atomKeyword(builtin) == KW_BUILTIN && !isList(kind)) {
      int sort = -1;
      if (kind->text == "Int" && n == 4) {
        sort = 0;
      } else if (kind->text == "bool" && n == 4) {
        sort = 1;
      } else if (kind->text == "BitVec" && n == 5) {
        // The fifth element is not read, so BitVec types of different widths share sort 2.
        sort = 2;
      }
      if (sort >= 0) {
        _sorts.emplace(name->text, sort);
        return;
      }
    }
  }
  error("Bad DEFTYPE declaration " + e->toString());
}

// Reads (DEFOP name s1 ... sk result), where the last sort is that of the result. With A as sort 0
// and B as sort 1, (DEFOP p A A B) collects {0, 0, 1}, so p becomes a predicate of arity 2.
// Reading stops at :BUILTIN, and what follows it is ignored. Sort names must already have been
// declared by DEFTYPE.
void SimplifySyntaxTranslator::translateDefop(const Expression* e) {
  const ExpressionList* l = elements(e);
  std::string bad = "Bad DEFOP declaration: " + e->toString();
  if (countOf(l) < 3) {
    error(bad);
  }
  const Expression* name = l->tail()->head();
  const ExpressionList* rest = l->tail()->tail();
  if (isList(name) || keywordOf(name->text) || isList(rest->head())) {
    error(bad);
  }
  std::vector<int> sorts;
  for (; rest; rest = rest->tail()) {
    const Expression* x = rest->head();
    int keyword = atomKeyword(x);
    if (keyword == KW_BUILTIN) {
      break;
    }
    if (keyword || isList(x)) {
      error(bad);
    }
    int sort = sortOf(x->text);
    if (sort < 0) {
      error("Type " + x->text + " not declared in " + e->toString());
    }
    sorts.push_back(sort);
  }
  // Happens when :BUILTIN directly follows the name; back() below needs at least one element.
  if (sorts.empty()) {
    error(bad);
  }
  // The first declaration or use of a name wins. A later DEFOP is checked for form and then
  // ignored, even if its sorts differ.
  if (findOperator(name->text)) {
    return;
  }
  int result = sorts.back();
  sorts.pop_back();
  unsigned arity = static_cast<unsigned>(sorts.size());
  unsigned symbol = result == 1 ? globalContext.signature->addPredicate(name->text, arity)
                                : globalContext.signature->addFunction(name->text, arity);
  OperatorDecl* decl = enterOperator(name->text, arity, result, symbol);
  decl->argumentSorts = sorts;
}

// ---------------------------------------------------------------- variables and names

int SimplifySyntaxTranslator::bindVariable(const std::string& name) {
  // Each binding gets a new number, so reusing a name in an inner scope cannot mix up the two
  // variables. The previous binding is kept in hidden and returns when this one is removed.
  int v = static_cast<int>(_nextVariable++);
  VariableBinding*& current = _variables[name];
  current = new VariableBinding{v, current};
  return v;
}

// Must be paired with an earlier bindVariable of the same name, as the binding is dereferenced.
// Once the outermost binding goes, the map entry stays with a null pointer, which is why
// boundVariable tests for null as well as for a missing entry.
void SimplifySyntaxTranslator::unbindVariable(const std::string& name) {
  VariableBinding*& current = _variables[name];
  VariableBinding* old = current;
  current = old->hidden;
  delete old;
}

// Binds DEFPRED parameters once per occurrence. unbindVariables walks the same list, so a repeated
// name is bound and unbound equally often.
void SimplifySyntaxTranslator::bindVariables(const ExpressionList* names) {
  for (; names; names = names->tail()) {
    if (isList(names->head())) {
      error("Variable expected: " + names->head()->toString());
    }
    bindVariable(names->head()->text);
  }
}

void SimplifySyntaxTranslator::unbindVariables(const ExpressionList* names) {
  for (; names; names = names->tail()) {
    unbindVariable(names->head()->text);
  }
}

// Finds the innermost binding; var is left untouched when the result is false.
bool SimplifySyntaxTranslator::boundVariable(const std::string& name, TermList& var) const {
  auto found = _variables.find(name);
  if (found == _variables.end() || !found->second) {
    return false;
  }
  var = TermList(static_cast<unsigned>(found->second->value), false);
  return true;
}

// ---------------------------------------------------------------- top level

SimplifySyntaxTranslator::UnitList* SimplifySyntaxTranslator::units(const Expression* root) {
  globalContext.options->setByLongName("interpreted_evaluation", "on");
  // A root that is an atom or an empty list gives no iterations, and the result then holds just
  // the units added earlier, such as the axiom 1 != 0.
  for (const ExpressionList* l = elements(root); l; l = l->tail()) {
    translateTopLevel(l->head());
  }
  return _units;
}

// Declarations take effect at once. A list whose head is none of the keywords handled here is
// taken as a formula to prove.
void SimplifySyntaxTranslator::translateTopLevel(const Expression* e) {
  if (!isList(e)) {
    int keyword = keywordOf(e->text);
    if (keyword == KW_DBG_VALID || keyword == KW_DBG_INVALID || keyword == KW_DBG_WAS_VALID) {
      return;
    }
    error(e->text + " not implemented\n");
  }
  const ExpressionList* l = elements(e);
  if (!l || isList(l->head())) {
    error("This kind of top-level expression is not implemented\n" + e->toString());
  }
  switch (keywordOf(l->head()->text)) {
  case KW_DEFPRED:
    translateDefpred(e);
    return;
  case KW_DEFOP:
    translateDefop(e);
    return;
  case KW_DEFTYPE:
    translateDeftype(e);
    return;
  case KW_SETPARAMETER:
    return;
  case KW_BG_PUSH:
    translateBackgroundPush(e);
    return;
  default:
    schedule(TRANSLATE_FORMULA, e);
    // The conjecture flag goes below the context: translateFormula pops the context first and
    // leaves the flag for deliverFormula.
    _integers.push(1);
    _integers.push(TOP_LEVEL);
    runCommands();
    return;
  }
}

// Schedules head <=> body as a hypothesis. The commands run in reverse of the order pushed here:
// bind the parameters, translate the body, translate the head, build the equivalence, unbind. The
// head formula therefore ends on top and becomes the left side.
void SimplifySyntaxTranslator::translateDefpred(const Expression* e) {
  const ExpressionList* l = elements(e);
  unsigned n = countOf(l);
  if (n <= 2) {
    error("empty DEFPRED definition: " + e->toString());
  }
  if (n > 3) {
    error("incorrect DEFPRED definition: " + e->toString());
  }
  const Expression* head = l->tail()->head();
  const Expression* body = l->tail()->tail()->head();
  // Stays null when the head is a plain atom; binding and unbinding a null list do nothing.
  const ExpressionList* arguments = nullptr;
  if (isList(head)) {
    if (!head->children) {
      error("incorrect DEFPRED definition: " + e->toString());
    }
    arguments = head->children->tail();
  }
  pushExpression(arguments);
  _commands.push(UNBIND_VARIABLES);
  // Popped in reverse: TOP_LEVEL and IFF go to the build step, and then 0 tells deliverFormula
  // that this is not a conjecture.
  _integers.push(0);
  _integers.push(IFF);
  _integers.push(TOP_LEVEL);
  _commands.push(BUILD_IMPLIES_IFF);
  schedule(TRANSLATE_FORMULA, head);
  // One context for the head and one for the body; as they are equal, both can be pushed together.
  _integers.push(NESTED);
  _integers.push(NESTED);
  schedule(TRANSLATE_FORMULA, body);
  pushExpression(arguments);
  _commands.push(BIND_VARIABLES);
  runCommands();
}

// Splits nested conjunctions into separate hypotheses. (BG_PUSH (AND a (AND b c)) d) collects a,
// b, c, d: the rest of a list is pushed before the contents of an AND found in it, so the contents
// are handled first. An (AND) without arguments adds nothing.
void SimplifySyntaxTranslator::translateBackgroundPush(const Expression* e) {
  std::vector<const Expression*> collected;
  Lib::Stack<const ExpressionList*> todo(8);
  if (elements(e)->tail()) {
    todo.push(elements(e)->tail());
  }
  while (todo.isNonEmpty()) {
    const ExpressionList* cell = todo.pop();
    if (cell->tail()) {
      todo.push(cell->tail());
    }
    const Expression* f = cell->head();
    if (isList(f) && !f->children) {
      formulaError(f);
    }
    if (isList(f) && atomKeyword(f->children->head()) == KW_AND) {
      if (f->children->tail()) {
        todo.push(f->children->tail());
      }
      continue;
    }
    collected.push_back(f);
  }
  // Scheduling backwards makes the first collected formula run first, so symbols declared on first
  // use are met in source order. Each formula brings its own flag 0 and context, consumed before
  // the next one starts.
  for (auto f = collected.rbegin(); f != collected.rend(); ++f) {
    schedule(TRANSLATE_FORMULA, *f);
    _integers.push(0);
    _integers.push(TOP_LEVEL);
  }
  runCommands();
}

// ---------------------------------------------------------------- the machine

void SimplifySyntaxTranslator::runCommands() {
  // Runs until no command is left, including those pushed by the steps themselves. Each step must
  // pop exactly the operands scheduled for it, since one entry too many or too few would shift
  // what later steps read.
  while (_commands.isNonEmpty()) {
    int command = _commands.pop();
    switch (command) {
    case TRANSLATE_FORMULA:
      translateFormula();
      break;
    case TRANSLATE_TERM:
      translateTerm();
      break;
    case BUILD_TERM:
      buildTerm();
      break;
    case BUILD_JUNCTION: {
      Context c = static_cast<Context>(_integers.pop());
      Connective connective = static_cast<Connective>(_integers.pop());
      int n = _integers.pop();
      FormulaList* args = nullptr;
      // The first argument was translated last and is popped first. Pushing to the front then
      // reverses source order, giving c, b, a for (AND a b c), which does not change the meaning
      // of AND or OR.
      for (int i = 0; i < n; i++) {
        FormulaList::push(static_cast<Formula*>(_formulas.pop()), args);
      }
      deliverFormula(new JunctionFormula(connective, args), c);
      break;
    }
    case BUILD_QUANTIFIED:
      buildQuantified();
      break;
    case BUILD_IMPLIES_IFF: {
      Context c = static_cast<Context>(_integers.pop());
      Connective connective = static_cast<Connective>(_integers.pop());
      // The left side was scheduled first, so it was translated last and lies on top. The order
      // matters for IMP.
      Formula* left = static_cast<Formula*>(_formulas.pop());
      Formula* right = static_cast<Formula*>(_formulas.pop());
      deliverFormula(new BinaryFormula(connective, left, right), c);
      break;
    }
    case BUILD_ATOM:
      buildAtom();
      break;
    case BUILD_NEGATION: {
      Context c = static_cast<Context>(_integers.pop());
      deliverFormula(new NegatedFormula(static_cast<Formula*>(_formulas.pop())), c);
      break;
    }
    case BUILD_EQUALITY: {
      Context c = static_cast<Context>(_integers.pop());
      bool polarity = _integers.pop() != 0;
      TermList left = _terms.pop();
      TermList right = _terms.pop();
      deliverFormula(equalityFormula(polarity, left, right), c);
      break;
    }
    case BUILD_DISTINCT:
      buildDistinct();
      break;
    case LET_BIND:
      letBindStep();
      break;
    case LET_UNBIND:
      letUnbind();
      break;
    case BUILD_ITE_TERM:
      buildIteTerm();
      break;
    case BIND_FORMULA_NAME:
      bindFormulaName();
      break;
    case BIND_TERM_NAME:
      bindTermName();
      break;
    case BIND_VARIABLES:
      bindVariables(static_cast<const ExpressionList*>(_expressions.pop()));
      break;
    case UNBIND_VARIABLES:
      unbindVariables(static_cast<const ExpressionList*>(_expressions.pop()));
      break;
    default:
      error("Cannot handle command " + std::to_string(command));
    }
  }
}

// Expands a formula by one level: a simple one is delivered now, a compound one pushes a build
// step and the translation of its parts. The context travels along, so the step that finishes the
// formula knows where to put it.
void SimplifySyntaxTranslator::translateFormula() {
  const Expression* e = static_cast<const Expression*>(_expressions.pop());
  Context c = static_cast<Context>(_integers.pop());
  if (!isList(e)) {
    switch (keywordOf(e->text)) {
    case KW_TRUE:
      deliverConstant(true, c);
      return;
    case KW_FALSE:
      deliverConstant(false, c);
      return;
    case 0:
      translateAtom(e, c);
      return;
    default:
      formulaError(e, "unknown token");
    }
  }
  const ExpressionList* l = elements(e);
  if (!l) {
    formulaError(e);
  }
  // A head that is itself a list also gives 0 and is rejected in scheduleApplication.
  switch (atomKeyword(l->head())) {
  case 0:
    scheduleApplication(e, c);
    return;
  case KW_FORALL:
    scheduleQuantifier(e, FORALL, c);
    return;
  case KW_EXISTS:
    scheduleQuantifier(e, EXISTS, c);
    return;
  case KW_LET:
    scheduleLet(e, c);
    return;
  case KW_LBLPOS:
  case KW_LBLNEG:
  case KW_LBL:
    if (countOf(l) != 3) {
      formulaError(e, "LBL expression has a wrong length");
    }
    // The label is dropped and the inner formula inherits the context, so at the top level it also
    // picks up the conjecture flag still lying below.
    schedule(TRANSLATE_FORMULA, l->tail()->tail()->head());
    _integers.push(c);
    return;
  case KW_AND:
    scheduleJunction(e, AND, c);
    return;
  case KW_OR:
    scheduleJunction(e, OR, c);
    return;
  case KW_IFF:
    scheduleBinary(e, IFF, c);
    return;
  case KW_IMPLIES:
    scheduleBinary(e, IMP, c);
    return;
  case KW_NOT:
    scheduleNegation(e, c);
    return;
  case KW_EQ:
    scheduleEquality(e, true, c);
    return;
  case KW_NEQ:
    scheduleEquality(e, false, c);
    return;
  case KW_DISTINCT:
    scheduleDistinct(e, c);
    return;
  default:
    formulaError(e);
  }
}

// Either way, one term ends up on the term stack: an argument of sort 1 is translated as a
// formula, and the BOOLEAN_TERM context turns the result into a term.
void SimplifySyntaxTranslator::scheduleArgument(const Expression* argument, int sort) {
  if (sort == 1) {
    schedule(TRANSLATE_FORMULA, argument);
    _integers.push(BOOLEAN_TERM);
  } else {
    schedule(TRANSLATE_TERM, argument);
  }
}

// The operator record is pushed below the entries of the arguments, so it is on top again when
// BUILD_ATOM runs. The first argument is scheduled first, translated last and popped first.
void SimplifySyntaxTranslator::scheduleApplication(const Expression* e, Context c) {
  const ExpressionList* l = elements(e);
  const Expression* head = l->head();
  if (isList(head)) {
    formulaError(e);
  }
  unsigned n = countOf(l) - 1;
  OperatorDecl* decl = findOperator(head->text);
  if (!decl && !(decl = declarePredicate(head->text, n))) {
    error("predicate symbol " + head->text + " not previously defined");
  }
  pushExpression(decl);
  // Must hold before the loop below, which indexes argumentSorts by argument position.
  if (decl->arity != n) {
    error("predicate symbol " + head->text + " is used with an arity different from declared");
  }
  if (decl->resultSort != 1) {
    error("symbol " + head->text + " is used both as a function and as a predicate");
  }
  _commands.push(BUILD_ATOM);
  _integers.push(c);
  unsigned i = 0;
  for (const ExpressionList* a = l->tail(); a; a = a->tail(), i++) {
    scheduleArgument(a->head(), decl->argumentSorts[i]);
  }
}

// Pops the arguments in source order into _scratch, a buffer shared with buildTerm and
// buildDistinct. Sharing works because a build step fills and uses it without running another
// command in between.
void SimplifySyntaxTranslator::buildAtom() {
  OperatorDecl* decl = static_cast<OperatorDecl*>(_expressions.pop());
  Context c = static_cast<Context>(_integers.pop());
  _scratch.resize(decl->arity);
  for (unsigned i = 0; i < decl->arity; i++) {
    _scratch[i] = _terms.pop();
  }
  // Predicate number 0 is built as an equality from the first two arguments, so an operator with
  // that number must have arity 2.
  Literal* l = decl->symbol == 0 ? Literal::createEquality(true, _scratch[0], _scratch[1])
                                 : Literal::create(decl->symbol, decl->arity, true, false,
                                                   decl->arity ? _scratch.data() : nullptr);
  deliverFormula(new AtomicFormula(l), c);
}

// Looks a name up as a bound variable, then as a LET formula, then as a predicate, so local names
// hide global ones.
void SimplifySyntaxTranslator::translateAtom(const Expression* e, Context c) {
  TermList var;
  if (boundVariable(e->text, var)) {
    // A variable is already a term, so as a boolean argument it is passed on directly. Used as a
    // formula, it is read as the equation x = 1.
    if (c == BOOLEAN_TERM) {
      _terms.push(var);
    } else {
      deliverFormula(equalityFormula(true, var, _trueTerm), c);
    }
    return;
  }
  auto named = _formulaNames.find(e->text);
  if (named != _formulaNames.end() && named->second) {
    deliverFormula(named->second->value, c);
    return;
  }
  OperatorDecl* decl = findOperator(e->text);
  if (!decl && !(decl = declarePredicate(e->text, 0))) {
    error("predicate symbol " + e->text + " not previously defined");
  }
  if (decl->arity != 0) {
    error("predicate symbol " + e->text + " is used with an arity different from declared");
  }
  if (decl->resultSort != 1) {
    error("symbol " + e->text + " is used both as a function and as a predicate");
  }
  deliverFormula(new AtomicFormula(Literal::create(decl->symbol, 0, true, false, nullptr)), c);
}

void SimplifySyntaxTranslator::scheduleJunction(const Expression* e, Connective connective, Context c) {
  const ExpressionList* args = elements(e)->tail();
  unsigned n = countOf(args);
  if (n < 2) {
    formulaError(e);
  }
  // The count lies below the connective and context, so that BUILD_JUNCTION knows how many
  // formulas to pop. A junction nested in an argument leaves a single formula, so the count stays
  // right.
  _integers.push(static_cast<int>(n));
  _integers.push(connective);
  _integers.push(c);
  _commands.push(BUILD_JUNCTION);
  for (; args; args = args->tail()) {
    schedule(TRANSLATE_FORMULA, args->head());
    _integers.push(NESTED);
  }
}

void SimplifySyntaxTranslator::scheduleBinary(const Expression* e, Connective connective, Context c) {
  const ExpressionList* args = elements(e)->tail();
  if (countOf(args) != 2) {
    formulaError(e, "binary connective (such as <=>) must have two arguments");
  }
  _integers.push(connective);
  _integers.push(c);
  _commands.push(BUILD_IMPLIES_IFF);
  for (; args; args = args->tail()) {
    _integers.push(NESTED);
    schedule(TRANSLATE_FORMULA, args->head());
  }
}

void SimplifySyntaxTranslator::scheduleNegation(const Expression* e, Context c) {
  const ExpressionList* args = elements(e)->tail();
  if (countOf(args) != 1) {
    formulaError(e);
  }
  _integers.push(c);
  _commands.push(BUILD_NEGATION);
  _integers.push(NESTED);
  schedule(TRANSLATE_FORMULA, args->head());
}

// Both sides are translated as terms, so a symbol declared with result sort 1 is rejected there. A
// false polarity gives the disequality for NEQ.
void SimplifySyntaxTranslator::scheduleEquality(const Expression* e, bool polarity, Context c) {
  const ExpressionList* args = elements(e)->tail();
  if (countOf(args) != 2) {
    formulaError(e);
  }
  _integers.push(polarity ? 1 : 0);
  _integers.push(c);
  _commands.push(BUILD_EQUALITY);
  for (; args; args = args->tail()) {
    schedule(TRANSLATE_TERM, args->head());
  }
}

void SimplifySyntaxTranslator::translateTerm() {
  const Expression* e = static_cast<const Expression*>(_expressions.pop());
  if (isList(e)) {
    const ExpressionList* l = elements(e);
    if (!l || isList(l->head())) {
      termError(e);
    }
    const std::string& f = l->head()->text;
    int keyword = keywordOf(f);
    if (keyword == KW_ITE) {
      if (countOf(l) < 4) {
        termError(e);
      }
      // These run in reverse: else branch, then branch, condition, build. The then term thus lies
      // above the else term when buildIteTerm pops them.
      _commands.push(BUILD_ITE_TERM);
      schedule(TRANSLATE_FORMULA, l->tail()->head());
      _integers.push(NESTED);
      schedule(TRANSLATE_TERM, l->tail()->tail()->head());
      schedule(TRANSLATE_TERM, l->tail()->tail()->tail()->head());
      return;
    }
    if (keyword) {
      error("term expected: " + e->toString());
    }
    unsigned n = countOf(l) - 1;
    OperatorDecl* decl = findOperator(f);
    if (!decl && !(decl = declareFunction(f, n))) {
      error("function symbol " + f + " not previously defined");
    }
    // Pushed before the arguments are scheduled, so it is back on top when buildTerm runs.
    pushExpression(decl);
    if (decl->arity != n) {
      error("function symbol " + f + " is used with an arity different from declared");
    }
    if (decl->resultSort == 1) {
      error("symbol " + f + " is used both as a function and as a predicate");
    }
    _commands.push(BUILD_TERM);
    unsigned i = 0;
    for (const ExpressionList* a = l->tail(); a; a = a->tail(), i++) {
      scheduleArgument(a->head(), decl->argumentSorts[i]);
    }
    return;
  }
  const std::string& x = e->text;
  if (keywordOf(x)) {
    error("term expected: " + x);
  }
  // Numerals are recognised before the tables are searched, so 0 and 1 in the input become theory
  // constants rather than the two constants declared by the constructor.
  if (Lib::Int::isDecimalInteger(x.c_str())) {
    int value;
    if (!Lib::Int::parseInt(x, value)) {
      error("unsupported integer value: " + x);
    }
    _terms.push(TermList(Theory::instance()->representConstant(value)));
    return;
  }
  TermList var;
  if (boundVariable(x, var)) {
    _terms.push(var);
    return;
  }
  // A LET term is substituted in place. A null entry means that its scope has closed.
  auto named = _termNames.find(x);
  if (named != _termNames.end() && named->second) {
    _terms.push(named->second->value);
    return;
  }
  OperatorDecl* decl = findOperator(x);
  if (!decl && !(decl = declareFunction(x, 0))) {
    error("function symbol " + x + " not previously defined");
  }
  if (decl->arity != 0) {
    error("function symbol " + x + " is used with an arity different from declared");
  }
  if (decl->resultSort == 1) {
    error("symbol " + x + " is used both as a constant and as a predicate");
  }
  _terms.push(TermList(Term::create(decl->symbol, 0, nullptr)));
}

void SimplifySyntaxTranslator::buildTerm() {
  OperatorDecl* decl = static_cast<OperatorDecl*>(_expressions.pop());
  _scratch.resize(decl->arity);
  for (unsigned i = 0; i < decl->arity; i++) {
    _scratch[i] = _terms.pop();
  }
  _terms.push(TermList(Term::create(decl->symbol, decl->arity, decl->arity ? _scratch.data() : nullptr)));
}

// Receives finished formulas. NESTED leaves the formula as an operand for the enclosing build
// step. TOP_LEVEL expects one more integer, the conjecture flag, right below the context already
// popped, and consumes it.
void SimplifySyntaxTranslator::deliverFormula(Formula* f, Context c) {
  switch (c) {
  case NESTED:
    _formulas.push(f);
    return;
  case TOP_LEVEL: {
    bool conjecture = _integers.pop() != 0;
    if (conjecture) {
      // Negating with variables still free would say that the formula fails for all values, while
      // a refutation must start from its failing for some. Closing with FORALL first gives the
      // right negation.
      Formula::VarList* vars = f->freeVariables();
      if (vars) {
        f = new QuantifiedFormula(FORALL, vars, f);
      }
      addUnit(new NegatedFormula(f), Inference::NEGATED_CONJECTURE, Unit::CONJECTURE);
    } else {
      addUnit(f, Inference::INPUT, Unit::HYPOTHESIS);
    }
    globalContext.statistics->inputFormulas++;
    return;
  }
  case BOOLEAN_TERM: {
    // Names the truth value of f by a fresh term t, fixed by two axioms: not f implies t = 0, and
    // f implies t = 1. If f has free variables 3 and 5, t is a fresh function applied to X3 and
    // X5, so its value can differ between instances.
    std::vector<unsigned> vars;
    appendFreeVariables(f, vars);
    TermList t = freshTerm(vars);
    addUnit(new BinaryFormula(IMP, new NegatedFormula(f), equalityFormula(true, t, _falseTerm)),
            Inference::BOOLEAN_TERM_ENCODING, Unit::AXIOM);
    addUnit(new BinaryFormula(IMP, f, equalityFormula(true, t, _trueTerm)), Inference::BOOLEAN_TERM_ENCODING,
            Unit::AXIOM);
    _terms.push(t);
    return;
  }
  }
}

// TRUE and FALSE as arguments need no fresh term or axioms, since their value is already one of
// the two constants.
void SimplifySyntaxTranslator::deliverConstant(bool value, Context c) {
  if (c == BOOLEAN_TERM) {
    _terms.push(value ? _trueTerm : _falseTerm);
    return;
  }
  deliverFormula(new ConstantFormula(value ? TRUE : FALSE), c);
}

// ---------------------------------------------------------------- binding forms

void SimplifySyntaxTranslator::scheduleQuantifier(const Expression* e, Connective connective, Context c) {
  // Expects (FORALL (x y :TYPE T) annotations body). The variables are bound right here rather
  // than by a command, which works because the body is scheduled last and so runs next;
  // buildQuantified unbinds them afterwards.
  const ExpressionList* l = elements(e)->tail();
  if (countOf(l) < 2) {
    formulaError(e, "quantified formula too short");
  }
  const Expression* varList = l->head();
  if (!isList(varList)) {
    formulaError(e, "variable sequence should be a a list");
  }
  // Checked ahead, so that the loop below can read the text of names and type names alike.
  for (const ExpressionList* v = varList->children; v; v = v->tail()) {
    if (isList(v->head())) {
      formulaError(e, "variable cannot be a list");
    }
  }
  pushExpression(varList->children);
  Formula::VarList* bound = nullptr;
  Formula::VarList* last = nullptr;
  std::vector<TermList> booleans;
  for (const ExpressionList* v = varList->children; v; v = v->tail()) {
    const std::string& name = v->head()->text;
    if (keywordOf(name)) {
      formulaError(e, "keyword found where variable name expected");
    }
    int number = bindVariable(name);
    Formula::VarList* cell = new Formula::VarList(number, nullptr);
    if (last) {
      last->setTail(cell);
    } else {
      bound = cell;
    }
    last = cell;
    // A type marker takes up two more elements, so v moves past both. buildQuantified has to skip
    // in the same way, or it would unbind a type name.
    if (v->tail() && atomKeyword(v->tail()->head()) == KW_TYPE) {
      v = v->tail();
      if (!v->tail()) {
        formulaError(e, "wrong type declaration of a variable");
      }
      v = v->tail();
      int sort = sortOf(v->head()->text);
      if (sort < 0) {
        formulaError(e, "type of variable not previously declared");
      }
      if (sort == 1) {
        booleans.push_back(TermList(static_cast<unsigned>(number), false));
      }
    }
  }
  // From bottom to top the formula stack will hold the variable list, the guards and the body. The
  // list is not a formula, so buildQuantified must cast it back to its own type.
  _formulas.push(bound);
  _integers.push(static_cast<int>(booleans.size()));
  for (auto x = booleans.rbegin(); x != booleans.rend(); ++x) {
    // A boolean variable is an ordinary term variable, so the guard x = 0 or x = 1 limits it to
    // the two truth values.
    FormulaList* values = new FormulaList(equalityFormula(true, *x, _falseTerm),
                                          new FormulaList(equalityFormula(true, *x, _trueTerm), nullptr));
    _formulas.push(new JunctionFormula(OR, values));
  }
  const ExpressionList* a = l->tail();
  // Stops at the last element, which is the body. Those before it are checked to be known
  // annotations and then dropped.
  for (; a->tail(); a = a->tail()) {
    const Expression* annotation = a->head();
    if (!isList(annotation)) {
      formulaError(e, "list (such as pattern declaration) expected");
    }
    int keyword = annotation->children ? atomKeyword(annotation->children->head()) : 0;
    if (keyword != KW_PATS && keyword != KW_NOPATS && keyword != KW_QID && keyword != KW_SKOLEMID &&
        keyword != KW_WEIGHT) {
      formulaError(e, "pattern or weight declaration expected");
    }
  }
  _integers.push(connective);
  _integers.push(c);
  _commands.push(BUILD_QUANTIFIED);
  schedule(TRANSLATE_FORMULA, a->head());
  _integers.push(NESTED);
}

void SimplifySyntaxTranslator::buildQuantified() {
  Context c = static_cast<Context>(_integers.pop());
  Connective connective = static_cast<Connective>(_integers.pop());
  int guards = _integers.pop();
  Formula* body = static_cast<Formula*>(_formulas.pop());
  // Guards restrict FORALL by implication and EXISTS by conjunction. For boolean x and y the guard
  // of x is popped first, giving gy => (gx => body) under FORALL.
  for (int i = 0; i < guards; i++) {
    Formula* guard = static_cast<Formula*>(_formulas.pop());
    body = connective == FORALL ? static_cast<Formula*>(new BinaryFormula(IMP, guard, body))
                                : static_cast<Formula*>(new JunctionFormula(
                                      AND, new FormulaList(guard, new FormulaList(body, nullptr))));
  }
  for (const ExpressionList* v = static_cast<const ExpressionList*>(_expressions.pop()); v; v = v->tail()) {
    unbindVariable(v->head()->text);
    if (v->tail() && atomKeyword(v->tail()->head()) == KW_TYPE) {
      v = v->tail()->tail();
    }
  }
  Formula::VarList* bound = static_cast<Formula::VarList*>(_formulas.pop());
  deliverFormula(new QuantifiedFormula(connective, bound, body), c);
}

// The run order is bind, body, unbind. The body gets the context of the whole LET, so its result
// goes straight to the enclosing step. The LET itself is pushed below the bindings for use in
// error messages.
void SimplifySyntaxTranslator::scheduleLet(const Expression* e, Context c) {
  const ExpressionList* l = elements(e)->tail();
  if (countOf(l) != 2 || !isList(l->head())) {
    formulaError(e);
  }
  const ExpressionList* bindings = l->head()->children;
  pushExpression(bindings);
  _commands.push(LET_UNBIND);
  schedule(TRANSLATE_FORMULA, l->tail()->head());
  _integers.push(c);
  pushExpression(e);
  pushExpression(bindings);
  _commands.push(LET_BIND);
}

// Handles one binding and reschedules itself for the rest, so bindings take effect in order and a
// definition can use names bound earlier in the same LET. The LET expression stays below the
// remaining list and is removed when that runs out.
void SimplifySyntaxTranslator::letBindStep() {
  const ExpressionList* cell = static_cast<const ExpressionList*>(_expressions.pop());
  const Expression* let = static_cast<const Expression*>(_expressions.top());
  if (!cell) {
    _expressions.pop();
    return;
  }
  pushExpression(cell->tail());
  _commands.push(LET_BIND);
  const Expression* b = cell->head();
  const ExpressionList* parts = elements(b);
  int keyword = parts ? atomKeyword(parts->head()) : 0;
  if (countOf(parts) != 3 || (keyword != KW_TERM && keyword != KW_FORMULA)) {
    formulaError(let);
  }
  // _names works as a stack, because a definition can itself contain a LET before its own name is
  // taken off again.
  _names.push_back(parts->tail()->head()->text);
  if (keyword == KW_TERM) {
    _commands.push(BIND_TERM_NAME);
    schedule(TRANSLATE_TERM, parts->tail()->tail()->head());
  } else {
    _commands.push(BIND_FORMULA_NAME);
    schedule(TRANSLATE_FORMULA, parts->tail()->tail()->head());
    _integers.push(NESTED);
  }
}

// Uses of the name are replaced by the term; no definition is added. The term holds variable
// numbers rather than names, so a quantifier in the LET body that reuses a variable name cannot
// capture them.
void SimplifySyntaxTranslator::bindTermName() {
  TermList t = _terms.pop();
  std::string name = _names.back();
  _names.pop_back();
  TermBinding*& current = _termNames[name];
  current = new TermBinding{t, current};
}

// Rather than copying the formula to each use, names it by a fresh predicate over its free
// variables and adds the hypothesis atom <=> f. If f has the free variable 4, the name stands for
// that predicate applied to X4.
void SimplifySyntaxTranslator::bindFormulaName() {
  Formula* f = static_cast<Formula*>(_formulas.pop());
  std::string name = _names.back();
  _names.pop_back();
  std::vector<unsigned> vars;
  appendFreeVariables(f, vars);
  unsigned arity = static_cast<unsigned>(vars.size());
  unsigned predicate = globalContext.signature->addFreshPredicate(arity);
  std::vector<TermList> args;
  for (unsigned v : vars) {
    args.push_back(TermList(v, false));
  }
  Formula* atom =
      new AtomicFormula(Literal::create(predicate, arity, true, false, args.empty() ? nullptr : args.data()));
  FormulaBinding*& current = _formulaNames[name];
  current = new FormulaBinding{atom, current};
  // The flag deliverFormula pops for TOP_LEVEL; 0 makes the definition a hypothesis even inside a
  // conjecture. An outer flag waiting further down is not touched.
  _integers.push(0);
  deliverFormula(new BinaryFormula(IFF, atom, f), TOP_LEVEL);
}

// Walks bindings whose shape letBindStep has already checked. Each name has its own chain, so the
// order of removal between names does not matter.
void SimplifySyntaxTranslator::letUnbind() {
  for (const ExpressionList* l = static_cast<const ExpressionList*>(_expressions.pop()); l; l = l->tail()) {
    const ExpressionList* parts = l->head()->children;
    const std::string& name = parts->tail()->head()->text;
    if (atomKeyword(parts->head()) == KW_TERM) {
      TermBinding*& current = _termNames[name];
      TermBinding* old = current;
      current = old->hidden;
      delete old;
    } else {
      FormulaBinding*& current = _formulaNames[name];
      FormulaBinding* old = current;
      current = old->hidden;
      delete old;
    }
  }
}

// Replaces the conditional by a fresh term t with two axioms: the condition implies t = then, its
// negation implies t = else. t takes the variables of all three parts: (ITE (P x) y 0), with x and
// y numbered 1 and 2, gives a function of X1 and X2. Leaving y out would force one value for all
// y.
void SimplifySyntaxTranslator::buildIteTerm() {
  Formula* condition = static_cast<Formula*>(_formulas.pop());
  TermList thenTerm = _terms.pop();
  TermList elseTerm = _terms.pop();
  std::vector<unsigned> vars;
  appendFreeVariables(condition, vars);
  appendNewVariables(thenTerm, vars);
  appendNewVariables(elseTerm, vars);
  TermList t = freshTerm(vars);
  addUnit(new BinaryFormula(IMP, condition, equalityFormula(true, t, thenTerm)),
          Inference::TERM_IF_THEN_ELSE_DEFINITION, Unit::AXIOM);
  addUnit(new BinaryFormula(IMP, new NegatedFormula(condition), equalityFormula(true, t, elseTerm)),
          Inference::TERM_IF_THEN_ELSE_DEFINITION, Unit::AXIOM);
  _terms.push(t);
}

void SimplifySyntaxTranslator::scheduleDistinct(const Expression* e, Context c) {
  const ExpressionList* args = elements(e)->tail();
  unsigned n = countOf(args);
  // Fewer than two terms would schedule nothing for the enclosing step.
  if (n < 2) {
    formulaError(e);
  }
  _integers.push(static_cast<int>(n));
  _integers.push(c);
  _commands.push(BUILD_DISTINCT);
  for (; args; args = args->tail()) {
    schedule(TRANSLATE_TERM, args->head());
  }
}

// Builds n(n-1)/2 disequalities, 3 for three terms and 6 for four. Filling the buffer from its end
// reverses source order, which is harmless because disequality is symmetric.
void SimplifySyntaxTranslator::buildDistinct() {
  Context c = static_cast<Context>(_integers.pop());
  unsigned n = static_cast<unsigned>(_integers.pop());
  _scratch.resize(n);
  for (unsigned i = n; i > 0; i--) {
    _scratch[i - 1] = _terms.pop();
  }
  if (n == 2) {
    deliverFormula(equalityFormula(false, _scratch[0], _scratch[1]), c);
    return;
  }
  // Every pair takes part: leaving some out would weaken a conjecture.
  bool axioms = c == TOP_LEVEL && _integers.top() == 0;
  FormulaList* conjuncts = nullptr;
  for (unsigned i = 1; i < n; i++) {
    for (unsigned k = 0; k < i; k++) {
      Formula* f = equalityFormula(false, _scratch[i], _scratch[k]);
      // Hypotheses can stand as separate units with the same meaning as their conjunction. A
      // conjecture or a nested use must stay one formula, so there the pairs are collected.
      if (axioms) {
        addUnit(f, Inference::INPUT, Unit::HYPOTHESIS);
      } else {
        FormulaList::push(f, conjuncts);
      }
    }
  }
  if (axioms) {
    // deliverFormula is not called on this path, so the flag it would consume is removed here to
    // keep the integer stack aligned.
    _integers.pop();
    return;
  }
  deliverFormula(new JunctionFormula(AND, conjuncts), c);
}

} // namespace Shell
