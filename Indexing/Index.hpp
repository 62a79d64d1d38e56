#ifndef INDEXING_INDEX_HPP
#define INDEXING_INDEX_HPP

#include "Lib/BaseEvent.hpp"

namespace Kernel {
class Clause;
}

namespace Saturation {
class ClauseContainer;
}

namespace Indexing {

// The base of every clause index. An index follows one clause container:
// each clause entering it reaches handleClause(c, true), each clause
// leaving it handleClause(c, false), synchronously inside the container's
// event. Only the clauses announced after attachContainer are seen.
//
// An index is attached at most once, right after it is built, and stays
// attached until it is destroyed; destruction cancels both subscriptions.
class Index {
public:
  Index() {}
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;
  virtual ~Index();

  // Subscribes to the container's added and removed events, in this order.
  void attachContainer(Saturation::ClauseContainer* container);

  // The reaction to a clause entering (adding) or leaving the followed
  // container; the base does nothing.
  virtual void handleClause(Kernel::Clause* c, bool adding);

protected:
  void onAddedToContainer(Kernel::Clause* c) { handleClause(c, true); }
  void onRemovedFromContainer(Kernel::Clause* c) { handleClause(c, false); }

private:
  Lib::BaseEvent::Subscription _addedSubscription;
  Lib::BaseEvent::Subscription _removedSubscription;
};

} // namespace Indexing

#endif
