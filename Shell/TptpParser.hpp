#ifndef SHELL_TPTP_PARSER_HPP
#define SHELL_TPTP_PARSER_HPP

#include <cstdint>
#include <istream>
#include <string>

#include "Kernel/Formula.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/TokenParser.hpp"

namespace Kernel {
class Literal;
class Clause;
}

namespace Shell {

class Options;

// Reads TPTP problems: fof/input_formula, cnf and input_clause items,
// include items (read in place, optionally keeping only named units) and
// the talvoro(...) directive. Symbols are registered in the signature,
// terms and literals are shared, and the units come out in input order.
//
// A formula item of role conjecture becomes ~(! [free vars] : F); one of
// role negated_conjecture is taken as the negated conjecture it already
// is (closed, not negated again). conjectureSeen tells whether either was
// read here or in an included file.
//
// &, |, =>, <~> and <= chains are read in loops, so their length costs no
// stack; brackets, negations, quantifiers and nested terms deeper than
// MAX_NESTING fail with "nesting too deep". Includes nest at most
// MAX_INCLUDE_DEPTH levels.
//
// Errors: Shell::ParserException and Shell::LexerException for syntax,
// Lib::UserErrorException for missing files, repeated claim names and
// options; Lib::TimeLimitExceededException when the time limit passes
// before an item.
//
// A parser made by scanIncludes reads only what decides which files a parse
// reads: include items, followed in place as a parse follows them, and
// option directives, applied to the options it was given. It skips every
// other item without building anything, so a fault inside a formula does
// not stop it.
class TptpParser : public TokenParser {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;
  typedef Lib::List<std::string> NameList;

  // What scanIncludes reports, in the order a parse meets it.
  class IncludeListener {
  public:
    virtual ~IncludeListener() = default;
    // An include item names the file at path (resolved as the parse
    // resolves it there) and the parse would read it, keeping only the
    // units named in selection when hasSelection is set (the names that
    // pass the selection the file is read under, if any); the scan reads
    // it when this returns true, and then calls leaveInclude once it is
    // done with the file, also when it ends by an exception.
    virtual bool enterInclude(const std::string& path, const NameList* selection, bool hasSelection) = 0;
    // `read`: the whole file was read (false when a selection left no name
    // to read, or when an exception ends the scan).
    virtual void leaveInclude(bool read) = 0;
    // An option directive has been applied to the scan's options.
    virtual void optionSet() = 0;
  };

  static constexpr int MAX_NESTING = 1000;
  static constexpr int MAX_INCLUDE_DEPTH = 64;

  TptpParser(Lexer& lexer, int includeDepth);
  // Keeps only units whose names are in selectedNames (not owned).
  TptpParser(Lexer& lexer, NameList* selectedNames, int includeDepth);

  // The units of the whole input, null when there are none.
  UnitList* units();
  bool conjectureSeen() const { return _conjectureSeen; }
  // Include items naming one of these files (as written) are read and
  // ignored; the list is not owned and is used by this parser only.
  void setSkippedIncludes(const NameList* names) { _skippedIncludes = names; }

  // Parses a whole TPTP text.
  static UnitList* parse(std::istream& input, bool& conjectureSeen);
  // Parses a file; "cannot open file " + path when it cannot be opened.
  static UnitList* parseFile(const std::string& path, bool& conjectureSeen);
  // Reads the input as a parse with these skipped includes would, with
  // options in the place of the run's options (which the scan leaves
  // alone), and reports to the listener. Errors are those of a parse that
  // it detects: the lexer's, those of include and directive items and of
  // the files they name, and the time limit.
  static void scanIncludes(std::istream& input, Options& options, const NameList* skippedIncludes,
                           IncludeListener& listener);

private:
  // The item loop's list builder: the head and the last cell.
  struct UnitListBuilder {
    UnitList* head = nullptr;
    UnitList* last = nullptr;
    void append(Kernel::Unit* unit) {
      UnitList* cell = new UnitList(unit, nullptr);
      if (last) {
        last->setTail(cell);
      } else {
        head = cell;
      }
      last = cell;
    }
  };

  void readItems(UnitListBuilder& builder);
  // Pops tokens up to the "." that ends the item at bracket depth 0,
  // starting `depth` brackets deep; stops at the end of the input.
  void skipItem(int depth);
  Kernel::Unit* readUnit();
  void readDirective();
  void readInclude(UnitListBuilder& builder);

  // A name or integer token's text, else "name expected".
  std::string readName();
  Kernel::Formula::VarList* readVariableList();
  Kernel::TermList readTerm();
  // Reads "(" term, ... ")" when it follows and pushes the terms on
  // _termStack; returns how many.
  unsigned readArguments();
  Kernel::Literal* readAtom(bool polarity);
  void readCnfLiteral();
  Kernel::Clause* readCnfClause(Kernel::Unit::InputType inputType);
  Kernel::Clause* readInputClause(Kernel::Unit::InputType inputType);
  Kernel::Formula* readUnitaryFormula();
  // Operands separated by op: flat for AND and OR, right-nested otherwise.
  Kernel::Formula* readChain(TokenType op, Kernel::Connective c, Kernel::Formula* (TptpParser::*readOperand)());
  Kernel::Formula* readConjunction();
  Kernel::Formula* readDisjunction();
  Kernel::Formula* readImplication();
  Kernel::Formula* readXorChain();
  Kernel::Formula* readFormula();

  // AND or OR of the operands above `base` on _formulaStack, flattening
  // operands that are junctions of the same connective; pops them.
  Kernel::Formula* joinJunction(Kernel::Connective c, size_t base);
  // Right-nested binary chain of the operands above base; pops them.
  Kernel::Formula* joinRight(Kernel::Connective c, size_t base);
  Kernel::Clause* makeClause(Kernel::Unit::InputType inputType);
  Kernel::Literal* makePredicateAtom(const std::string& name, unsigned arity, bool polarity);
  Kernel::TermList makeFunctionTerm(const std::string& name, unsigned arity);
  // ~(! [free vars] : f), or ! [free vars] : f unnegated.
  static Kernel::Formula* closed(Kernel::Formula* f);
  // One level deeper in brackets, negations, quantifiers or terms.
  void enterNesting() {
    if (++_nesting > MAX_NESTING) {
      throwError("nesting too deep");
    }
  }
  void leaveNesting() { _nesting--; }

  bool _trueLiteralSeen;
  int32_t _currentColor;
  int32_t _includeDepth;
  Kernel::AtomicFormula* _claimAtom;
  bool _hasNameFilter;
  NameList* _selectedNames;
  const NameList* _skippedIncludes;
  // The run's options, or a scan's.
  Options* _options;
  // Set in a scan only (scanIncludes), which builds no units.
  IncludeListener* _listener;
  bool _conjectureSeen;
  int _nesting;
  // Arguments being read, innermost term on top.
  Lib::Stack<Kernel::TermList> _termStack;
  // Operands of the connective chains being read, innermost on top.
  Lib::Stack<Kernel::Formula*> _formulaStack;
  Lib::Stack<Kernel::Literal*> _literals;
};

} // namespace Shell

#endif
