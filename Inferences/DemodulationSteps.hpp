#ifndef INFERENCES_DEMODULATION_STEPS_HPP
#define INFERENCES_DEMODULATION_STEPS_HPP

#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/VariableNumbering.hpp"

namespace Inferences {

// The pieces that forward and backward demodulation share: the instance of
// a demodulator's right-hand side and the redundancy check on whole sides.

// The instance of rhs that goes with t, the instance of lhs under subst,
// over the variables of t. The demodulator lhs = rhs is on the result side
// of subst when equationIsResult (a generalisation of t was retrieved),
// on the query side otherwise (t is an instance retrieved for lhs).
inline Kernel::TermList demodulatorRhsInstance(Indexing::ResultSubstitution& subst, bool equationIsResult,
                                               Kernel::TermList lhs, Kernel::TermList rhs, Kernel::TermList t) {
  if (equationIsResult && subst.isIdentityOnQueryWhenResultBound()) {
    return subst.applyToBoundResult(rhs);
  }
  if (!equationIsResult && subst.isIdentityOnResultWhenQueryBound()) {
    return subst.applyToBoundQuery(rhs);
  }
  // subst gives lhs over its own output variables: carry rhs over to t's
  // variables through the renaming of lhs.subst onto t.
  Kernel::TermList lhsOutput = equationIsResult ? subst.applyToResult(lhs) : subst.applyToQuery(lhs);
  Kernel::TermList rhsOutput = equationIsResult ? subst.applyToResult(rhs) : subst.applyToQuery(rhs);
  Kernel::VariableNumbering fromOutput;
  fromOutput.normalizeTermList(lhsOutput);
  Kernel::VariableNumbering fromT;
  fromT.normalizeTermList(t);
  Kernel::VariableNumbering toT;
  toT.makeInverse(fromT);
  return toT.applyToTermList(fromOutput.applyToTermList(rhsOutput));
}

// Whether rewriting t into rhs in the literal lit of d keeps the rewrite a
// simplification: a whole side t of an equation t = s may be rewritten
// only when rhs is below s or the instance t = rhs of the demodulator is
// below some other literal of d. Anything else passes.
inline bool passesRedundancyCheck(Kernel::Clause* d, Kernel::Literal* lit, Kernel::TermList t, Kernel::TermList rhs,
                                  Kernel::Ordering& ordering) {
  if (!lit->isEquality() || (t != *lit->nthArgument(0) && t != *lit->nthArgument(1))) {
    return true;
  }
  Kernel::TermList s = Kernel::EqHelper::otherSide(lit, t);
  Kernel::Ordering::Result againstOther = ordering.compareTerms(rhs, s);
  if (againstOther == Kernel::Ordering::LESS || againstOther == Kernel::Ordering::LESS_EQ) {
    return true;
  }
  Kernel::Literal* rewritingEquation = Kernel::Literal::createEquality(true, t, rhs);
  for (unsigned i = 0; i < d->length(); i++) {
    Kernel::Literal* other = (*d)[i];
    if (other != lit && ordering.compareLiterals(rewritingEquation, other) == Kernel::Ordering::LESS) {
      return true;
    }
  }
  return false;
}

} // namespace Inferences

#endif
