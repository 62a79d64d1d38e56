/*
 * Splits a clause into parts that share no variables by assuming one part, the component, under a
 * new numbered level, and undoes that level once an empty clause depends on it. Clauses carry the
 * set of levels they depend on, and a level's record holds references to the clauses derived under
 * it and to those reduced with its help. Empty clauses that depend on a level wait for
 * onAllProcessed. Backtracking then concludes the rest of the split clause, removes what depended
 * on the undone levels and adds back what was reduced under them.
 */
#include "Saturation/BSplitter.hpp"

#include <algorithm>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SplitSet.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/IntDisjointSets.hpp"
#include "Lib/List.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::Literal;
using Kernel::SplitSet;

namespace {

Kernel::BDDManager* bdd() { return Kernel::BDDManager::instance(); }

Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

// A clause handled before the splitter saw it counts as depending on no
// level.
SplitSet* splitsOf(Clause* c) { return c->splits() ? c->splits() : SplitSet::getEmpty(); }

SplitSet* single(unsigned level) {
  uint32_t l = level;
  return SplitSet::getUnique(&l, 1);
}

} // namespace

// The record owns one reference to each of the two clauses; removeLevels releases both when it
// deletes the record.
BSplitter::SplitRecord::SplitRecord(Clause* base, Clause* component)
    : base(base), component(component), children(8), dependent(8), reduced(8) {
  base->incRefCnt();
  component->incRefCnt();
}

BSplitter::BSplitter()
    : _addGroundNegation(Lib::globalContext.options->splitAddGroundNegation()),
      _nextLevel(1),
      _splitRecords(31),
      _pendingEmptyClauses(8) {}

BSplitter::~BSplitter() {}

// Shared by addRefutationConclusion and removeLevels, which push, and backtrack, which empties it
// at its end. Each entry owns a reference to its clause.
Lib::Stack<BSplitter::GiveBack>& BSplitter::giveBackStack() {
  static Lib::Stack<GiveBack> stack(8);
  return stack;
}

// ------------------------------------------------------------- splitting

Clause* BSplitter::chooseComponent(Clause* cl) {
  static VariableMap firstMet;
  static Lib::Stack<Literal*> literals(8);

  const unsigned n = cl->length();
  if (n <= 1) {
    return nullptr;
  }
  // The map and the literal stack are static and reused by later calls, so both are reset before
  // use.
  firstMet.reset();
  Lib::IntDisjointSets sets(static_cast<int>(n));
  unsigned positive = 0;
  for (unsigned i = 0; i < n; i++) {
    Literal* l = (*cl)[i];
    positive += l->polarity() ? 1 : 0;
    joinSharedVariables(l, static_cast<int>(i), sets, firstMet);
  }
  sets.evalComponents();
  // With splitPositive on, both the component and what stays behind must hold a positive literal,
  // so a clause with at most one is left whole.
  const bool onlyPositive = splitPositive();
  if (sets.componentCount() == 1 || (onlyPositive && positive <= 1)) {
    return nullptr;
  }

  const Lib::Stack<int>& roots = sets.roots();
  bool found = false;
  for (size_t pos = roots.size(); pos-- > 0 && !found;) {
    literals.reset();
    unsigned s = 0;
    for (int m = roots[pos]; m != -1; m = sets.link(m)) {
      Literal* l = (*cl)[static_cast<unsigned>(m)];
      literals.push(l);
      s += l->polarity() ? 1 : 0;
    }
    if (!onlyPositive || s > 0) {
      // With 3 positive literals in the clause, a component holding 1 or 2 of them is taken, while
      // one holding all 3 ends the search: the other components then have none and could not
      // qualify either.
      if (onlyPositive && s == positive) {
        // Every positive literal is here: what stays behind is negative.
        return nullptr;
      }
      found = true;
    }
  }
  if (!found) {
    return nullptr;
  }
  Clause* k = Clause::fromStack(literals, cl->inputType(),
                                new Kernel::Inference(Kernel::Inference::BACKTRACKING_SPLITTING_COMPONENT));
  k->setAge(cl->age());
  // The component starts with a false propositional part whatever cl's is; cl's own part returns
  // in the conclusion that refuteSplit builds.
  k->initProp(bdd()->falseNode());
  return k;
}

bool BSplitter::canSplit(Clause* cl) { return !Lib::globalContext.colorsUsed && Splitter::canSplit(cl); }

bool BSplitter::doSplitting(Clause* cl) {
  if (!canSplit(cl)) {
    return false;
  }
  Clause* k = chooseComponent(cl);
  if (!k) {
    return false;
  }
  // The new level is larger than the levels cl depends on, as those were handed out earlier.
  // Children are therefore numbered above their parents.
  const unsigned b = _nextLevel++;
  SplitRecord* record = new SplitRecord(cl, k);
  SplitSet* splits = splitsOf(cl);
  for (size_t i = 0; i < splits->size(); i++) {
    if (SplitRecord* parent = _splitRecords[(*splits)[i]]) {
      parent->children.push(b);
    }
  }
  // The record must be in place before assignSplitSet, which books a clause only on levels that
  // have one; otherwise undoing b would not remove the component.
  _splitRecords[b] = record;
  assignSplitSet(k, single(b));
  _salg->addNewClause(k);
  stats().backtrackingSplits++;
  return true;
}

// Each booking takes its own reference, so a clause on three live levels gains three; removeLevels
// drops one for each booking it pops.
void BSplitter::assignSplitSet(Clause* cl, SplitSet* splits) {
  cl->setSplits(splits);
  for (size_t i = 0; i < splits->size(); i++) {
    // The levels of a new clause's premises are live; a level undone
    // before has no record and nothing left to book the clause on.
    if (SplitRecord* record = _splitRecords[(*splits)[i]]) {
      cl->incRefCnt();
      record->dependent.push(cl);
    }
  }
}

SplitSet* BSplitter::premiseSplits(Clause* cl) {
  SplitSet* q = SplitSet::getEmpty();
  Kernel::Inference* inference = cl->inference();
  Kernel::Inference::Cursor cursor = inference->premiseCursor();
  while (inference->hasNextPremise(cursor)) {
    Kernel::Unit* premise = inference->nextPremise(cursor);
    if (!premise->isClause()) {
      continue;
    }
    SplitSet* s = static_cast<Clause*>(premise)->splits();
    // The pointer test only saves a union of a set with itself. Premises without a set add no
    // level.
    if (s && s != q) {
      q = SplitSet::getUnion(q, s);
    }
  }
  return q;
}

Clause* BSplitter::clauseFromLiteral(bool empty, Literal* literal, Kernel::Unit::InputType inputType,
                                     Kernel::Inference* inference) {
  const unsigned length = empty ? 0 : 1;
  Clause* c = new (length) Clause(length, inputType, inference);
  if (!empty) {
    (*c)[0] = literal;
  }
  return c;
}

// --------------------------------------------- new, empty and reduced clauses

void BSplitter::onNewClause(Clause* cl) {
  // A component or a refutation conclusion already has its set and must keep it: a component
  // depends on its own level, which its premises do not show.
  if (!cl->splits()) {
    assignSplitSet(cl, premiseSplits(cl));
  }
}

bool BSplitter::handleEmptyClause(Clause* cl) {
  // False means the contradiction rests on no split. Otherwise the clause is held, with a
  // reference, until onAllProcessed.
  if (splitsOf(cl)->isEmpty()) {
    return false;
  }
  cl->incRefCnt();
  _pendingEmptyClauses.push(cl);
  return true;
}

void BSplitter::bookReduced(SplitRecord* record, Clause* c) {
  c->incRefCnt();
  record->reduced.push(Booking{c->reductionTimestamp(), c, c->prop()});
}

void BSplitter::bookOnLevels(Clause* cl, SplitSet* levels) {
  // Raising the timestamp first voids the clause's earlier bookings, while those made below share
  // the new value. If a clause goes from 3 to 4 and is booked on levels 2 and 5, undoing 5 finds 4
  // and gives it back; that raises it to 5, so the booking on 2 no longer matches.
  cl->incReductionTimestamp();
  for (size_t i = 0; i < levels->size(); i++) {
    if (SplitRecord* record = _splitRecords[(*levels)[i]]) {
      bookReduced(record, cl);
    }
  }
}

void BSplitter::onClauseReduction(Clause* cl, Kernel::ClauseIterator premises, Clause* replacement) {
  if (!premises.hasNext()) {
    return;
  }
  SplitSet* q = splitsOf(premises.next());
  while (premises.hasNext()) {
    SplitSet* s = splitsOf(premises.next());
    if (s != q) {
      q = SplitSet::getUnion(q, s);
    }
  }
  if (replacement) {
    q = SplitSet::getUnion(q, splitsOf(replacement));
  }
  // Levels that cl itself depends on are left out, since undoing one of them removes cl as well.
  // With premises on {2,4} and cl on {2}, cl is booked on 4 alone.
  SplitSet* r = SplitSet::subtract(q, splitsOf(cl));
  if (!r->isEmpty()) {
    bookOnLevels(cl, r);
  }
}

// ------------------------------------------------------------ backtracking

void BSplitter::onAllProcessed() {
  if (_pendingEmptyClauses.isEmpty()) {
    return;
  }
  // The pending stack keeps its references during the backtrack, because the working stack there
  // holds plain pointers.
  backtrack(Kernel::ClauseIterator(
      new Lib::ProxyIterator<Clause*, Lib::Stack<Clause*>::Iterator>(Lib::Stack<Clause*>::Iterator(_pendingEmptyClauses))));
  while (_pendingEmptyClauses.isNonEmpty()) {
    _pendingEmptyClauses.pop()->decRefCnt();
  }
}

// Collects level and its live descendants. A split of a clause on {1,2} is a child of both 1 and
// 2, so visited keeps it from being taken twice. Levels without a record are skipped, which lets
// removeLevels use the records without a null test.
SplitSet* BSplitter::levelsToBacktrack(unsigned level) {
  static Lib::DHMap<unsigned, bool> visited;
  static Lib::Stack<unsigned> toDo(8);
  static Lib::Stack<uint32_t> result(8);

  visited.reset();
  toDo.reset();
  result.reset();
  visited.insert(level, true);
  toDo.push(level);
  while (toDo.isNonEmpty()) {
    unsigned l = toDo.pop();
    SplitRecord* record = _splitRecords[l];
    if (!record) {
      continue;
    }
    result.push(l);
    for (size_t i = record->children.size(); i-- > 0;) {
      unsigned h = record->children[i];
      if (!visited.find(h)) {
        visited.insert(h, true);
        toDo.push(h);
      }
    }
  }
  return SplitSet::getFromArray(result.begin(), result.size());
}

Clause* BSplitter::addRefutationConclusion(const Lib::Stack<Literal*>& literals, Clause* base, Clause* component,
                                           Clause* empty, SplitSet* splits, BDDNode* prop) {
  Kernel::UnitList* premises = nullptr;
  Kernel::UnitList::push(empty, premises);
  Kernel::UnitList::push(component, premises);
  Kernel::UnitList::push(base, premises);
  Kernel::Inference* inference = new Kernel::InferenceMany(Kernel::Inference::BACKTRACKING_SPLIT_REFUTATION, premises);
  // The component needs no say here, as it was created with the input type of base.
  Kernel::Unit::InputType type = std::max(base->inputType(), empty->inputType());
  Clause* c = literals.size() == 1 ? clauseFromLiteral(false, literals[0], type, inference)
                                   : Clause::fromStack(literals, type, inference);
  c->setAge(base->age());
  c->initProp(prop);
  // The set is given explicitly because the union over the premises would contain the refuted
  // level through the component and the empty clause.
  assignSplitSet(c, splits);
  // The component stands in the step for the definition of its level, so
  // its introduced version is the premise, however it was simplified since.
  Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
  const Kernel::InferenceStore::UnitSpec versions[3] = {
      store->getUnitSpec(base), Kernel::InferenceStore::UnitSpec(component, bdd()->falseNode()),
      store->getUnitSpec(empty)};
  store->recordInference(c, 3, versions);
  c->incRefCnt();
  giveBackStack().push(GiveBack{c, prop});
  _salg->onParenthood(c, base);
  _salg->onParenthood(c, empty);
  return c;
}

SplitSet* BSplitter::refuteSplit(Clause* base, Clause* component, Clause* empty, unsigned level) {
  static Lib::Stack<Literal*> literals(8);

  SplitSet* refuted = single(level);
  // With base on {1}, the empty clause on {2,5} and level 5 refuted, the remainder depends on
  // {1,2}.
  SplitSet* deps = SplitSet::subtract(SplitSet::getUnion(splitsOf(base), splitsOf(empty)), refuted);
  stats().backtrackingSplitsRefuted++;
  if (deps->isEmpty()) {
    stats().backtrackingSplitsRefutedZeroLevel++;
  }

  Literal* const* kBegin = component->literals();
  Literal* const* kEnd = kBegin + component->length();
  literals.reset();
  for (unsigned i = 0; i < base->length(); i++) {
    // Literals are matched by pointer, which works because the component was built from the
    // literal pointers of base.
    if (std::find(kBegin, kEnd, (*base)[i]) == kEnd) {
      literals.push((*base)[i]);
    }
  }
  // Base holds as base | its part; the component, assumed at the level,
  // led to the empty clause's part.
  addRefutationConclusion(literals, base, component, empty, deps, bdd()->disjunction(base->prop(), empty->prop()));

  if (_addGroundNegation && component->isGround()) {
    // The negated literals follow from the empty clause's derivation without base, so base's
    // levels and propositional part stay out: in the example above they depend on {2}.
    SplitSet* negationDeps = SplitSet::subtract(splitsOf(empty), refuted);
    for (Literal* const* k = kBegin; k != kEnd; ++k) {
      literals.reset();
      literals.push(Literal::complementary(*k));
      addRefutationConclusion(literals, base, component, empty, negationDeps, empty->prop());
    }
  }
  return deps;
}

void BSplitter::removeLevels(SplitSet* levels, unsigned refuted, SplitSet* remainderSplits) {
  static Lib::Stack<Clause*> toRemove(8);
  Lib::Stack<GiveBack>& giveBack = giveBackStack();

  toRemove.reset();
  for (size_t i = 0; i < levels->size(); i++) {
    SplitRecord* record = _splitRecords[(*levels)[i]];
    while (record->dependent.isNonEmpty()) {
      Clause* c = record->dependent.pop();
      // A clause can be booked on several of these levels. The aux mark queues it once, and also
      // keeps backtrack from adding it back later in the same pass.
      if (!c->hasAux()) {
        if (c->store() != Clause::BACKTRACKED) {
          c->incRefCnt();
          toRemove.push(c);
        }
        c->setAux(nullptr);
      }
      c->decRefCnt();
    }
  }

  for (size_t i = 0; i < levels->size(); i++) {
    const unsigned l = (*levels)[i];
    SplitRecord* record = _splitRecords[l];
    Clause* base = record->base;
    if (l == refuted) {
      // The remainder stands for base while the levels it adds hold.
      SplitSet* p = SplitSet::subtract(remainderSplits, splitsOf(base));
      if (!p->isEmpty()) {
        bookOnLevels(base, p);
      }
    } else {
      // Only an offer: backtrack drops the entry if base is marked as depending on an undone
      // level.
      base->incRefCnt();
      giveBack.push(GiveBack{base, base->prop()});
    }
    while (record->reduced.isNonEmpty()) {
      Booking booking = record->reduced.pop();
      if (booking.timestamp == booking.clause->reductionTimestamp()) {
        booking.clause->incRefCnt();
        giveBack.push(GiveBack{booking.clause, booking.prop});
      }
      booking.clause->decRefCnt();
    }
    _splitRecords[l] = nullptr;
    record->base->decRefCnt();
    record->component->decRefCnt();
    delete record;
  }

  // The extra reference taken above keeps each clause alive until it is out of its container and
  // marked.
  while (toRemove.isNonEmpty()) {
    Clause* c = toRemove.pop();
    if (c->store() != Clause::NONE) {
      _salg->removeActiveOrPassiveClause(c);
    }
    c->setStore(Clause::BACKTRACKED);
    c->decRefCnt();
  }
}

void BSplitter::backtrack(Kernel::ClauseIterator emptyClauses) {
  static Lib::Stack<Clause*> toTreat(8);
  Lib::Stack<GiveBack>& giveBack = giveBackStack();

  toTreat.reset();
  while (emptyClauses.hasNext()) {
    toTreat.push(emptyClauses.next());
  }
  // Marks of earlier backtracks lapse here. It is done once, so that marks accumulate over all the
  // empty clauses treated below.
  Clause::raiseAuxPassStamp();

  while (toTreat.isNonEmpty()) {
    Clause* e = toTreat.pop();
    const unsigned a = e->splits()->last();
    SplitRecord* record = _splitRecords[a];
    if (!record) {
      // Derived under a level undone before: it refutes nothing live.
      continue;
    }
    SplitSet* levels = levelsToBacktrack(a);
    // Other empty clauses resting on a level about to go are dropped, as their derivations fall
    // with it. Going downwards, the entry moved into the gap has already been tested.
    for (size_t i = toTreat.size(); i-- > 0;) {
      if (toTreat[i]->splits()->meets(levels)) {
        toTreat[i] = toTreat.top();
        toTreat.pop();
      }
    }
    // This must precede removeLevels, which deletes the record and releases its base and
    // component.
    SplitSet* deps = refuteSplit(record->base, record->component, e, a);
    removeLevels(levels, a, deps);
  }

  // Clauses are added only after all levels are undone, so a conclusion whose own level fell in a
  // later round is already marked and is skipped. The mark set here stops a clause stacked twice
  // from being added twice.
  while (giveBack.isNonEmpty()) {
    GiveBack g = giveBack.pop();
    Clause* c = g.clause;
    if (!c->hasAux() && c->store() != Clause::BACKTRACKED) {
      c->setAux(nullptr);
      c->incReductionTimestamp();
      c->setProp(g.prop);
      _salg->addNewClause(c);
    }
    c->decRefCnt();
  }
}

} // namespace Saturation
