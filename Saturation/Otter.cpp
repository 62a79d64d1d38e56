/*
 * Keeps the simplifying indexes in step with the union of passive and active clauses by firing
 * events from the container hooks, where a clause's store tells a real departure from a move.
 */
#include "Saturation/Otter.hpp"

#include "Kernel/Clause.hpp"

namespace Saturation {

using Kernel::Clause;

void Otter::handleUnsuccessfulActivation(Clause* c) {
  // A reactivated clause is still in the union, so it gets its store back without an event.
  if (c->store() == Clause::SELECTED_REACTIVATED) {
    c->setStore(Clause::ACTIVE);
    return;
  }
  _fakeContainer.removedEvent.fire(c);
  c->setStore(Clause::NONE);
}

void Otter::onActiveAdded(Clause* c) { _fakeContainer.addedEvent.fire(c); }

void Otter::onActiveRemoved(Clause* c) {
  if (c->store() == Clause::ACTIVE) {
    _fakeContainer.removedEvent.fire(c);
  }
  SaturationAlgorithm::onActiveRemoved(c);
}

void Otter::onPassiveAdded(Clause* c) {
  SaturationAlgorithm::onPassiveAdded(c);
  if (c->store() == Clause::PASSIVE) {
    _fakeContainer.addedEvent.fire(c);
  }
}

void Otter::onPassiveRemoved(Clause* c) {
  if (c->store() == Clause::PASSIVE) {
    _fakeContainer.removedEvent.fire(c);
  }
  SaturationAlgorithm::onPassiveRemoved(c);
}

void Otter::onClauseRetained(Clause* c) {
  SaturationAlgorithm::onClauseRetained(c);
  backwardSimplify(c);
}

} // namespace Saturation
