/*
 * Replaces a split clause by its components, with BDD variables tying them together.
 * buildComponents looks up or creates the component clauses, picks one to be reserved, names the
 * others that lack a name, and collects the names into the reserved clause's propositional part.
 * Clauses enter the search only after the split is recorded, or after that part turned out to be
 * true. The variant index and the name maps live on between calls, so later splits reuse earlier
 * components and names.
 */
#include "Saturation/SWBSplitterWithBDDs.hpp"

#include <ostream>
#include <utility>

#include "Indexing/TermSharing.hpp"
#include "Indexing/VariantClauseMerger.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::InferenceStore;
using Kernel::Literal;

BDDNode* SWBSplitterWithBDDs::nameBddLiteral(int name) {
  return BDDManager::instance()->atomic(name > 0 ? name : -name, name > 0);
}

bool SWBSplitterWithBDDs::mergeIntoVariant(Clause* cl) { return _salg->getVariantMerger()->tryMergeWithVariant(cl); }

Clause* SWBSplitterWithBDDs::getComponent(Clause* cl, Literal** literals, unsigned count, int& name, bool& isNew) {
  Indexing::VariantClauseMerger* merger = _salg->getVariantMerger();
  Clause* known = merger->findVariant(literals, count);
  if (known) {
    isNew = false;
    name = 0;
    _componentNames.find(known, name);
    return known;
  }
  isNew = true;
  name = 0;
  Clause* k = new (count) Clause(count, cl->inputType(), new Kernel::Inference(Kernel::Inference::TAUTOLOGY_INTRODUCTION));
  for (unsigned i = 0; i < count; i++) {
    (*k)[i] = literals[i];
  }
  k->setAge(cl->age());
  // A clause whose part is true claims nothing, so it can be introduced without premises; it gains
  // content when a name literal or the reserved part is conjoined.
  k->initProp(BDDManager::instance()->trueNode());
  InferenceStore::instance()->recordInference(k);
  // Indexed at once, so that a second variant within the same clause, as in q(X) | q(Y), finds
  // this one.
  merger->addComponent(k);
  return k;
}

int SWBSplitterWithBDDs::nameComponent(Clause* component) {
  BDDManager* bdd = BDDManager::instance();
  // The placeholder 0 both detects a component named before and creates the entry that findPtr
  // fills below.
  if (!_componentNames.insert(component, 0)) {
    return 0;
  }
  int name;
  bool fresh = true;
  if (component->length() == 1 && (*component)[0]->ground()) {
    Literal* l = (*component)[0];
    Literal* opposite = Lib::globalContext.sharing->tryGetOpposite(l);
    int oppositeName;
    if (opposite && _groundLiteralNames.find(opposite, oppositeName)) {
      // If p(a) has name 7, its clause carries variable 7 negated; ~p(a) then gets name -7 and
      // carries variable 7 positive.
      name = -oppositeName;
      _groundLiteralNames.remove(opposite);
      fresh = false;
    } else {
      int v = static_cast<int>(bdd->freshVariable());
      Lib::globalContext.statistics->splitNames++;
      name = l->polarity() ? v : -v;
      _groundLiteralNames.insert(l, name);
    }
  } else {
    name = static_cast<int>(bdd->freshVariable());
    Lib::globalContext.statistics->splitNames++;
  }
  *_componentNames.findPtr(component) = name;

  BDDNode* b = nameBddLiteral(-name);
  InferenceStore::instance()->recordIntroduction(component, b, Kernel::Inference::SPLITTING_COMPONENT_INTRODUCTION);
  // A retired component merges into the part it had: it comes back only
  // when that part grows.
  BDDNode* p = _salg->getVariantMerger()->strongestPart(component);
  BDDNode* q = bdd->conjunction(p, b);
  // No merge is recorded when q equals b, since the introduction just recorded already justifies
  // that part.
  if (q != p && q != b) {
    InferenceStore::instance()->recordMerge(component, p, b, q);
  }
  if (q != p) {
    component->setProp(q);
  }

  if (fresh && Lib::globalContext.options->showDefinitions()) {
    Lib::globalContext.lockOutput();
    Lib::globalContext.outputStream() << "Definition: " << (name < 0 ? "~" : "")
                                      << bdd->variableName(static_cast<unsigned>(name < 0 ? -name : name)) << " <=> ("
                                      << component->literalsToString() << ")" << std::endl;
    Lib::globalContext.unlockOutput();
  }
  return name;
}

void SWBSplitterWithBDDs::buildComponents(Clause* cl, CompRec* components, unsigned count, bool firstIsPinned) {
  static Lib::Stack<Clause*> unnamed(8);
  static Lib::Stack<std::pair<int, Clause*>> named(8);
  static Lib::Stack<Clause*> namedHere(8);
  static Lib::Stack<InferenceStore::UnitSpec> premises(8);
  BDDManager* bdd = BDDManager::instance();

  unnamed.reset();
  named.reset();
  namedHere.reset();
  Clause* reserved = nullptr;
  for (unsigned i = 0; i < count; i++) {
    int name;
    bool isNew;
    Clause* k = getComponent(cl, components[i].literals, components[i].length, name, isNew);
    unsigned after = count - 1 - i;
    if (i == 0 && firstIsPinned) {
      // The pinned component becomes the reserved one, so this split puts no name in its place.
      reserved = k;
    } else if (!reserved && (isNew || (after == 0 && unnamed.isEmpty()))) {
      // Taken when the component is new, or when it is the last and all before it already have
      // names, since some component has to carry cl's part.
      reserved = k;
    } else if (name != 0) {
      named.push(std::make_pair(name, k));
    } else {
      unnamed.push(k);
    }
  }
  if (!reserved) {
    reserved = unnamed.pop();
  }
  for (size_t pos = unnamed.size(); pos-- > 0;) {
    Clause* k = unnamed[pos];
    // The same clause occurs twice when two components are variants; the reserved one must not be
    // named here.
    if (k == reserved) {
      continue;
    }
    int d = nameComponent(k);
    if (d != 0) {
      named.push(std::make_pair(d, k));
      namedHere.push(k);
    }
  }

  auto* record = new InferenceStore::SplittingRecord(InferenceStore::instance()->getUnitSpec(cl));
  premises.reset();
  premises.push(record->premise);
  BDDNode* g = cl->prop();
  while (named.isNonEmpty()) {
    std::pair<int, Clause*> entry = named.pop();
    // With cl's part P and the names 4 and -6, g ends as P | 4 | ~6, while the two components hold
    // ~4 and 6.
    g = bdd->disjunction(g, nameBddLiteral(entry.first));
    if (bdd->isTrue(g)) {
      // The record has not gone to the inference store, so it is deleted here.
      delete record;
      // The components named above are named in the variant index: they
      // must enter the search, or a later split that meets one would add
      // only its name.
      for (Clause* k : namedHere) {
        _salg->addNewClause(k);
        _salg->onParenthood(k, cl);
      }
      _salg->onClauseReduction(cl, nullptr, nullptr);
      return;
    }
    premises.push(InferenceStore::UnitSpec(entry.second, nameBddLiteral(-entry.first)));
    record->components.push(entry);
  }
  record->result = InferenceStore::UnitSpec(reserved, g);
  InferenceStore::instance()->recordSplitting(record, static_cast<unsigned>(premises.size()), premises.begin());

  BDDNode* p = _salg->getVariantMerger()->strongestPart(reserved);
  BDDNode* merged = bdd->conjunction(p, g);
  // Equal nodes mean that p already implies g, as with p = 4 and g = 4 | 6; the reserved clause
  // then gains nothing and is not added again.
  if (merged != p) {
    if (merged != g) {
      InferenceStore::instance()->recordMerge(reserved, p, g, merged);
    }
    reserved->setProp(merged);
    _salg->addNewClause(reserved);
    _salg->onParenthood(reserved, cl);
  }
  while (unnamed.isNonEmpty()) {
    Clause* k = unnamed.pop();
    _salg->addNewClause(k);
    _salg->onParenthood(k, cl);
  }
  _salg->onClauseReduction(cl, nullptr, nullptr);
}

} // namespace Saturation
