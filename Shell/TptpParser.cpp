/*
 * Reads TPTP text by recursive descent and builds units from it or, when a listener is set, only
 * follows the includes and option directives. The loop in readItems hands each item to
 * readInclude, readDirective or readUnit, and an include runs a nested parser that appends to the
 * same builder. Terms and subformulas under construction wait on member stacks, from which each
 * reader takes back what it pushed. Symbols go into the global signature as they are met, so even
 * a unit that is dropped later leaves its symbols there. Errors leave by exception.
 */
#include "Shell/TptpParser.hpp"

#include <fstream>

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Shell/Options.hpp"
#include "Shell/ParserException.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TPTPLexer.hpp"

namespace Shell {

using namespace Kernel;
using Lib::globalContext;

namespace {

// A null list is an empty one and contains no name. Whether a filter applies at all is therefore
// kept separately, in _hasNameFilter.
bool containsName(const TptpParser::NameList* names, const std::string& name) {
  for (; names; names = names->tail()) {
    if (names->head() == name) {
      return true;
    }
  }
  return false;
}

} // namespace

// Delegates with a null selection and then turns the filter off; left on, it would reject every
// unit.
TptpParser::TptpParser(Lexer& lexer, int includeDepth) : TptpParser(lexer, nullptr, includeDepth) {
  _hasNameFilter = false;
}

TptpParser::TptpParser(Lexer& lexer, NameList* selectedNames, int includeDepth)
    : TokenParser(lexer), _trueLiteralSeen(false), _currentColor(COLOR_TRANSPARENT), _includeDepth(includeDepth),
      _claimAtom(nullptr), _hasNameFilter(true), _selectedNames(selectedNames), _skippedIncludes(nullptr),
      _options(globalContext.options), _listener(nullptr), _conjectureSeen(false), _nesting(0), _termStack(64), _formulaStack(64), _literals(64) {}

// The lexer and the parser last only for this call, while the unit list passes to the caller.
// conjectureSeen is written only after the whole input was read without an exception.
TptpParser::UnitList* TptpParser::parse(std::istream& input, bool& conjectureSeen) {
  TPTPLexer lexer(input);
  TptpParser parser(lexer, 0);
  UnitList* result = parser.units();
  conjectureSeen = parser.conjectureSeen();
  return result;
}

TptpParser::UnitList* TptpParser::parseFile(const std::string& path, bool& conjectureSeen) {
  std::ifstream input;
  if (!Lexer::openFile(input, path)) {
    throw Lib::UserErrorException("cannot open file " + path);
  }
  return parse(input, conjectureSeen);
}

// Runs the ordinary item loop with a listener set, which makes readItems skip units, so the
// builder stays empty. Option directives still write into the given options.
void TptpParser::scanIncludes(std::istream& input, Options& options, const NameList* skippedIncludes,
                              IncludeListener& listener) {
  TPTPLexer lexer(input);
  TptpParser scan(lexer, 0);
  scan.setSkippedIncludes(skippedIncludes);
  scan._options = &options;
  scan._listener = &listener;
  UnitListBuilder nothing;
  scan.readItems(nothing);
}

TptpParser::UnitList* TptpParser::units() {
  UnitListBuilder builder;
  readItems(builder);
  return builder.head;
}

void TptpParser::readItems(UnitListBuilder& builder) {
  for (;;) {
    // Stopping quietly would hand a partial problem to the caller.
    if (globalContext.timeLimitReached()) {
      throw Lib::TimeLimitExceededException("The time limit exceeded");
    }
    Token& token = currentToken();
    // These words are special only at the start of an item. The kind is changed in the buffered
    // token itself, where the switch and readUnit look at it again; inside a formula the same word
    // stays an ordinary name.
    if (token.type == TT_NAME) {
      const std::string& word = token.text;
      if (word == "fof" || word == "input_formula") {
        token.type = TT_INPUT_FORMULA;
      } else if (word == "cnf") {
        token.type = TT_CNF;
      } else if (word == "include") {
        token.type = TT_INCLUDE;
      } else if (word == "input_clause") {
        token.type = TT_INPUT_CLAUSE;
      } else if (word == "talvoro") {
        token.type = TT_DIRECTIVE;
      }
    }
    switch (token.type) {
    case TT_EOF:
      return;
    case TT_INCLUDE:
      popToken();
      readInclude(builder);
      break;
    case TT_DIRECTIVE:
      popToken();
      readDirective();
      break;
    default:
      // readUnit returns null for a unit the name filter leaves out and for a clause that is
      // trivially true; neither is appended.
      if (_listener) {
        skipItem(0);
      } else if (Unit* unit = readUnit()) {
        builder.append(unit);
      }
      break;
    }
  }
}

// Skips to the dot that lies outside all brackets. readDirective starts at depth 1 because its
// opening parenthesis is already consumed: after "talvoro(left_formula" the ')' brings the depth
// to 0 and the dot then ends the item. The end token is left in place for readItems to stop on.
void TptpParser::skipItem(int depth) {
  for (;;) {
    TokenType type = currentToken().type;
    if (type == TT_EOF) {
      return;
    }
    popToken();
    if (type == TT_LPAR || type == TT_LBRA) {
      depth++;
    } else if ((type == TT_RPAR || type == TT_RBRA) && depth > 0) {
      depth--;
    } else if (type == TT_DOT && depth == 0) {
      return;
    }
  }
}

// Reads a unit from its kind word to its closing dot. One that the filter leaves out is parsed in
// full as well, because that is how its end is found.
Unit* TptpParser::readUnit() {
  TokenType kind = currentToken().type;
  if (kind != TT_INPUT_FORMULA && kind != TT_INPUT_CLAUSE && kind != TT_CNF) {
    throwError("either input_formula or input_clause expected");
  }
  popToken();
  consumeToken(TT_LPAR);
  std::string name = readName();
  bool retained = !_hasNameFilter || containsName(_selectedNames, name);
  consumeToken(TT_COMMA);
  std::string role = readName();
  // Cleared for each unit, so that the atom of an earlier claim is not joined to this formula.
  _claimAtom = nullptr;
  Unit::InputType inputType;
  Inference::Rule rule = Inference::INPUT;
  bool conjecture = false;
  bool negatedConjecture = false;
  if (role == "axiom" || role == "definition") {
    inputType = Unit::AXIOM;
  } else if (role == "hypothesis") {
    inputType = Unit::HYPOTHESIS;
  } else if (role == "claim") {
    inputType = Unit::HYPOTHESIS;
    // A claim named c with formula F is stored as c <=> F, where c is a new predicate without
    // arguments. `added` is false if the signature already had that predicate, as with a second
    // claim of the same name.
    bool added;
    unsigned predicate = globalContext.signature->addPredicate(name, 0, added);
    if (!added) {
      throw Lib::UserErrorException("Names of claims must be unique: " + name);
    }
    globalContext.signature->getPredicate(predicate)->markClaim();
    _claimAtom = new AtomicFormula(Literal::create(predicate, 0, true, false, nullptr));
  } else if (role == "lemma") {
    inputType = Unit::LEMMA;
  } else if (role == "conjecture") {
    inputType = Unit::CONJECTURE;
    conjecture = true;
  } else if (role == "negated_conjecture") {
    inputType = Unit::CONJECTURE;
    negatedConjecture = true;
  } else {
    throwError("axiom, conjecture or hypothesis expected");
  }
  consumeToken(TT_COMMA);

  Unit* unit;
  if (kind == TT_INPUT_CLAUSE) {
    unit = readInputClause(inputType);
  } else if (kind == TT_CNF) {
    unit = readCnfClause(inputType);
  } else {
    Formula* f = readFormula();
    if (conjecture || negatedConjecture) {
      rule = Inference::NEGATED_CONJECTURE;
      _conjectureSeen = true;
      // A negated conjecture is already negated: only closed, so that the
      // prover refutes the problem it was given and not its opposite.
      f = closed(f);
      // Closing has to come before negating. The conjecture p(X) becomes ~ ! [X] : p(X); in the
      // other order it would be ! [X] : ~ p(X), a stronger statement than the negation.
      if (conjecture) {
        f = new NegatedFormula(f);
      }
    } else if (_claimAtom) {
      f = new BinaryFormula(IFF, _claimAtom, closed(f));
    }
    unit = new FormulaUnit(f, new Inference(rule), inputType);
    // Depth 0 is the outermost input, so only units from included files get the mark.
    if (_includeDepth != 0) {
      unit->markIncluded();
    }
    globalContext.statistics->inputFormulas++;
  }
  consumeToken(TT_RPAR);
  consumeToken(TT_DOT);

  // Tested only now that the dot is consumed; returning earlier would leave the rest of the unit
  // to be read as a new item.
  if (!retained || !unit) {
    return nullptr;
  }
  unit->setInheritedColor(static_cast<Color>(_currentColor));
  if (globalContext.options->outputAxiomNames()) {
    recordAxiomName(unit, name);
  }
  return unit;
}

// Puts one universal quantifier over all free variables. A formula without any comes back as the
// same object, with no empty quantifier around it.
Formula* TptpParser::closed(Formula* f) {
  Formula::VarList* vars = f->freeVariables();
  if (!vars) {
    return f;
  }
  return new QuantifiedFormula(FORALL, vars, f);
}

std::string TptpParser::readName() {
  Token& token = currentToken();
  // Integers count as names too, which admits units named by a number and lets readDirective read
  // an arity through this method.
  if (token.type != TT_NAME && token.type != TT_INTEGER) {
    throwError("name expected");
  }
  std::string name = token.text;
  popToken();
  return name;
}

// Reads one or more variables separated by commas and stops before the closing bracket, which is
// left to the caller. Cells are added at the tail to keep the order of the input.
Formula::VarList* TptpParser::readVariableList() {
  Formula::VarList* vars = nullptr;
  Formula::VarList* last = nullptr;
  for (;;) {
    Token& token = currentToken();
    if (token.type != TT_VAR) {
      throwError("variable expected");
    }
    Formula::VarList* cell = new Formula::VarList(variableNumber(token), nullptr);
    popToken();
    if (last) {
      last->setTail(cell);
    } else {
      vars = cell;
    }
    last = cell;
    if (currentToken().type != TT_COMMA) {
      return vars;
    }
    popToken();
  }
}

TermList TptpParser::readTerm() {
  Token& token = currentToken();
  switch (token.type) {
  case TT_VAR: {
    TermList var(static_cast<unsigned>(variableNumber(token)), false);
    popToken();
    return var;
  }
  case TT_INTEGER: {
    int value;
    // Converted before the pop, so that an error points at the integer itself.
    if (!Lib::Int::parseInt(token.text, value)) {
      throwError("unsupported integer value");
    }
    popToken();
    return TermList(Theory::instance()->representConstant(value));
  }
  case TT_REAL:
    throwError("reading reals is not supported");
  case TT_NAME: {
    // The name is copied because reading the arguments reuses the ring slot that `token` refers
    // to.
    std::string name = token.text;
    popToken();
    enterNesting();
    unsigned arity = readArguments();
    leaveNesting();
    return makeFunctionTerm(name, arity);
  }
  default:
    throwError("term expected");
  }
}

// Leaves the arguments on top of _termStack and returns how many there are; makeFunctionTerm or
// makePredicateAtom must then take them off. Without a '(' the result is 0, which makes the name a
// constant or a propositional atom. An empty pair of parentheses is an error, since readTerm finds
// no term there.
unsigned TptpParser::readArguments() {
  if (currentToken().type != TT_LPAR) {
    return 0;
  }
  popToken();
  unsigned arity = 0;
  for (;;) {
    _termStack.push(readTerm());
    arity++;
    Token& token = currentToken();
    if (token.type == TT_RPAR) {
      popToken();
      return arity;
    }
    if (token.type != TT_COMMA) {
      throwError("either ',' or ')' expected at the end of term");
    }
    popToken();
  }
}

// The arguments are the top `arity` entries of the stack, in input order. For f(a, g(b)) the stack
// holds a, then b; g replaces b by g(b), and f takes the slice a, g(b). They are popped only after
// Term::create has used the pointer into the stack.
TermList TptpParser::makeFunctionTerm(const std::string& name, unsigned arity) {
  unsigned functor = globalContext.signature->addFunction(name, arity);
  const TermList* args = arity ? &_termStack[_termStack.size() - arity] : nullptr;
  Term* t = Term::create(functor, arity, args);
  for (unsigned i = 0; i < arity; i++) {
    _termStack.pop();
  }
  return TermList(t);
}

Literal* TptpParser::makePredicateAtom(const std::string& name, unsigned arity, bool polarity) {
  unsigned predicate = globalContext.signature->addPredicate(name, arity);
  const TermList* args = arity ? &_termStack[_termStack.size() - arity] : nullptr;
  Literal* l = Literal::create(predicate, arity, polarity, false, args);
  for (unsigned i = 0; i < arity; i++) {
    _termStack.pop();
  }
  return l;
}

// A leading name may be a predicate or the function at the head of an equation, and only the token
// after its arguments tells which. The symbol is therefore entered in the signature after that
// token has been seen, so p in p(a) is never added as a function.
Literal* TptpParser::readAtom(bool polarity) {
  Token& token = currentToken();
  switch (token.type) {
  case TT_NAME: {
    std::string name = readName();
    unsigned arity = readArguments();
    TokenType next = currentToken().type;
    if (next == TT_EQUAL || next == TT_NEQ) {
      popToken();
      TermList lhs = makeFunctionTerm(name, arity);
      TermList rhs = readTerm();
      // "!=" flips the polarity that was passed in: ~ a != b arrives with false and becomes the
      // positive equation a = b.
      return Literal::createEquality(next == TT_EQUAL ? polarity : !polarity, lhs, rhs);
    }
    return makePredicateAtom(name, arity, polarity);
  }
  case TT_VAR:
  case TT_INTEGER: {
    // Kept as a copy so that the error below points at the term and not at the token after it.
    Token first = token;
    TermList lhs = readTerm();
    TokenType next = currentToken().type;
    if (next != TT_EQUAL && next != TT_NEQ) {
      throwError("= or != expected after term", first);
    }
    popToken();
    TermList rhs = readTerm();
    return Literal::createEquality(next == TT_EQUAL ? polarity : !polarity, lhs, rhs);
  }
  case TT_REAL:
    throwError("reading reals is not supported");
  default:
    throwError("atom expected");
  }
}

void TptpParser::readCnfLiteral() {
  bool polarity = true;
  if (currentToken().type == TT_NOT) {
    popToken();
    polarity = false;
  }
  TokenType type = currentToken().type;
  if (type == TT_TRUE || type == TT_FALSE) {
    popToken();
    // TRUE and ~FALSE make the whole clause true, which is only noted here. FALSE and ~TRUE add
    // nothing to a disjunction and are dropped, so a clause made of these alone ends up with no
    // literals.
    if ((type == TT_TRUE) == polarity) {
      _trueLiteralSeen = true;
    }
    return;
  }
  _literals.push(readAtom(polarity));
}

Clause* TptpParser::readCnfClause(Unit::InputType inputType) {
  bool bracketed = currentToken().type == TT_LPAR;
  if (bracketed) {
    popToken();
  }
  _trueLiteralSeen = false;
  _literals.reset();
  for (;;) {
    readCnfLiteral();
    if (currentToken().type != TT_OR) {
      break;
    }
    popToken();
  }
  if (bracketed) {
    consumeToken(TT_RPAR);
  }
  // Checked after the last literal, so the rest of a true clause has been consumed and had its
  // syntax checked.
  if (_trueLiteralSeen) {
    return nullptr;
  }
  return makeClause(inputType);
}

// Reads the bracketed form, in which each literal carries its sign: [++p, --q] is p | ~q. At least
// one literal is required.
Clause* TptpParser::readInputClause(Unit::InputType inputType) {
  consumeToken(TT_LBRA);
  _literals.reset();
  for (;;) {
    TokenType type = currentToken().type;
    if (type != TT_PP && type != TT_MM) {
      throwError("either ++ or -- expected");
    }
    popToken();
    _literals.push(readAtom(type == TT_PP));
    if (currentToken().type != TT_COMMA) {
      break;
    }
    popToken();
  }
  consumeToken(TT_RBRA);
  return makeClause(inputType);
}

// Builds the clause from whatever is in _literals, so a caller must reset that stack before it
// collects literals.
Clause* TptpParser::makeClause(Unit::InputType inputType) {
  Clause* clause = Clause::fromStack(_literals, inputType, new Inference(Inference::INPUT));
  if (_includeDepth != 0) {
    clause->markIncluded();
  }
  globalContext.statistics->inputClauses++;
  return clause;
}

Formula* TptpParser::readUnitaryFormula() {
  // Prefix negations and quantifiers are collected first and applied to
  // the formula after them, innermost last, so that a long prefix costs no
  // stack. Each counts as one level of nesting.
  struct Prefix {
    Connective connective;
    Formula::VarList* vars;
  };
  Lib::Stack<Prefix> prefixes(8);
  // The prefixes below raise the nesting without a matching leaveNesting each; restoring the saved
  // level undoes them together.
  int outerNesting = _nesting;
  Formula* f = nullptr;
  while (!f) {
    Token& token = currentToken();
    switch (token.type) {
    case TT_NOT:
      enterNesting();
      popToken();
      prefixes.push({NOT, nullptr});
      break;
    case TT_FORALL:
    case TT_EXISTS: {
      enterNesting();
      Connective c = token.type == TT_FORALL ? FORALL : EXISTS;
      popToken();
      consumeToken(TT_LBRA);
      Formula::VarList* vars = readVariableList();
      consumeToken(TT_RBRA);
      consumeToken(TT_COLON);
      prefixes.push({c, vars});
      break;
    }
    case TT_LPAR:
      enterNesting();
      popToken();
      f = readFormula();
      consumeToken(TT_RPAR);
      break;
    case TT_TRUE:
      popToken();
      f = new ConstantFormula(TRUE);
      break;
    case TT_FALSE:
      popToken();
      f = new ConstantFormula(FALSE);
      break;
    default:
      f = new AtomicFormula(readAtom(true));
      break;
    }
  }
  _nesting = outerNesting;
  // The last prefix read is applied first: for ~ ! [X] : p(X) the quantifier wraps the atom, then
  // the negation wraps the result.
  while (prefixes.isNonEmpty()) {
    Prefix p = prefixes.pop();
    f = p.connective == NOT ? static_cast<Formula*>(new NegatedFormula(f))
                            : static_cast<Formula*>(new QuantifiedFormula(p.connective, p.vars, f));
  }
  return f;
}

// Joins the operands above `base` into one flat junction; a single operand is returned unchanged.
Formula* TptpParser::joinJunction(Connective c, size_t base) {
  if (_formulaStack.size() - base == 1) {
    return _formulaStack.pop();
  }
  // Built back to front, so each cell is put in front of the list.
  FormulaList* args = nullptr;
  while (_formulaStack.size() > base) {
    Formula* f = _formulaStack.pop();
    // An operand with the same connective gives up its argument list to this one, even if it stood
    // in parentheses: a & (b & c) & d has the four arguments a, b, c, d. The list is fetched
    // before the node is destroyed, and its last cell is linked to the arguments already
    // collected.
    if (f->connective() == c) {
      FormulaList* inner = f->args();
      f->destroyNode();
      FormulaList* innerLast = inner;
      while (innerLast->tail()) {
        innerLast = innerLast->tail();
      }
      innerLast->setTail(args);
      args = inner;
    } else {
      args = new FormulaList(f, args);
    }
  }
  return new JunctionFormula(c, args);
}

// Groups to the right: for a => b => c it starts with c, makes b => c and then a => (b => c). With
// one operand the loop does not run.
Formula* TptpParser::joinRight(Connective c, size_t base) {
  Formula* f = _formulaStack.pop();
  while (_formulaStack.size() > base) {
    f = new BinaryFormula(c, _formulaStack.pop(), f);
  }
  return f;
}

// Reads operands separated by `op`. Chains nested in an operand use the same stack above their own
// base and are joined before they return, so the entries from `base` up are exactly this chain's
// operands.
Formula* TptpParser::readChain(TokenType op, Connective c, Formula* (TptpParser::*readOperand)()) {
  size_t base = _formulaStack.size();
  for (;;) {
    _formulaStack.push((this->*readOperand)());
    if (currentToken().type != op) {
      return c == AND || c == OR ? joinJunction(c, base) : joinRight(c, base);
    }
    popToken();
  }
}

// Each level takes the next tighter one as its operand, so "&" binds tightest, then "|", "=>" and
// "<~>". For example, a | b & c => d is read as (a | (b & c)) => d.
Formula* TptpParser::readConjunction() { return readChain(TT_AND, AND, &TptpParser::readUnitaryFormula); }

Formula* TptpParser::readDisjunction() { return readChain(TT_OR, OR, &TptpParser::readConjunction); }

Formula* TptpParser::readImplication() { return readChain(TT_IMP, IMP, &TptpParser::readDisjunction); }

Formula* TptpParser::readXorChain() { return readChain(TT_XOR, XOR, &TptpParser::readImplication); }

Formula* TptpParser::readFormula() {
  // R0 <= R1 <= ... <= Rn is IMP(...IMP(Rn, Rn-1)..., R0), each Ri a xor
  // chain with at most one "<=>".
  size_t base = _formulaStack.size();
  for (;;) {
    Formula* f = readXorChain();
    // A second "<=>" is not consumed here; the caller then finds it where it expects ')' and
    // throws. Chaining equivalences takes parentheses.
    if (currentToken().type == TT_IFF) {
      popToken();
      f = new BinaryFormula(IFF, f, readXorChain());
    }
    _formulaStack.push(f);
    if (currentToken().type != TT_REVERSE_IMP) {
      break;
    }
    popToken();
  }
  // The last operand is the innermost premise, so joining starts from the top of the stack.
  Formula* f = _formulaStack.pop();
  while (_formulaStack.size() > base) {
    f = new BinaryFormula(IMP, f, _formulaStack.pop());
  }
  return f;
}

// Carries out one directive, whose introducing word is already popped. Options take effect at once
// and so apply to the items after it.
void TptpParser::readDirective() {
  consumeToken(TT_LPAR);
  std::string command = readName();
  if (command == "option") {
    consumeToken(TT_COMMA);
    std::string option = readName();
    consumeToken(TT_COMMA);
    std::string value = readName();
    // The restricted setter: a problem file may not choose files to write.
    _options->setFromDirective(option, value);
    if (_listener) {
      _listener->optionSet();
    }
  } else if (_listener) {
    // No other command changes which files a parse reads.
    skipItem(1);
    return;
  } else if (command == "symbol") {
    consumeToken(TT_COMMA);
    std::string kind = readName();
    if (kind != "predicate" && kind != "function") {
      throwError("either 'predicate' or 'function' expected");
    }
    consumeToken(TT_COMMA);
    std::string symbolName = readName();
    consumeToken(TT_COMMA);
    std::string arityText = readName();
    unsigned arity;
    // readName also lets ordinary names through, so text that is not a number is rejected here.
    if (!Lib::Int::parseUnsigned(arityText, arity)) {
      throwError("a non-negative integer (denoting arity) expected");
    }
    consumeToken(TT_COMMA);
    std::string colorWord = readName();
    Color color = COLOR_TRANSPARENT;
    bool skip = false;
    if (colorWord == "left") {
      color = COLOR_LEFT;
    } else if (colorWord == "right") {
      color = COLOR_RIGHT;
    } else if (colorWord == "skip") {
      skip = true;
    } else {
      throwError("'left', 'right' or 'skip' expected");
    }
    globalContext.colorsUsed = true;
    Signature* signature = globalContext.signature;
    Signature::Symbol* symbol = kind == "predicate"
                                    ? signature->getPredicate(signature->addPredicate(symbolName, arity))
                                    : signature->getFunction(signature->addFunction(symbolName, arity));
    if (skip) {
      symbol->markSkip();
    } else {
      symbol->addColor(color);
    }
  } else if (command == "left_formula") {
    // The colour stays set for the units that follow, until another of these commands changes it;
    // readUnit copies it into each unit it returns.
    _currentColor = COLOR_LEFT;
  } else if (command == "right_formula") {
    _currentColor = COLOR_RIGHT;
  } else if (command == "end_formula") {
    _currentColor = COLOR_TRANSPARENT;
  } else if (command == "interpreted_symbol") {
    consumeToken(TT_COMMA);
    std::string symbolName = readName();
    consumeToken(TT_COMMA);
    std::string kind = readName();
    Interpretation itp;
    if (!Theory::interpretationOfDirectiveWord(kind, itp)) {
      throwError("unrecognised interpreted symbol");
    }
    // The interpretation decides whether the name is entered as a function or as a predicate; the
    // directive does not say so separately.
    if (Theory::isFunction(itp)) {
      globalContext.signature->addInterpretedFunction(symbolName, itp);
    } else {
      globalContext.signature->addInterpretedPredicate(symbolName, itp);
    }
  } else {
    throwError("unrecognised Talvoro command");
  }
  consumeToken(TT_RPAR);
  consumeToken(TT_DOT);
}

// Reads the whole directive first, then passes the file to a nested parser whose units land in the
// same builder, at the place where the include stood.
void TptpParser::readInclude(UnitListBuilder& builder) {
  consumeToken(TT_LPAR);
  if (currentToken().type != TT_NAME) {
    throwError("name expected");
  }
  std::string fileName = currentToken().text;
  popToken();
  NameList* selection = nullptr;
  bool hasSelection = false;
  if (currentToken().type == TT_COMMA) {
    popToken();
    consumeToken(TT_LBRA);
    hasSelection = true;
    for (;;) {
      std::string selected = currentToken().text;
      popToken();
      // An outer filter narrows the inner selection: within a file included for [a, b], an include
      // that asks for [b, c] passes on only b.
      if (!_hasNameFilter || containsName(_selectedNames, selected)) {
        NameList::push(selected, selection);
      }
      if (currentToken().type == TT_RBRA) {
        break;
      }
      consumeToken(TT_COMMA);
    }
    consumeToken(TT_RBRA);
  }
  consumeToken(TT_RPAR);
  consumeToken(TT_DOT);

  if (containsName(_skippedIncludes, fileName)) {
    NameList::destroy(selection);
    return;
  }
  std::string path = _options->includeFileName(fileName);
  // Checked before the file is opened, so files that include each other end in this error and not
  // in endless recursion.
  if (_includeDepth >= MAX_INCLUDE_DEPTH) {
    NameList::destroy(selection);
    throw Lib::UserErrorException("include nesting deeper than " + std::to_string(MAX_INCLUDE_DEPTH) +
                                  " levels: " + path);
  }
  // Frees the selection on every way out. It is declared before the visit guard and so destroyed
  // after it, which keeps the list alive while leaveInclude runs.
  struct SelectionGuard {
    NameList* list;
    ~SelectionGuard() { NameList::destroy(list); }
  } guard{selection};
  // Ends the listener's visit of the file however the reading ends.
  struct VisitGuard {
    IncludeListener* listener;
    bool read;
    ~VisitGuard() {
      if (listener) {
        listener->leaveInclude(read);
      }
    }
  } visit{nullptr, false};
  // The visit guard gets its listener only once enterInclude has accepted the file, so a refused
  // file has no matching leaveInclude.
  if (_listener) {
    if (!_listener->enterInclude(path, selection, hasSelection)) {
      return;
    }
    visit.listener = _listener;
  }
  // The file is opened also when the selection left no name to read, so
  // that a missing file is reported all the same.
  std::ifstream input;
  if (!Lexer::openFile(input, path)) {
    throw Lib::UserErrorException("cannot open file " + path);
  }
  // The outer filter removed every requested name. visit.read is still false, so the listener
  // learns that the file was not read.
  if (hasSelection && !selection) {
    return;
  }
  TPTPLexer lexer(input);
  TptpParser nested(lexer, selection, _includeDepth + 1);
  // Set explicitly because a null selection alone does not tell "no selection given" from "nothing
  // selected".
  nested._hasNameFilter = hasSelection;
  nested._options = _options;
  nested._listener = _listener;
  nested.readItems(builder);
  // Combined with "or", so that a later include without a conjecture does not clear the flag.
  _conjectureSeen = _conjectureSeen || nested._conjectureSeen;
  // Reached only if the nested parse threw nothing; otherwise leaveInclude is told false.
  visit.read = true;
}

} // namespace Shell
