/*
 * Moves clauses through the containers of the saturation loop and announces the steps by events.
 * An unprocessed clause is pushed and announced, then later popped and announced as selected; an
 * active one changes only a counter. A random access container hears of limit changes from the
 * algorithm given to attach. On a change other than a loosening, the active container walks the
 * generating literal index, collects the clauses over the limits and passes them to removeDropped.
 */
#include "Saturation/ClauseContainer.hpp"

#include "Indexing/IndexManager.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

using Kernel::Clause;

// The events' own destructors remove their handlers, the later member
// (selectedEvent) first.
ClauseContainer::~ClauseContainer() {}

void ClauseContainer::addClause(Clause* c) { addedEvent.fire(c); }

void ClauseContainer::addClauses(Kernel::ClauseIterator clauses) {
  while (clauses.hasNext()) {
    addClause(clauses.next());
  }
}

// ------------------------------------------------------------ random access

RandomAccessClauseContainer::~RandomAccessClauseContainer() { _limitsSubscription.unsubscribe(); }

void RandomAccessClauseContainer::attach(SaturationAlgorithm* algorithm) {
  _algorithm = algorithm;
  _limitsSubscription = algorithm->getLimits()->changedEvent.subscribe(
      static_cast<RandomAccessClauseContainer*>(this), &RandomAccessClauseContainer::limitsChanged);
}

void RandomAccessClauseContainer::detach() {
  // Unsubscribing comes first because the active container's onLimitsUpdated reads the algorithm,
  // so it must not be called once the pointer is null.
  _limitsSubscription.unsubscribe();
  _algorithm = nullptr;
}

void RandomAccessClauseContainer::removeClauses(Kernel::ClauseIterator clauses) {
  while (clauses.hasNext()) {
    remove(clauses.next());
  }
}

void RandomAccessClauseContainer::onLimitsUpdated(LimitsChangeType) {}

void RandomAccessClauseContainer::removeDropped(Lib::Stack<Clause*>& dropped) {
  while (dropped.isNonEmpty()) {
    Clause* c = dropped.pop();
    if (c->store() != Clause::REACTIVATED) {
      Lib::globalContext.statistics->discardedNonRedundantClauses++;
    }
    remove(c);
  }
}

// -------------------------------------------------------------- unprocessed

UnprocessedClauseContainer::~UnprocessedClauseContainer() {
  while (_clauses.isNonEmpty()) {
    _clauses.pop()->setStore(Clause::NONE);
  }
}

void UnprocessedClauseContainer::addClause(Clause* c) {
  _clauses.push(c);
  addedEvent.fire(c);
}

Clause* UnprocessedClauseContainer::pop() {
  Clause* c = _clauses.pop();
  selectedEvent.fire(c);
  return c;
}

// ------------------------------------------------------------------- active

void ActiveClauseContainer::addClause(Clause* c) {
  _count++;
  addedEvent.fire(c);
}

void ActiveClauseContainer::remove(Clause* c) {
  // c must have been counted by addClause and not removed since: the count is unsigned, and
  // lowering it from 0 would wrap.
  _count--;
  removedEvent.fire(c);
}

void ActiveClauseContainer::onLimitsUpdated(LimitsChangeType change) {
  struct NoValue {};
  static Lib::DHMap<Clause*, NoValue> seen;
  static Lib::Stack<Clause*> dropped(64);

  if (change == LIMITS_LOOSENED) {
    return;
  }
  Indexing::LiteralIndexingStructure* index = algorithm()->getIndexManager()->generatingLiteralStructure();
  if (!index) {
    return;
  }
  int maxAge = algorithm()->getLimits()->maxAge();
  int maxWeight = algorithm()->getLimits()->maxWeight();
  if (maxAge == -1 || maxWeight == -1) {
    return;
  }

  seen.reset();
  Indexing::SLQueryResultIterator entries = index->getAll();
  while (entries.hasNext()) {
    Clause* cl = entries.next().clause;
    // A clause can come up in several index entries; seen lets it be condemned once, as a second
    // removal would lower the count twice.
    if (cl->age() < maxAge || !seen.insert(cl, NoValue())) {
      continue;
    }
    bool drop;
    if (cl->age() > maxAge) {
      drop = cl->effectiveWeight() > static_cast<float>(maxWeight);
    } else {
      unsigned heaviestSelected = 0;
      for (unsigned i = 0; i < cl->selected(); i++) {
        unsigned w = (*cl)[i]->weight();
        if (w > heaviestSelected) {
          heaviestSelected = w;
        }
      }
      // At exactly maxAge the test takes the weight left without the heaviest selected literal.
      // For weight 12 with selected literals of 5 and 3 this is 7: dropped at maxWeight 7, kept at
      // 8. The casts keep the arithmetic signed, to match maxWeight.
      drop = static_cast<int>(cl->weight()) - static_cast<int>(heaviestSelected) >= maxWeight;
    }
    if (drop) {
      dropped.push(cl);
    }
  }
  removeDropped(dropped);
}

} // namespace Saturation
