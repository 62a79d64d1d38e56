/*
 * Looks a clause up among the stored components and either stores it or folds its propositional
 * part into the variant found. tryMergeWithVariant takes the outcome from findOrInsert and passes
 * it on to the algorithm, so init must come first. _index answers the lookups, while
 * _retiredParts, fed by onRetired, supplies the part that strongestPart returns for a retired
 * clause.
 */
#include "Indexing/VariantClauseMerger.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Indexing {

using Kernel::BDDNode;
using Kernel::Clause;

VariantClauseMerger* VariantClauseMerger::registeredInstance = nullptr;

VariantClauseMerger::~VariantClauseMerger() {
  // A later init of another merger may have taken the registration, which must then stay.
  if (registeredInstance == this) {
    registeredInstance = nullptr;
  }
}

void VariantClauseMerger::init(Saturation::SaturationAlgorithm* salg) {
  _salg = salg;
  registeredInstance = this;
}

void VariantClauseMerger::addComponent(Clause* c) {
  Lib::globalContext.statistics->uniqueComponents++;
  c->incRefCnt();
  _retiredParts.insert(c, nullptr);
  Lib::TimeCounters counter(Lib::TimeCounters::SPLITTING_COMPONENT_INDEX_MAINTENANCE);
  _index.insert(c);
}

Clause* VariantClauseMerger::findVariant(Kernel::Literal** lits, unsigned n) {
  Lib::VirtualIterator<Clause*> variants = _index.retrieveVariants(lits, n);
  return variants.hasNext() ? variants.next() : nullptr;
}

Clause* VariantClauseMerger::findVariant(Clause* c) { return findVariant(c->literals(), c->length()); }

Clause* VariantClauseMerger::findOrInsert(Clause* c, int& code) {
  Clause* v = findVariant(c);
  if (!v) {
    addComponent(c);
    code = INSERTED;
    return c;
  }
  if (v == c) {
    code = ALREADY_STORED;
    return c;
  }
  // If v was retired with part P, its current part is true. Merging a c with part P against P
  // gives P again, so v stays retired, while merging against true would bring it back.
  BDDNode* oldProp = strongestPart(v);
  BDDNode* newProp = Kernel::BDDManager::instance()->conjunction(oldProp, c->prop());
  if (newProp == oldProp) {
    code = UNCHANGED;
    return v;
  }
  v->setProp(newProp);
  // oldProp is passed along because v already carries the new part here.
  Kernel::InferenceStore::instance()->recordMerge(v, oldProp, c, newProp);
  code = MERGED;
  return v;
}

BDDNode* VariantClauseMerger::strongestPart(Clause* c) {
  BDDNode* part = c->prop();
  if (!Kernel::BDDManager::instance()->isTrue(part)) {
    return part;
  }
  BDDNode* retired = nullptr;
  _retiredParts.find(c, retired);
  return retired ? retired : part;
}

void VariantClauseMerger::onRetired(Clause* c, BDDNode* old) {
  BDDNode** slot = _retiredParts.findPtr(c);
  if (slot) {
    *slot = old;
  }
}

bool VariantClauseMerger::tryMergeWithVariant(Clause* c) {
  int code;
  Clause* v = findOrInsert(c, code);
  if (v == c) {
    return false;
  }
  if (code == MERGED) {
    _salg->addNewClause(v);
  }
  _salg->onParenthood(v, c);
  // For a variant in another store, c is still dropped but no survivor is reported.
  if (code == UNCHANGED) {
    Clause::Store s = v->store();
    if (s == Clause::PASSIVE || s == Clause::ACTIVE || s == Clause::REACTIVATED ||
        s == Clause::SELECTED_REACTIVATED) {
      _salg->onNonRedundantClause(v);
    }
  }
  return true;
}

} // namespace Indexing
