#include "Inferences/BDDMarkingSubsumption.hpp"

#include <cmath>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::Clause;

namespace {

struct NoValue {};
typedef Lib::DHMap<Clause*, NoValue> ClauseSet;

constexpr size_t INITIAL_REMOVAL_CAPACITY = 64;

bool marked(const Clause* c) { return c->prop() && c->prop()->isMarked(); }

// Counts one more call for a container of `size` clauses; true, with the
// count restarted, when the call count exceeds the square root of the size.
bool turnHasCome(unsigned& callCounter, unsigned size) {
  callCounter++;
  if (static_cast<double>(callCounter) <= std::sqrt(static_cast<double>(static_cast<float>(size)))) {
    return false;
  }
  callCounter = 0;
  return true;
}

// Pushes every marked clause of the iterator onto toRemove, each once; with
// passiveOnly, clauses in a store other than PASSIVE are passed over.
void collectMarked(Kernel::ClauseIterator clauses, bool passiveOnly, ClauseSet& seen, Lib::Stack<Clause*>& toRemove) {
  Lib::TimeCounters counter(Lib::TimeCounters::BDD_MARKING_SUBSUMPTION);
  seen.reset();
  while (clauses.hasNext()) {
    Clause* c = clauses.next();
    if (passiveOnly && c->store() != Clause::PASSIVE) {
      continue;
    }
    if (seen.insert(c, NoValue()) && marked(c)) {
      toRemove.push(c);
    }
  }
}

} // namespace

void BDDMarkingSubsumption::markClause(Clause* c) {
  BDDNode* prop = c->prop();
  if (c->length() == 0 && prop && !BDDManager::instance()->isFalse(prop)) {
    prop->setMark();
  }
}

bool BDDMarkingSubsumption::isMarked(Clause* c) {
  if (!marked(c)) {
    return false;
  }
  Lib::globalContext.statistics->subsumedByMarking++;
  return true;
}

void BDDMarkingSubsumption::runPass() {
  static unsigned activeCallCounter = 0;
  static unsigned passiveCallCounter = 0;
  static ClauseSet checkedClauses;
  static Lib::Stack<Clause*> toRemove(INITIAL_REMOVAL_CAPACITY);

  if (turnHasCome(activeCallCounter, _salg->activeClauseCount())) {
    collectMarked(_salg->activeClauses(), false, checkedClauses, toRemove);
  }
  if (turnHasCome(passiveCallCounter, _salg->passiveClauseCount())) {
    collectMarked(_salg->passiveClauses(), true, checkedClauses, toRemove);
  }
  if (toRemove.isEmpty()) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::BDD_MARKING_SUBSUMPTION);
  BDDNode* trueNode = BDDManager::instance()->trueNode();
  while (toRemove.isNonEmpty()) {
    Clause* c = toRemove.pop();
    // Leaving its container may free a clause that nothing else holds; the
    // reference keeps it until it has its true node.
    c->incRefCnt();
    _salg->removeActiveOrPassiveClause(c);
    c->setProp(trueNode);
    c->decRefCnt();
    Lib::globalContext.statistics->subsumedByMarking++;
  }
}

} // namespace Inferences
