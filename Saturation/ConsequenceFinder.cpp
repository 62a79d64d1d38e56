/*
 * Lists clauses by the claim predicates in them and uses the lists to clear out clauses once a
 * claim is derived. After init, the simplification container's events keep the lists up to date
 * through updateLists. onNewPropositionalClause filters and prints derived clauses, and marks and
 * queues the predicate of a new consequence. From then on isRedundant reports clauses with that
 * predicate, and the next onAllProcessed empties the queue and removes the listed passive clauses.
 */
#include "Saturation/ConsequenceFinder.hpp"

#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace Saturation {

using Kernel::Clause;
using Kernel::Literal;

namespace {

bool isClaim(unsigned predicate) { return Lib::globalContext.signature->getPredicate(predicate)->claim(); }

void printLine(const char* prefix, const std::string& text) {
  Lib::globalContext.lockOutput();
  Lib::globalContext.outputStream() << prefix << text << std::endl;
  Lib::globalContext.unlockOutput();
}

} // namespace

ConsequenceFinder::ConsequenceFinder()
    : _salg(nullptr), _newConsequences(8), _clausesByPredicate(31), _foundPredicates(31) {}

ConsequenceFinder::~ConsequenceFinder() {
  _insertSubscription.unsubscribe();
  _removeSubscription.unsubscribe();
  for (size_t p = 0; p < _clausesByPredicate.capacity(); p++) {
    delete _clausesByPredicate[p];
  }
}

void ConsequenceFinder::init(SaturationAlgorithm* salg) {
  _salg = salg;
  _insertSubscription.unsubscribe();
  _removeSubscription.unsubscribe();
  ClauseContainer* container = salg->getSimplificationClauseContainer();
  _insertSubscription = container->addedEvent.subscribe(this, &ConsequenceFinder::onClauseInserted);
  _removeSubscription = container->removedEvent.subscribe(this, &ConsequenceFinder::onClauseRemoved);
}

// True for a claim not yet found. Once a predicate is marked found, updateLists leaves its list
// alone, which onAllProcessed relies on.
bool ConsequenceFinder::indexed(unsigned predicate) { return isClaim(predicate) && !_foundPredicates[predicate]; }

void ConsequenceFinder::onClauseInserted(Clause* cl) { updateLists(cl, true); }

void ConsequenceFinder::onClauseRemoved(Clause* cl) { updateLists(cl, false); }

void ConsequenceFinder::updateLists(Clause* cl, bool insert) {
  Lib::TimeCounters counter(Lib::TimeCounters::CONSEQUENCE_FINDING);
  for (unsigned i = 0; i < cl->length(); i++) {
    unsigned p = (*cl)[i]->functor();
    if (!indexed(p)) {
      continue;
    }
    ClauseList*& list = _clausesByPredicate[p];
    if (insert) {
      if (!list) {
        list = new ClauseList();
      }
      // Inserting once per literal matches removing once per literal: a clause with two literals
      // of p enters the list of p twice and leaves it twice.
      list->insert(cl);
    } else if (list) {
      // A clause that is not listed is ignored.
      list->remove(cl);
    }
  }
}

void ConsequenceFinder::onNewPropositionalClause(Clause* cl) {
  Lib::TimeCounters counter(Lib::TimeCounters::CONSEQUENCE_FINDING);
  Clause* reduced = _duplicateLiteralRemoval.simplify(cl);
  if (reduced != cl) {
    reduced->destroyIfUnused();
    return;
  }
  if (!cl->noSplits() || !Kernel::BDDManager::instance()->isFalse(cl->prop())) {
    return;
  }
  if (!_tautologyDeletion.simplify(cl)) {
    return;
  }
  Literal* positive = nullptr;
  bool severalPositive = false;
  for (unsigned i = 0; i < cl->length(); i++) {
    Literal* l = (*cl)[i];
    if (!isClaim(l->functor())) {
      return;
    }
    if (l->polarity()) {
      // This must be evaluated before positive is updated, or the first positive literal would
      // count as a second one. For claims a and b, "not a or b" ends with b and false, so b is the
      // consequence; "a or b" ends with true and yields none.
      severalPositive = severalPositive || positive;
      positive = positive ? positive : l;
    }
  }
  printLine("Pure cf clause: ", cl->toString());
  if (!positive || severalPositive) {
    return;
  }
  unsigned p = positive->functor();
  if (_foundPredicates[p]) {
    return;
  }
  // Setting the flag here makes the test above stop later derivations, so a predicate is queued
  // and printed once.
  _foundPredicates[p] = true;
  _newConsequences.push(p);
  printLine("Consequence found: ", Lib::globalContext.signature->predicateName(p));
}

bool ConsequenceFinder::isRedundant(Clause* cl) {
  Lib::TimeCounters counter(Lib::TimeCounters::CONSEQUENCE_FINDING);
  for (unsigned i = 0; i < cl->length(); i++) {
    unsigned p = (*cl)[i]->functor();
    if (isClaim(p) && _foundPredicates[p]) {
      return true;
    }
  }
  return false;
}

void ConsequenceFinder::onAllProcessed() {
  Lib::TimeCounters counter(Lib::TimeCounters::CONSEQUENCE_FINDING);
  while (_newConsequences.isNonEmpty()) {
    unsigned p = _newConsequences.pop();
    ClauseList* list = _clausesByPredicate[p];
    if (!list) {
      continue;
    }
    _clausesByPredicate[p] = nullptr;
    // Entries of one clause are neighbours (the list is ordered by
    // address); the clause is handled at its first.
    Clause* previous = nullptr;
    ClauseList::RefIterator entries(*list);
    while (entries.hasNext()) {
      Clause* c = entries.next();
      // Comparing the address first means a repeated entry is skipped without reading the clause
      // again after its removal. The removal may call back into updateLists, but p is already
      // found, so the list being walked does not change.
      if (c != previous && c->store() == Clause::PASSIVE) {
        _salg->removeActiveOrPassiveClause(c);
      }
      previous = c;
    }
    delete list;
  }
}

} // namespace Saturation
