/*
 * Simplifies backward with a given clause that survives forward simplification, and otherwise
 * clears its store.
 */
#include "Saturation/Discount.hpp"

#include "Kernel/Clause.hpp"

namespace Saturation {

bool Discount::handleClauseBeforeActivation(Kernel::Clause* c) {
  if (forwardSimplify(c)) {
    backwardSimplify(c);
    return true;
  }
  c->setStore(Kernel::Clause::NONE);
  return false;
}

} // namespace Saturation
