#ifndef KERNEL_THEORY_HPP
#define KERNEL_THEORY_HPP

#include <string>

#include "Kernel/Interpretation.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {

class Term;
class TermList;
class Literal;

// Answers questions about interpreted symbols in terms and literals and
// makes the shared numeral terms. A numeral is an interpreted function
// symbol of arity 0 named by the decimal text of its value; its symbol
// record holds the value where built-in symbols hold their interpretation.
//
// One instance, made on first use and never destroyed; `theory` points to
// it from static initialisation on. The questions read the symbol records
// of the signature of Lib::globalContext.
class Theory {
public:
  static Theory* instance();

  // 1 for SUCCESSOR and INT_UNARY_MINUS, 2 for the others.
  static unsigned getArity(Interpretation itp) {
    return itp == Interpretation::SUCCESSOR || itp == Interpretation::INT_UNARY_MINUS ? 1 : 2;
  }
  // SUCCESSOR ... INT_DIVISION are functions, the rest predicates.
  static bool isFunction(Interpretation itp) {
    return static_cast<unsigned>(itp) >= static_cast<unsigned>(Interpretation::SUCCESSOR);
  }
  // The name the signature gives the symbol of itp when none was declared
  // ("=", "$greater", ..., "$idiv").
  static const char* builtInName(Interpretation itp);
  // The word that declares a user symbol as itp in the input's symbol
  // directive ("greater", ..., "integer_division"); empty for EQUAL.
  static const char* directiveWord(Interpretation itp);
  // The interpretation that a directive word declares; false for a word
  // that declares none.
  static bool interpretationOfDirectiveWord(const std::string& word, Interpretation& itp);

  // A numeral: arity 0 with an interpreted symbol. A variable is none.
  bool isInterpretedConstant(const Term* t) const;
  bool isInterpretedConstant(TermList t) const;
  bool isInterpretedPredicate(const Literal* lit) const;
  bool isInterpretedPredicate(const Literal* lit, Interpretation itp) const;
  // Arity above 0 with an interpreted symbol (and that interpretation).
  bool isInterpretedFunction(const Term* t) const;
  bool isInterpretedFunction(TermList t) const;
  bool isInterpretedFunction(const Term* t, Interpretation itp) const;
  bool isInterpretedFunction(TermList t, Interpretation itp) const;

  // The interpretation of a term or literal whose test above said true.
  Interpretation interpretFunction(const Term* t) const;
  Interpretation interpretFunction(TermList t) const;
  Interpretation interpretPredicate(const Literal* lit) const;
  // The value of a numeral.
  int interpretConstant(const Term* t) const;
  int interpretConstant(TermList t) const;

  // The signature's symbol for itp, made under its built-in name if needed.
  unsigned getPredicateNumber(Interpretation itp) const;
  unsigned getFunctionNumber(Interpretation itp) const;

  // The shared numeral term of the value.
  Term* representConstant(int value);
  Term* zero();
  Term* one();
  Term* minusOne();
  // The shared term itp(arg), for an interpretation of arity 1.
  Term* unaryApplication(Interpretation itp, TermList arg) const;

private:
  Theory();
  Theory(const Theory&) = delete;
  Theory& operator=(const Theory&) = delete;

  Term* _zero;
  Term* _one;
  Term* _minusOne;
  Lib::DHMap<int, Term*> _numerals;
};

extern Theory* theory;

} // namespace Kernel

#endif
