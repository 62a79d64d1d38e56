#include "Indexing/VariantClauseMerger.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Indexing {

using Kernel::Clause;

void VariantClauseMerger::addComponent(Clause* c) {
  Lib::globalContext.statistics->uniqueComponents++;
  c->incRefCnt();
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
  Kernel::BDDNode* oldProp = v->prop();
  Kernel::BDDNode* newProp = Kernel::BDDManager::instance()->conjunction(oldProp, c->prop());
  if (newProp == oldProp) {
    code = UNCHANGED;
    return v;
  }
  v->setProp(newProp);
  Kernel::InferenceStore::instance()->recordMerge(v, oldProp, c, newProp);
  code = MERGED;
  return v;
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
