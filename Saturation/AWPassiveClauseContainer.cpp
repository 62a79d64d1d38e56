#include "Saturation/AWPassiveClauseContainer.hpp"

#include <climits>
#include <cmath>
#include <cstdint>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"

namespace Saturation {

using Kernel::Clause;
using Kernel::ClauseQueue;
using Lib::Comparison;

int AWPassiveClauseContainer::nongoalWeightNumerator = 100;
int AWPassiveClauseContainer::nongoalWeightDenominator = 100;

namespace {

unsigned orderingWeight(Clause* c, const Shell::Options& options) {
  unsigned w = c->weight();
  if (options.nonliteralsInClauseWeight()) {
    w += c->propDepth() + c->splitCount();
  }
  if (options.increasedNumeralWeight()) {
    w = 2 * w + c->numeralWeightExtra();
  }
  return w;
}

// The tie-breaks shared by both queues after their first two criteria:
// the higher input type first, then the lower unit number.
bool laterTieBreak(Clause* c1, Clause* c2) {
  if (c1->inputType() != c2->inputType()) {
    return c1->inputType() > c2->inputType();
  }
  return c1->number() < c2->number();
}

// The balance after a selection that moves it by delta (a ratio, so less
// than 2^31 in magnitude), held within +-2^62. While the ratios pull the
// balance back towards 0 it stays within the largest ratio; only a negative
// ratio on the side it selects from drives it further, and then each
// selection drives it further the same way, so holding it at the bound
// keeps its sign and every later choice.
int64_t moveBalance(int64_t balance, int64_t delta) {
  constexpr int64_t bound = INT64_C(1) << 62;
  int64_t moved = balance + delta;
  return moved > bound ? bound : (moved < -bound ? -bound : moved);
}

// The key words of the age and of the tie-breaks: an age as its place among
// all ints; the higher input type, then the lower unit number first.
uint64_t ageWord(int age) { return static_cast<uint64_t>(static_cast<int64_t>(age)) ^ (UINT64_C(1) << 63); }
uint64_t tieWord(Clause* c) {
  uint64_t type = UINT32_MAX - static_cast<uint32_t>(c->inputType());
  return type << 32 | c->number();
}

// A key of the weight queue in the order of the age queue's keys, and back.
ClauseQueue::Key swapped(const ClauseQueue::Key& key) { return ClauseQueue::Key{{key.words[1], key.words[0], key.words[2]}}; }

} // namespace

uint64_t AWPassiveClauseContainer::weightKey(Clause* c) {
  uint64_t w = orderingWeight(c, *Lib::globalContext.options);
  bool axiom = c->inputType() == Clause::AXIOM;
  return w * static_cast<uint64_t>(axiom ? nongoalWeightNumerator : nongoalWeightDenominator);
}

Comparison AWPassiveClauseContainer::compareWeight(Clause* c1, Clause* c2) {
  const Shell::Options& options = *Lib::globalContext.options;
  unsigned w1 = orderingWeight(c1, options);
  unsigned w2 = orderingWeight(c2, options);
  bool axiom1 = c1->inputType() == Clause::AXIOM;
  bool axiom2 = c2->inputType() == Clause::AXIOM;
  uint64_t scaled1 = w1;
  uint64_t scaled2 = w2;
  if (axiom1 != axiom2) {
    // Both factors lie in 0 .. 2^31 - 1, so the products stay below 2^63
    // and never wrap: the queues' order needs every clause compared by the
    // same key whatever it is compared with. A numerator of 0 puts the
    // axioms, by their own weights, before every other clause; queued
    // clauses have a literal, so no other clause weighs 0.
    uint64_t numerator = static_cast<uint64_t>(nongoalWeightNumerator);
    uint64_t denominator = static_cast<uint64_t>(nongoalWeightDenominator);
    scaled1 *= axiom1 ? numerator : denominator;
    scaled2 *= axiom2 ? numerator : denominator;
  }
  return scaled1 < scaled2 ? Lib::LESS : scaled1 == scaled2 ? Lib::EQUAL : Lib::GREATER;
}

bool AgeQueue::lessThan(Clause* c1, Clause* c2) {
  if (c1->age() != c2->age()) {
    return c1->age() < c2->age();
  }
  Comparison weights = AWPassiveClauseContainer::compareWeight(c1, c2);
  if (weights != Lib::EQUAL) {
    return weights == Lib::LESS;
  }
  return laterTieBreak(c1, c2);
}

ClauseQueue::Key AgeQueue::keyOf(Clause* c) {
  return Key{{ageWord(c->age()), AWPassiveClauseContainer::weightKey(c), tieWord(c)}};
}

ClauseQueue::Key WeightQueue::keyOf(Clause* c) {
  return Key{{AWPassiveClauseContainer::weightKey(c), ageWord(c->age()), tieWord(c)}};
}

bool WeightQueue::lessThan(Clause* c1, Clause* c2) {
  Comparison weights = AWPassiveClauseContainer::compareWeight(c1, c2);
  if (weights != Lib::EQUAL) {
    return weights == Lib::LESS;
  }
  if (c1->age() != c2->age()) {
    return c1->age() < c2->age();
  }
  return laterTieBreak(c1, c2);
}

AWPassiveClauseContainer::AWPassiveClauseContainer()
    : _ageRatio(1), _weightRatio(1), _balance(0), _clauseCount(0) {
  nongoalWeightDenominator = 100;
  // Stored, so that the product is rounded to single precision also where
  // the floating-point unit computes wider. The option takes any positive
  // float up to infinity; beyond the int range the factor stays at its
  // largest value.
  volatile float scaled = 100.0f * Lib::globalContext.options->nongoalWeightCoefficient();
  nongoalWeightNumerator = Lib::Int::truncateToIntRange(scaled);
  _ageQueue.setKeyed(weightsHaveKey());
  _weightQueue.setKeyed(weightsHaveKey());
}

AWPassiveClauseContainer::~AWPassiveClauseContainer() {
  Kernel::ClauseQueue::Iterator it(ageQueueInUse() ? static_cast<Kernel::ClauseQueue&>(_ageQueue) : _weightQueue);
  while (it.hasNext()) {
    Clause* c = it.next();
    if (c->store() == Clause::PASSIVE) {
      c->setStore(Clause::NONE);
    } else if (c->store() == Clause::REACTIVATED) {
      c->setStore(Clause::ACTIVE);
    }
  }
}

void AWPassiveClauseContainer::insertIntoQueues(Clause* c) {
  if (ageQueueInUse()) {
    _ageQueue.insert(c);
  }
  if (weightQueueInUse()) {
    _weightQueue.insert(c);
  }
}

void AWPassiveClauseContainer::removeFromQueues(Clause* c) {
  if (ageQueueInUse()) {
    _ageQueue.remove(c);
  }
  if (weightQueueInUse()) {
    _weightQueue.remove(c);
  }
}

void AWPassiveClauseContainer::addClause(Clause* c) {
  insertIntoQueues(c);
  _clauseCount++;
  if (c->store() != Clause::REACTIVATED) {
    addedEvent.fire(c);
  }
}

void AWPassiveClauseContainer::remove(Clause* c) {
  removeFromQueues(c);
  _clauseCount--;
  removedEvent.fire(c);
}

Clause* AWPassiveClauseContainer::popSelected() {
  _clauseCount--;
  bool byWeight;
  if (_ageRatio == 0) {
    byWeight = true;
  } else if (_weightRatio == 0) {
    byWeight = false;
  } else if (_balance != 0) {
    byWeight = _balance > 0;
  } else {
    byWeight = _ageRatio <= _weightRatio;
  }
  Clause* c;
  if (byWeight) {
    _balance = moveBalance(_balance, -static_cast<int64_t>(_ageRatio));
    c = _weightQueue.popFirst();
    _ageQueue.remove(c);
  } else {
    _balance = moveBalance(_balance, _weightRatio);
    c = _ageQueue.popFirst();
    _weightQueue.remove(c);
  }
  selectedEvent.fire(c);
  return c;
}

Kernel::ClauseIterator AWPassiveClauseContainer::iterator() {
  return Kernel::ClauseIterator(
      new Lib::ProxyIterator<Clause*, Kernel::ClauseQueue::Iterator>(Kernel::ClauseQueue::Iterator(walkedQueue())));
}

namespace {

// A clause reached by a limit walk, and whether it was its queue's last.
struct Reached {
  Clause* clause = nullptr;
  bool last = false;

  void advance(Kernel::ClauseQueue::Iterator& it) {
    clause = it.next();
    last = !it.hasNext();
  }
};

// Moves through the queue n clauses from its start (stopping at its last).
Reached walk(Kernel::ClauseQueue& queue, int64_t n) {
  Reached reached;
  Kernel::ClauseQueue::Iterator it(queue);
  for (int64_t i = 0; i < n && it.hasNext(); i++) {
    reached.advance(it);
  }
  return reached;
}

} // namespace

void AWPassiveClauseContainer::updateLimits(int64_t estimatedReachable) {
  const int64_t n = estimatedReachable;
  if (static_cast<int64_t>(_clauseCount) < n) {
    algorithm()->getLimits()->setLimits(-1, -1);
    return;
  }
  if (isEmpty()) {
    return;
  }

  Reached acl;
  Reached wcl;
  if (!ageQueueInUse() || (Lib::globalContext.options->lrsWeightLimitOnly() && _weightRatio != 0)) {
    wcl = walk(_weightQueue, n);
  } else if (!weightQueueInUse()) {
    acl = walk(_ageQueue, n);
  } else if (n > 0) {
    // Replays n selections of popSelected: a clause met by both cursors
    // counts once, for the cursor that met it first. With keyed queues the
    // nodes' keys tell which one that was, and the walk reads no clause.
    bool keyed = _ageQueue.keyed() && _weightQueue.keyed();
    int64_t remaining = n;
    int64_t b = _ageRatio <= _weightRatio ? 1 : 0;
    Kernel::ClauseQueue::Iterator ageIt(_ageQueue);
    Kernel::ClauseQueue::Iterator weightIt(_weightQueue);
    while (remaining > 0) {
      bool weightSide = b > 0 ? weightIt.hasNext() : !ageIt.hasNext();
      if (weightSide ? !weightIt.hasNext() : !ageIt.hasNext()) {
        break;
      }
      if (weightSide) {
        wcl.advance(weightIt);
        if (!acl.clause ||
            (keyed ? ageIt.key() < swapped(weightIt.key()) : _ageQueue.lessThan(acl.clause, wcl.clause))) {
          remaining--;
          b = moveBalance(b, -static_cast<int64_t>(_ageRatio));
        }
      } else {
        acl.advance(ageIt);
        if (!wcl.clause ||
            (keyed ? weightIt.key() < swapped(ageIt.key()) : _weightQueue.lessThan(wcl.clause, acl.clause))) {
          remaining--;
          b = moveBalance(b, _weightRatio);
        }
      }
    }
  }

  int maxAge = acl.clause && ageQueueInUse() ? -1 : 0;
  if (acl.clause && !acl.last) {
    maxAge = acl.clause->age();
  }
  int maxWeight = wcl.clause && weightQueueInUse() ? -1 : 0;
  if (wcl.clause && !wcl.last) {
    // A large non-goal coefficient can make the effective weight exceed
    // every int (up to infinity). No int limit then keeps the clause
    // reached while dropping heavier ones, so there is no weight limit.
    double ceiling = std::ceil(static_cast<double>(wcl.clause->effectiveWeight()));
    maxWeight = ceiling <= static_cast<double>(INT_MAX) ? static_cast<int>(ceiling) : -1;
  }
  algorithm()->getLimits()->setLimits(maxAge, maxWeight);
}

void AWPassiveClauseContainer::onLimitsUpdated(LimitsChangeType change) {
  static Lib::Stack<Clause*> dropped(256);

  if (change == LIMITS_LOOSENED) {
    return;
  }
  int maxAge = algorithm()->getLimits()->maxAge();
  int maxWeight = algorithm()->getLimits()->maxWeight();
  if ((maxAge == -1 && ageQueueInUse()) || (maxWeight == -1 && weightQueueInUse())) {
    return;
  }

  // Clauses older than the age limit stay whatever they weigh; a keyed
  // queue tells their age without reading them.
  ClauseQueue& queue = walkedQueue();
  bool keyed = queue.keyed();
  unsigned ageIndex = weightQueueInUse() ? 1 : 0;
  uint64_t limitWord = ageWord(maxAge);
  Kernel::ClauseQueue::Iterator it(queue);
  while (it.hasNext()) {
    Clause* cl = it.next();
    if (keyed && it.key().words[ageIndex] < limitWord) {
      continue;
    }
    bool drop = false;
    if (cl->age() > maxAge) {
      drop = cl->effectiveWeight() > static_cast<float>(maxWeight);
    } else if (cl->age() == maxAge) {
      int heaviest = 0;
      for (unsigned i = 0; i < cl->length(); i++) {
        int w = static_cast<int>((*cl)[i]->weight());
        if (w > heaviest) {
          heaviest = w;
        }
      }
      drop = static_cast<int>(cl->weight()) - heaviest >= maxWeight;
    }
    if (drop) {
      dropped.push(cl);
    }
  }
  removeDropped(dropped);
}

} // namespace Saturation
