/*
 * Rejects on predicate and polarity before matching any arguments, then tries the straight match
 * and, only for a commutative base, the crosswise one.
 */
#include "Kernel/LiteralMatcher.hpp"

#include "Kernel/ClauseMatcher.hpp"

namespace Kernel {

bool LiteralMatcher::matchLiterals(Literal* base, Literal* instance, bool complementary) {
  if (base->predicate() != instance->predicate() ||
      (base->polarity() != instance->polarity()) != complementary) {
    return false;
  }
  if (base->arity() == 0) {
    return true;
  }
  return ClauseMatcher::matchStraight(base, instance) ||
         (base->commutative() && ClauseMatcher::matchSwapped(base, instance));
}

} // namespace Kernel
