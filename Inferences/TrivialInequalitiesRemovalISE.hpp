#ifndef INFERENCES_TRIVIAL_INEQUALITIES_REMOVAL_ISE_HPP
#define INFERENCES_TRIVIAL_INEQUALITIES_REMOVAL_ISE_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

// Removes the trivial inequalities s != s from a clause: negative
// equalities whose two argument words are identical (the same shared term
// or the same variable); inequalities that merely unify stay.
//
// simplify returns cl when it has none (allocating nothing) and otherwise a
// new clause of the remaining literals in their order, with cl's age and
// input type, counted in "Trivial inequalities"; possibly the empty clause.
// Not re-entrant: the remaining literals are gathered in a function-local
// static array.
class TrivialInequalitiesRemovalISE : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;
};

} // namespace Inferences

#endif
