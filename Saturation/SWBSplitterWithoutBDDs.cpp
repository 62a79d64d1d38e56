/*
 * Splits with fresh predicates as names, so that the links between components are ordinary
 * literals. Components after the first become clauses of their own with a name literal, and the
 * first keeps its literals and receives the opposite name literals in the clause that replaces cl.
 * Ground unit components are remembered by literal and reused in later splits, a complement taking
 * the negated name; other components get a new clause each time.
 */
#include "Saturation/SWBSplitterWithoutBDDs.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

using Kernel::Clause;
using Kernel::InferenceStore;
using Kernel::Literal;

int SWBSplitterWithoutBDDs::newSplitName() {
  unsigned predicate = Lib::globalContext.signature->addFreshPredicate(0);
  Lib::globalContext.signature->getPredicate(predicate)->markSplitName();
  Lib::globalContext.statistics->splitNames++;
  return static_cast<int>(predicate);
}

Literal* SWBSplitterWithoutBDDs::nameLiteral(int name, bool forComponent) {
  unsigned predicate = static_cast<unsigned>(name > 0 ? name : -name);
  // Name 12 gives the component predicate 12 positive and the split side its negation; name -12
  // turns both around.
  return Literal::create(predicate, 0, forComponent == (name > 0), false, nullptr);
}

bool SWBSplitterWithoutBDDs::canSplit(Clause* cl) {
  return !Lib::globalContext.colorsUsed && SWBSplitter::canSplit(cl);
}

bool SWBSplitterWithoutBDDs::componentAllowed(Literal* l) {
  // When the grouping pass runs, a component of argumentless literals only, such as split names,
  // joins another instead of standing alone.
  return SWBSplitter::componentAllowed(l) && l->arity() != 0;
}

SWBSplitterWithoutBDDs::NamedComponent SWBSplitterWithoutBDDs::makeComponent(Clause* cl, Literal** literals,
                                                                             unsigned count, int name) {
  if (name == 0) {
    name = newSplitName();
  }
  Literal* nameLit = nameLiteral(name, true);
  Clause* k = new (count + 1) Clause(count + 1, cl->inputType(),
                                     new Kernel::Inference(Kernel::Inference::SPLITTING_COMPONENT_INTRODUCTION));
  for (unsigned i = 0; i < count; i++) {
    (*k)[i] = literals[i];
  }
  (*k)[count] = nameLit;
  k->setAge(cl->age());
  // False is the neutral value here: the name is an ordinary literal, so the clause holds without
  // a propositional alternative.
  k->initProp(Kernel::BDDManager::instance()->falseNode());
  InferenceStore::instance()->recordInference(k);
  InferenceStore::instance()->recordIntroducedSymbol(k, k->prop(), nameLit);
  _salg->addNewClause(k);
  _salg->onParenthood(k, cl);
  return NamedComponent(name, k);
}

SWBSplitterWithoutBDDs::NamedComponent SWBSplitterWithoutBDDs::getComponent(Clause* cl, Literal** literals,
                                                                            unsigned count) {
  if (count != 1 || !literals[0]->ground()) {
    return makeComponent(cl, literals, count, 0);
  }
  Literal* l = literals[0];
  NamedComponent found;
  if (_groundComponents.find(l, found)) {
    return found;
  }
  NamedComponent opposite;
  if (_groundComponents.find(Literal::complementary(l), opposite)) {
    // If p(a) has name 12, its clause is p(a) | n with n predicate 12; ~p(a) becomes ~p(a) | ~n,
    // and no new predicate is needed.
    found = makeComponent(cl, literals, 1, -opposite.first);
  } else {
    found = makeComponent(cl, literals, 1, 0);
  }
  // The map keeps the clause beyond its time in the search, so it holds a reference of its own.
  found.second->incRefCnt();
  _groundComponents.insert(l, found);
  return found;
}

void SWBSplitterWithoutBDDs::buildComponents(Clause* cl, CompRec* components, unsigned count, bool) {
  static Lib::Stack<int> names(8);
  static Lib::Stack<Clause*> premises(8);

  names.reset();
  premises.reset();
  for (unsigned i = 1; i < count; i++) {
    NamedComponent named = getComponent(cl, components[i].literals, components[i].length);
    names.push(named.first);
    premises.push(named.second);
  }
  // One name literal stands for each component after the first: lengths 2, 1 and 3 give 2 + 2 = 4
  // literals.
  unsigned length = components[0].length + (count - 1);
  Kernel::UnitList* premiseList = nullptr;
  // Premises cl, K(k-1), ..., K1: pushing to the front reverses.
  for (Clause* k : premises) {
    Kernel::UnitList::push(k, premiseList);
  }
  Kernel::UnitList::push(cl, premiseList);
  Clause* d = new (length) Clause(length, cl->inputType(), new Kernel::InferenceMany(Kernel::Inference::SPLITTING, premiseList));
  unsigned next = 0;
  for (unsigned i = 0; i < components[0].length; i++) {
    (*d)[next++] = components[0].literals[i];
  }
  // Popping puts the names in the order of the premises, last component first.
  while (names.isNonEmpty()) {
    (*d)[next++] = nameLiteral(names.pop(), false);
  }
  d->setAge(cl->age());
  d->initProp(cl->prop());
  // A ground component may be one made by an earlier split and simplified
  // away since: the step rests on its introduced version, which defines its
  // name.
  static Lib::Stack<InferenceStore::UnitSpec> versions(8);
  versions.reset();
  versions.push(InferenceStore::instance()->getUnitSpec(cl));
  for (size_t i = premises.size(); i-- > 0;) {
    versions.push(InferenceStore::UnitSpec(premises[i], Kernel::BDDManager::instance()->falseNode()));
  }
  InferenceStore::instance()->recordInference(d, static_cast<unsigned>(versions.size()), versions.begin());
  _salg->addNewClause(d);
  _salg->onClauseReduction(cl, d, nullptr);
}

} // namespace Saturation
