#ifndef INFERENCES_DUPLICATE_LITERAL_REMOVAL_ISE_HPP
#define INFERENCES_DUPLICATE_LITERAL_REMOVAL_ISE_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

// Removes repeated occurrences of a literal from a clause. Shared literals
// are unique, so two positions hold the same literal exactly when they hold
// the same address; the literals are sorted by address with a randomised
// quicksort that drops the duplicates as it partitions.
//
// simplify returns cl when it holds no literal twice (allocating nothing)
// and otherwise a new clause of the distinct literals in descending address
// order, with cl's age and input type, counted in "Duplicate literals". Not
// re-entrant: the sort works in function-local static arrays. Every call on
// a clause of two or more literals draws from the C library's rand().
class DuplicateLiteralRemovalISE : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;
};

} // namespace Inferences

#endif
