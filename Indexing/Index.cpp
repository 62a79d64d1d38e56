#include "Indexing/Index.hpp"

#include "Saturation/ClauseContainer.hpp"

namespace Indexing {

// Cancels the subscriptions (added first); the handles themselves are
// released afterwards by the member destructors, removed first.
Index::~Index() {
  _addedSubscription.unsubscribe();
  _removedSubscription.unsubscribe();
}

void Index::attachContainer(Saturation::ClauseContainer* container) {
  _addedSubscription = container->addedEvent.subscribe(this, &Index::onAddedToContainer);
  _removedSubscription = container->removedEvent.subscribe(this, &Index::onRemovedFromContainer);
}

void Index::handleClause(Kernel::Clause*, bool) {}

} // namespace Indexing
