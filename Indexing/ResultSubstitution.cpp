/*
 * Supplies the base class's fallbacks, where the four apply operations throw, and the factories
 * for its two concrete kinds. The bound forms forward to these operations by default, so a
 * subclass that overrides neither throws from both.
 */
#include "Indexing/ResultSubstitution.hpp"

#include "Lib/Exception.hpp"

namespace Indexing {

using Kernel::Literal;
using Kernel::TermList;

TermList ResultSubstitution::applyToQuery(TermList) {
  throw Lib::NotImplementedException("Indexing/ResultSubstitution", 35);
}

Literal* ResultSubstitution::applyToQuery(Literal*) {
  throw Lib::NotImplementedException("Indexing/ResultSubstitution", 36);
}

TermList ResultSubstitution::applyToResult(TermList) {
  throw Lib::NotImplementedException("Indexing/ResultSubstitution", 37);
}

Literal* ResultSubstitution::applyToResult(Literal*) {
  throw Lib::NotImplementedException("Indexing/ResultSubstitution", 38);
}

ResultSubstitutionSP ResultSubstitution::makeIdentity() {
  return ResultSubstitutionSP(new IdentitySubstitution());
}

// Both banks are plain ints, so swapping them still compiles but would instantiate query terms
// with the entry's variables.
ResultSubstitutionSP ResultSubstitution::wrapRobSubstitution(Kernel::RobSubstitution* subst, int queryBank,
                                                             int resultBank) {
  return ResultSubstitutionSP(new RSProxy(subst, queryBank, resultBank));
}

} // namespace Indexing
