/*
 * Answers questions about interpreted symbols by looking up the record of a term's functor or a
 * literal's predicate in the current signature. One table, indexed by interpretation, gives the
 * built-in names and the directive words and is searched to turn a word back into an
 * interpretation. Numeral terms are made on first request and kept in a map by value, with
 * separate pointers for 0, 1 and -1 in front of it.
 */
#include "Kernel/Theory.hpp"

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"

namespace Kernel {

namespace {

// Lookups cast an interpretation straight to a row number, so the rows must keep the order of the
// Interpretation enumerators: row 9, "$s", belongs to SUCCESSOR, where the functions begin.
struct InterpretationNames {
  const char* builtIn;
  const char* directive;
};

// Indexed by interpretation.
constexpr InterpretationNames NAMES[INTERPRETATION_COUNT] = {
    {"=", ""},
    {"$greater", "greater"},
    {"$geq", "greater_equal"},
    {"$less", "less"},
    {"$leq", "less_equal"},
    {"$igreater", "integer_greater"},
    {"$igeq", "integer_greater_equal"},
    {"$iless", "integer_less"},
    {"$ileq", "integer_less_equal"},
    {"$s", "successor"},
    {"$uminus", "integer_unary_minus"},
    {"$plus", "integer_plus"},
    {"$minus", "integer_minus"},
    {"$mul", "integer_product"},
    {"$div", "division"},
    {"$idiv", "integer_division"},
};

Signature& signature() { return *Lib::globalContext.signature; }

const Signature::Symbol* functionSymbol(const Term* t) { return signature().getFunction(t->functor()); }

} // namespace

// The instance is a function-local static, so an initialiser elsewhere that calls instance()
// before this line runs still gets the same object.
Theory* theory = Theory::instance();

Theory* Theory::instance() {
  static Theory* const theInstance = new Theory();
  return theInstance;
}

Theory::Theory() : _zero(nullptr), _one(nullptr), _minusOne(nullptr) {}

const char* Theory::builtInName(Interpretation itp) { return NAMES[static_cast<unsigned>(itp)].builtIn; }

const char* Theory::directiveWord(Interpretation itp) { return NAMES[static_cast<unsigned>(itp)].directive; }

bool Theory::interpretationOfDirectiveWord(const std::string& word, Interpretation& itp) {
  // The search starts at 1 because row 0 is equality, which no directive declares. The word "less"
  // stops at i = 3; without a match itp is left untouched.
  for (unsigned i = 1; i < INTERPRETATION_COUNT; ++i) {
    if (word == NAMES[i].directive) {
      itp = static_cast<Interpretation>(i);
      return true;
    }
  }
  return false;
}

bool Theory::isInterpretedConstant(const Term* t) const {
  // Arity separates the two kinds of interpreted function symbol: with 0 arguments the record
  // holds a numeral's value, with more it holds an interpretation.
  return t->arity() == 0 && functionSymbol(t)->interpreted();
}

bool Theory::isInterpretedConstant(TermList t) const { return t.isTerm() && isInterpretedConstant(t.term()); }

bool Theory::isInterpretedPredicate(const Literal* lit) const {
  return signature().getPredicate(lit->predicate())->interpreted();
}

bool Theory::isInterpretedPredicate(const Literal* lit, Interpretation itp) const {
  // The order matters: the interpretation is read only once the symbol is known to be interpreted.
  return isInterpretedPredicate(lit) && interpretPredicate(lit) == itp;
}

bool Theory::isInterpretedFunction(const Term* t) const {
  return t->arity() > 0 && functionSymbol(t)->interpreted();
}

bool Theory::isInterpretedFunction(TermList t) const { return t.isTerm() && isInterpretedFunction(t.term()); }

bool Theory::isInterpretedFunction(const Term* t, Interpretation itp) const {
  return isInterpretedFunction(t) && interpretFunction(t) == itp;
}

bool Theory::isInterpretedFunction(TermList t, Interpretation itp) const {
  return t.isTerm() && isInterpretedFunction(t.term(), itp);
}

Interpretation Theory::interpretFunction(const Term* t) const { return functionSymbol(t)->interpretation(); }

Interpretation Theory::interpretFunction(TermList t) const { return interpretFunction(t.term()); }

Interpretation Theory::interpretPredicate(const Literal* lit) const {
  return signature().getPredicate(lit->predicate())->interpretation();
}

// Meaningful only after isInterpretedConstant said true, since other records hold no numeral
// value.
int Theory::interpretConstant(const Term* t) const { return functionSymbol(t)->numeralValue(); }

int Theory::interpretConstant(TermList t) const { return interpretConstant(t.term()); }

unsigned Theory::getPredicateNumber(Interpretation itp) const { return signature().symbolForInterpretation(itp); }

unsigned Theory::getFunctionNumber(Interpretation itp) const { return signature().symbolForInterpretation(itp); }

Term* Theory::representConstant(int value) {
  Term** cached;
  // True means the value had no entry yet and cached points to its new cell, which must be filled
  // before returning. A second request for 7 finds the cell filled and returns the same term.
  if (_numerals.getValuePtr(value, cached)) {
    *cached = Term::create(signature().addNumeralConstant(value), 0, nullptr);
  }
  return *cached;
}

Term* Theory::zero() {
  if (!_zero) {
    _zero = representConstant(0);
  }
  return _zero;
}

Term* Theory::one() {
  if (!_one) {
    _one = representConstant(1);
  }
  return _one;
}

Term* Theory::minusOne() {
  if (!_minusOne) {
    _minusOne = representConstant(-1);
  }
  return _minusOne;
}

Term* Theory::unaryApplication(Interpretation itp, TermList arg) const {
  // The parameter itself serves as an argument array of length one, so itp must be SUCCESSOR or
  // INT_UNARY_MINUS.
  return Term::create(getFunctionNumber(itp), 1, &arg);
}

} // namespace Kernel
