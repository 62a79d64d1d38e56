#ifndef INFERENCES_INTERPRETED_EVALUATION_HPP
#define INFERENCES_INTERPRETED_EVALUATION_HPP

#include "Inferences/InferenceEngine.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/TermList.hpp"

namespace Kernel {
class Literal;
class Term;
} // namespace Kernel

namespace Inferences {

// Computes the built-in integer functions and comparisons wherever all
// their arguments are numerals, and writes $geq, $less, $leq (and their
// integer forms) as $greater ($igreater). A clause with a literal that
// evaluates to true is deleted, a literal that evaluates to false is
// dropped, every other literal is replaced by its evaluated form; the new
// clause has rule "evaluation", the premise's age and input type, and is
// counted in "Evaluations". A function that cannot be evaluated exactly in
// 32 bits (overflow, division by 0, an inexact $div) stays a term.
//
// $idiv rounds toward zero. Not re-entrant (static scratch storage).
class InterpretedEvaluation : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;

  // changed false: result is the literal itself. isConstant: the literal
  // evaluated to constantValue (its polarity taken into account).
  static bool evaluateLiteral(Kernel::Literal* lit, bool& isConstant, bool& constantValue, Kernel::Literal*& result);
  // The numeral of f(args) over numerals, or null when it has no value.
  static Kernel::Term* evaluateFunction(Kernel::Interpretation f, const Kernel::TermList* args);
  // The truth of p(args) over numerals.
  static bool evaluatePredicate(Kernel::Interpretation p, const Kernel::TermList* args);
  // The interpretation of an interpreted symbol (functions of arity above
  // 0 only), or -1.
  static int functionInterpretation(unsigned function);
  static int predicateInterpretation(unsigned predicate);
};

} // namespace Inferences

#endif
