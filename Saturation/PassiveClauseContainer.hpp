#ifndef SATURATION_PASSIVE_CLAUSE_CONTAINER_HPP
#define SATURATION_PASSIVE_CLAUSE_CONTAINER_HPP

#include <cstdint>

#include "Saturation/ClauseContainer.hpp"

namespace Saturation {

// The clauses that wait to be selected as given clauses. popSelected hands
// out the next one (announced by selectedEvent); updateLimits turns an
// estimate of how many more clauses can still be selected into new limits
// (the default sets none). removeFromQueues and insertIntoQueues take a
// clause out of the selection order and put it back, firing nothing and
// leaving the size alone: Kernel::Clause::setProp uses them, through the
// registered instance, when a clause's weight changes while it is queued.
//
// At most one container is registered at a time (the existing saturation
// algorithm's); none while no algorithm exists.
class PassiveClauseContainer : public RandomAccessClauseContainer {
public:
  ~PassiveClauseContainer() override;

  virtual bool isEmpty() const = 0;
  virtual Kernel::Clause* popSelected() = 0;
  virtual Kernel::ClauseIterator iterator() = 0;
  virtual void updateLimits(int64_t estimatedReachable);
  virtual void removeFromQueues(Kernel::Clause* c) = 0;
  virtual void insertIntoQueues(Kernel::Clause* c) = 0;

  // The container whose queues Kernel::Clause::setProp keeps in order; null
  // when none is registered.
  static PassiveClauseContainer* registeredInstance;
  static void registerInstance(PassiveClauseContainer* container) { registeredInstance = container; }
  static void unregisterInstance() { registeredInstance = nullptr; }
};

} // namespace Saturation

#endif
