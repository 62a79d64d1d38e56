/*
 * Moves clauses between containers, with each clause's store deciding what happens to it next.
 * saturate alternates doUnprocessedLoop, which runs until the new-clause stack and the unprocessed
 * container are both empty, with popping one passive clause for activate; conclusions drawn there
 * come back through addNewClause. Each clause also carries a propositional part, a BDD: setting it
 * to true retires the clause, and empty clauses whose part is not false are combined until the
 * parts contradict each other. A refutation, or a time limit noticed deep in the loop, leaves as
 * an exception that saturate turns into its Result.
 */
#include "Saturation/SaturationAlgorithm.hpp"

#include <ostream>

#include "Indexing/LiteralIndexingStructure.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/SATCheckedBDDConjunction.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PointerIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Lib/Stopwatch.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/ConsequenceFinder.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Saturation/Splitter.hpp"
#include "Saturation/SymbolEliminator.hpp"
#include "Shell/Options.hpp"

namespace Saturation {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::InferenceStore;
using Shell::Statistics;

SaturationAlgorithm* SaturationAlgorithm::currentInstance = nullptr;

namespace {

Statistics& stats() { return *Lib::globalContext.statistics; }
const Shell::Options& options() { return *Lib::globalContext.options; }
BDDManager* bdd() { return BDDManager::instance(); }

// Gives 0 when no run timer is installed, so timeSinceStart is then 0 as well.
int elapsedMilliseconds() { return Lib::globalContext.runTimer ? Lib::globalContext.runTimer->elapsedMilliseconds() : 0; }

const char* const TIME_LIMIT_MESSAGE = "The time limit exceeded";

// The clauses of a stack from bottom to top; the stack must outlive it.
ClauseIterator overStack(Lib::Stack<Clause*>& stack) {
  return ClauseIterator(new Lib::ProxyIterator<Clause*, Lib::PointerIterator<Clause*>>(
      Lib::PointerIterator<Clause*>(stack.begin(), stack.end())));
}

ClauseIterator justOne(Clause* c) {
  return ClauseIterator(
      new Lib::ProxyIterator<Clause*, Lib::SingletonIterator<Clause*>>(Lib::SingletonIterator<Clause*>(c)));
}

struct ClauseOfResult {
  Clause* operator()(const Indexing::SLQueryResult& result) const { return result.clause; }
};

PassiveClauseContainer* newPassiveContainer() {
  auto* passive = new AWPassiveClauseContainer();
  passive->setAgeWeightRatio(options().ageRatio(), options().weightRatio());
  return passive;
}

} // namespace

// ================================================================ lifecycle

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
    : _indexManager(this),
      _startTime(0),
      _propositionalToBDD(options().propositionalToBDD()),
      _postponing(false),
      _newClauses(8),
      _postponedRemovals(8),
      _unprocessed(nullptr),
      _passive(passive ? passive : newPassiveContainer()),
      _active(nullptr),
      _selector(selector),
      _splitter(nullptr),
      _bddMarkingSubsumption(nullptr),
      _consequenceFinder(nullptr),
      _symbolEliminator(nullptr),
      _emptyClauseVersions(8),
      _accumulatedEmptyClause(nullptr) {
  // Only the active and passive containers are attached, matching the two detach calls in the
  // destructor; the unprocessed one just gets an event subscription.
  _unprocessed = new UnprocessedClauseContainer();
  _active = new ActiveClauseContainer();
  _active->attach(this);
  _passive->attach(this);

  // The subscriptions stay for the containers' lifetime; the handles go.
  _active->addedEvent.subscribe(this, &SaturationAlgorithm::onActiveAddedEvent);
  _active->removedEvent.subscribe(this, &SaturationAlgorithm::onActiveRemovedEvent);
  _passive->addedEvent.subscribe(this, &SaturationAlgorithm::onPassiveAddedEvent);
  _passive->removedEvent.subscribe(this, &SaturationAlgorithm::onPassiveRemovedEvent);
  _unprocessed->selectedEvent.subscribe(this, &SaturationAlgorithm::onUnprocessedSelectedEvent);

  // Age limit 0 spares clauses of age 0 from the weight limit, because forwardSimplify discards
  // only clauses that exceed both limits.
  if (options().maxWeight() != 0) {
    _limits.setLimits(0, static_cast<int>(options().maxWeight()));
  }
  PassiveClauseContainer::registerInstance(_passive);
  currentInstance = this;
}

// The sizes are read while the containers still exist. The owned helpers are deleted and the
// engines detached before the containers are freed, so nothing attached outlives what it follows.
// _limits and _indexManager are members and are destroyed after this body, so detaching code can
// still reach them.
SaturationAlgorithm::~SaturationAlgorithm() {
  currentInstance = nullptr;
  stats().finalActiveClauses = _active->size();
  stats().finalPassiveClauses = _passive->size();
  PassiveClauseContainer::unregisterInstance();

  delete _splitter;
  delete _consequenceFinder;
  delete _symbolEliminator;
  delete _bddMarkingSubsumption;

  _active->detach();
  _passive->detach();
  if (!_generator.isEmpty()) {
    _generator->detach();
  }
  if (!_immediateSimplifier.isEmpty()) {
    _immediateSimplifier->detach();
  }
  _forwardSimplifiers.detachAll();
  _backwardSimplifiers.detachAll();

  delete _unprocessed;
  delete _active;
  delete _passive;
  delete _selector;
}

void SaturationAlgorithm::setGeneratingInferenceEngine(const GeneratingEngineHandle& engine) {
  _generator = engine;
  engine->attach(this);
}

void SaturationAlgorithm::setImmediateSimplifier(const ImmediateEngineHandle& engine) {
  _immediateSimplifier = engine;
  engine->attach(this);
}

// Registration order is the reverse of application order: adding A and then B makes B run before
// A.
void SaturationAlgorithm::addForwardSimplifierToFront(const ForwardEngineHandle& engine) {
  _forwardSimplifiers.addFront(engine);
  engine->attach(this);
}

void SaturationAlgorithm::addBackwardSimplifierToFront(const BackwardEngineHandle& engine) {
  _backwardSimplifiers.addFront(engine);
  engine->attach(this);
}

// init is called on the splitter only at the start of saturate, so one set during the run would
// miss it. Input clauses added earlier already reach its onNewClause before init.
void SaturationAlgorithm::setSplitter(Splitter* splitter) {
  delete _splitter;
  _splitter = splitter;
}

void SaturationAlgorithm::setBDDMarkingSubsumption(Inferences::BDDMarkingSubsumption* subsumption) {
  delete _bddMarkingSubsumption;
  _bddMarkingSubsumption = subsumption;
}

void SaturationAlgorithm::setConsequenceFinder(ConsequenceFinder* finder) {
  delete _consequenceFinder;
  _consequenceFinder = finder;
}

void SaturationAlgorithm::setSymbolEliminator(SymbolEliminator* eliminator) {
  delete _symbolEliminator;
  _symbolEliminator = eliminator;
}

Kernel::Ordering* SaturationAlgorithm::getOrdering() const { return Kernel::Ordering::globalInstance(); }

int SaturationAlgorithm::timeSinceStart() const { return elapsedMilliseconds() - _startTime; }

// ================================================================ main loop

SaturationAlgorithm::Result SaturationAlgorithm::saturate() {
  _variantMerger.init(this);
  if (_splitter) {
    _splitter->init(this);
  }
  if (_consequenceFinder) {
    _consequenceFinder->init(this);
  }
  if (_symbolEliminator) {
    _symbolEliminator->init(this);
  }
  if (_bddMarkingSubsumption) {
    _bddMarkingSubsumption->init(this);
  }
  // Taken after the init calls, so timeSinceStart leaves their time out.
  _startTime = elapsedMilliseconds();

  try {
    for (;;) {
      doUnprocessedLoop();
      // Nothing is pending once doUnprocessedLoop returns, so an empty passive container means
      // there is no clause left to select. That counts as satisfiable only if isComplete agrees;
      // otherwise the search just ran dry.
      if (_passive->isEmpty()) {
        return Result(isComplete() ? Statistics::SATISFIABLE : Statistics::REFUTATION_NOT_FOUND, nullptr);
      }
      Clause* c = _passive->popSelected();
      // A reactivated clause is still in the active container. The separate store remembers this,
      // so that activate does not add it a second time and a failed activation puts it back to
      // ACTIVE.
      c->setStore(c->store() == Clause::REACTIVATED ? Clause::SELECTED_REACTIVATED : Clause::SELECTED);
      if (!handleClauseBeforeActivation(c)) {
        continue;
      }
      if (!activate(c)) {
        handleUnsuccessfulActivation(c);
      }
      Lib::MilliClock::resync();
      if (Lib::globalContext.timeLimitReached()) {
        return Result(Statistics::TIME_LIMIT, nullptr);
      }
    }
  } catch (const RefutationFoundException& found) {
    return Result(Statistics::REFUTATION, found.refutation);
  } catch (const Lib::TimeLimitExceededException&) {
    return Result(Statistics::TIME_LIMIT, nullptr);
  }
}

void SaturationAlgorithm::doUnprocessedLoop() {
  do {
    newClausesToUnprocessed();
    while (!_unprocessed->isEmpty()) {
      Clause* c = _unprocessed->pop();
      if (forwardSimplify(c)) {
        onClauseRetained(c);
        addToPassive(c);
      } else {
        // Back to NONE, so that the same clause object, if it is ever added again, takes the route
        // of a fresh clause in newClausesToUnprocessed.
        c->setStore(Clause::NONE);
      }
      // Drained after each clause, so a replacement made by the step above is simplified, and an
      // empty one handled, before the next clause is popped.
      newClausesToUnprocessed();
      if (Lib::globalContext.timeLimitReached()) {
        throw Lib::TimeLimitExceededException(TIME_LIMIT_MESSAGE);
      }
    }
    // These passes may add clauses of their own, which is why the outer loop repeats until both
    // places are empty after them.
    onAllProcessed();
  } while (!clausesFlushed());
}

void SaturationAlgorithm::onAllProcessed() {
  if (_symbolEliminator) {
    _symbolEliminator->onAllProcessed();
  }
  if (_splitter) {
    _splitter->onAllProcessed();
  }
  if (_bddMarkingSubsumption) {
    _bddMarkingSubsumption->runPass();
  }
  if (_consequenceFinder) {
    _consequenceFinder->onAllProcessed();
  }
}

bool SaturationAlgorithm::clausesFlushed() const { return _unprocessed->isEmpty() && _newClauses.isEmpty(); }

void SaturationAlgorithm::newClausesToUnprocessed() {
  while (_newClauses.isNonEmpty()) {
    Clause* c = _newClauses.pop();
    if (bdd()->isTrue(c->prop())) {
      // Retired on arrival. The stack's reference stays: the inference
      // store may key records by this clause, so it must not be freed.
      continue;
    }
    // A clause can arrive here while it is already kept. In the passive container it will be
    // selected anyway, so it is only reported; an ACTIVE one is queued again so that generation
    // runs on it once more. With the remaining stores, nothing happens beyond giving back the
    // stack's reference.
    switch (c->store()) {
    case Clause::PASSIVE:
    case Clause::REACTIVATED:
      onNonRedundantClause(c);
      break;
    case Clause::ACTIVE:
      reactivate(c);
      break;
    case Clause::NONE:
      addUnprocessedClause(c);
      break;
    default:
      break;
    }
    c->decRefCnt();
  }
}

// Only queues c: no simplification starts here, so it can be called in the middle of generation or
// of another simplification. onNewClause comes before the push, so the propositional part is set
// by the time newClausesToUnprocessed tests it.
void SaturationAlgorithm::addNewClause(Clause* c) {
  // The extra reference protects c while the hooks look at it.
  c->incRefCnt();
  onNewClause(c);
  c->incRefCnt();
  _newClauses.push(c);
  c->decRefCnt();
}

void SaturationAlgorithm::onNewClause(Clause* c) {
  if (_splitter) {
    _splitter->onNewClause(c);
  }
  // A part that is already set is kept, as for input clauses and forward replacements. Otherwise
  // the conclusion depends on whatever its premises depend on: with premises of parts a and b the
  // loop goes from false to a to a-or-b, and without such premises the part stays false.
  if (!c->prop()) {
    BDDNode* prop = bdd()->falseNode();
    Kernel::Inference* inference = c->inference();
    Kernel::Inference::Cursor cursor = inference->premiseCursor();
    while (inference->hasNextPremise(cursor)) {
      Kernel::Unit* premise = inference->nextPremise(cursor);
      if (premise->isClause() && static_cast<Clause*>(premise)->prop()) {
        prop = bdd()->disjunction(prop, static_cast<Clause*>(premise)->prop());
      }
    }
    c->initProp(prop);
    if (!bdd()->isFalse(prop)) {
      InferenceStore::instance()->recordInference(c);
    }
  }
  if (options().showNew()) {
    printTrace("New: ", c);
  }
  if (!_propositionalToBDD && c->isPropositional()) {
    onNewPropositionalClause(c);
  }
}

void SaturationAlgorithm::onNewPropositionalClause(Clause* c) {
  if (options().showNewPropositional()) {
    Lib::VirtualIterator<std::string> texts = c->propositionalTexts();
    // Held over the whole loop, so that the lines of one clause come out together.
    Lib::globalContext.lockOutput();
    std::ostream& out = Lib::globalContext.outputStream();
    while (texts.hasNext()) {
      out << "New propositional: " << texts.next() << std::endl;
    }
    Lib::globalContext.unlockOutput();
  }
  if (_bddMarkingSubsumption) {
    _bddMarkingSubsumption->markClause(c);
  }
  if (_consequenceFinder) {
    _consequenceFinder->onNewPropositionalClause(c);
  }
}

void SaturationAlgorithm::printTrace(const char* prefix, Clause* c) {
  Lib::globalContext.lockOutput();
  Lib::globalContext.outputStream() << prefix << c->contentToString() << std::endl;
  Lib::globalContext.unlockOutput();
}

void SaturationAlgorithm::addUnprocessedClause(Clause* c) {
  static unsigned callsSinceTimeCheck = 0;

  stats().generatedClauses++;
  // One activation can queue a large batch, and doUnprocessedLoop looks at the clock only after
  // the batch is drained; this check covers the time between. It acts on calls 64, 128 and so on,
  // and the static counter carries over from one algorithm to the next.
  if (++callsSinceTimeCheck == 64) {
    callsSinceTimeCheck = 0;
    if (Lib::globalContext.timeLimitReached()) {
      throw Lib::TimeLimitExceededException(TIME_LIMIT_MESSAGE);
    }
  }
  // A marked clause is dropped, though already counted as generated. Marking can also happen after
  // a clause has passed this point, so activate asks again.
  if (_bddMarkingSubsumption && _bddMarkingSubsumption->isMarked(c)) {
    return;
  }
  // The result is c or null, so r only tells whether c survived. A replacement has already been
  // queued and comes through here on its own.
  Clause* r = doImmediateSimplification(c);
  if (!r) {
    return;
  }
  if (!c->isEmpty()) {
    c->setStore(Clause::UNPROCESSED);
    _unprocessed->addClause(c);
  } else {
    handleEmptyClause(c);
  }
}

Clause* SaturationAlgorithm::doImmediateSimplification(Clause* c) {
  if (_immediateSimplifier.isEmpty()) {
    return c;
  }
  Clause* r = _immediateSimplifier->simplify(c);
  if (r == c) {
    return c;
  }
  // Queued before the reduction is reported: onClauseReduction reads the part of r, which is set
  // on the way through addNewClause. A null r means c vanished without a replacement.
  if (r) {
    addNewClause(r);
  }
  onClauseReduction(c, r, nullptr);
  return nullptr;
}

bool SaturationAlgorithm::activate(Clause* c) {
  if (_bddMarkingSubsumption && _bddMarkingSubsumption->isMarked(c)) {
    return false;
  }
  if (_consequenceFinder && _consequenceFinder->isRedundant(c)) {
    return false;
  }
  if (_splitter && options().splitAtActivation() && _splitter->doSplitting(c)) {
    return false;
  }

  // Until the flag is cleared, removeActiveOrPassiveClause only queues its clause. Conclusions are
  // pulled one at a time while new clauses are being announced, and a removal in between could
  // change the containers and indexes that generation is reading.
  _postponing = true;
  // A clause that already has a selection keeps it, so a reactivated clause stays consistent with
  // its existing entry among the active clauses.
  if (c->selected() == 0 && _selector) {
    _selector->select(c);
  }
  // Already in the active container, so only the store changes; it has its own counter and is not
  // counted in activeClauses again.
  if (c->store() == Clause::SELECTED_REACTIVATED) {
    c->setStore(Clause::ACTIVE);
    stats().reactivatedClauses++;
  } else {
    c->setStore(Clause::ACTIVE);
    stats().activeClauses++;
    _active->addClause(c);
  }
  if (!_generator.isEmpty()) {
    ClauseIterator conclusions = _generator->generate(c);
    while (conclusions.hasNext()) {
      Clause* g = conclusions.next();
      addNewClause(g);
      if (_symbolEliminator) {
        Kernel::Inference* inference = g->inference();
        Kernel::Inference::Cursor cursor = inference->premiseCursor();
        while (inference->hasNextPremise(cursor)) {
          Kernel::Unit* premise = inference->nextPremise(cursor);
          if (premise->isClause()) {
            _symbolEliminator->onParenthood(g, static_cast<Clause*>(premise));
          }
        }
      }
    }
  }
  // Must come before the loop below: with the flag still set, each removal would be pushed back
  // onto the stack and the loop would not end.
  _postponing = false;

  while (_postponedRemovals.isNonEmpty()) {
    Clause* d = _postponedRemovals.pop();
    // The store is read afresh because a clause may have been queued twice. For an ACTIVE clause
    // the first removal leads through onActiveRemoved to NONE, and its second entry then falls to
    // the default.
    switch (d->store()) {
    case Clause::PASSIVE:
    case Clause::ACTIVE:
    case Clause::REACTIVATED:
    case Clause::SELECTED_REACTIVATED:
      removeActiveOrPassiveClause(d);
      break;
    default:
      break;
    }
  }
  return true;
}

void SaturationAlgorithm::removeActiveOrPassiveClause(Clause* c) {
  if (_postponing) {
    _postponedRemovals.push(c);
    return;
  }
  switch (c->store()) {
  case Clause::PASSIVE:
    _passive->remove(c);
    break;
  // The store changes along the way: leaving passive turns REACTIVATED into ACTIVE, and leaving
  // active turns that into NONE. With one of the two calls missing, the clause would remain in the
  // other container.
  case Clause::REACTIVATED:
    _passive->remove(c);
    _active->remove(c);
    break;
  case Clause::ACTIVE:
  case Clause::SELECTED_REACTIVATED:
    _active->remove(c);
    break;
  default:
    break;
  }
}

void SaturationAlgorithm::addToPassive(Clause* c) {
  c->setStore(Clause::PASSIVE);
  stats().passiveClauses++;
  _passive->addClause(c);
}

// From here until it is selected, c sits in both containers. It is not counted in passiveClauses
// again.
void SaturationAlgorithm::reactivate(Clause* c) {
  c->setStore(Clause::REACTIVATED);
  _passive->addClause(c);
}

bool SaturationAlgorithm::isRefutation(Clause* c) {
  return c->isEmpty() && bdd()->isFalse(c->prop()) && c->noSplits();
}

void SaturationAlgorithm::addInputClauses(ClauseIterator clauses) {
  while (clauses.hasNext()) {
    addInputClause(clauses.next());
  }
}

void SaturationAlgorithm::addInputClause(Clause* c) {
  c->markInput();
  // Input holds unconditionally, hence the false part. Setting it here also keeps onNewClause from
  // deriving one out of premises.
  c->initProp(bdd()->falseNode());
  if (_symbolEliminator) {
    _symbolEliminator->onInputClause(c);
  }
  // Null means nothing is left to add; such a clause is not counted in initialClauses.
  if (_propositionalToBDD) {
    c = _propositionalToBDDEngine.simplify(c);
    if (!c) {
      return;
    }
  }
  if (options().sos() && c->inputType() == Clause::AXIOM) {
    addInputSOSClause(c);
  } else {
    addNewClause(c);
  }
  stats().initialClauses++;
}

// Puts an axiom straight into the active container, without forward simplification and without
// generating from it, so axioms are not combined with each other until a clause from the loop
// meets them. Immediate simplification is repeated here until it changes nothing, and one
// reference is held on the current clause throughout.
void SaturationAlgorithm::addInputSOSClause(Clause* c) {
  c->incRefCnt();
  onNewClause(c);
  for (;;) {
    Clause* r = _immediateSimplifier.isEmpty() ? c : _immediateSimplifier->simplify(c);
    if (r == c) {
      break;
    }
    if (!r) {
      onClauseReduction(c, nullptr, nullptr);
      c->decRefCnt();
      return;
    }
    // The new clause is held before the old one is let go, and onNewClause then gives it its part,
    // which onClauseReduction needs. The old clause must still be usable when it is reported,
    // although this method's own reference to it is gone by then.
    r->incRefCnt();
    c->decRefCnt();
    onNewClause(r);
    onClauseReduction(c, r, nullptr);
    c = r;
  }
  // An empty axiom takes the ordinary queue, so handleEmptyClause meets it inside saturate, where
  // a refutation exception is caught.
  if (c->isEmpty()) {
    addNewClause(c);
    c->decRefCnt();
    return;
  }
  if (_selector) {
    _selector->select(c);
  }
  c->setStore(Clause::ACTIVE);
  stats().activeClauses++;
  _active->addClause(c);
  onActiveAdded(c);
  c->decRefCnt();
}

// ===================================================== simplification steps

// The receiver of one clause's forward simplifications: the first reported
// step retires the clause (its part becomes true) and takes the
// replacement in.
class SaturationAlgorithm::TotalSimplificationPerformer : public Inferences::ForwardSimplificationPerformer {
public:
  TotalSimplificationPerformer(SaturationAlgorithm* salg, Clause* cl) : _salg(salg), _cl(cl) {}

  void perform(ClauseIterator premises, Clause* replacement) override {
    BDDNode* old = _cl->prop();
    if (replacement) {
      // Taking over the old part is exact: willPerform accepts a premise only if its part implies
      // this one, so the disjunction of the two is the old part again. With a-or-b here and a in
      // the premise, the result is a-or-b. Set before addNewClause, which would otherwise derive
      // it.
      replacement->initProp(old);
      InferenceStore::instance()->recordInference(replacement);
      _salg->addNewClause(replacement);
    }
    _salg->onClauseReduction(_cl, replacement, premises);
    _cl->setProp(bdd()->trueNode());
    InferenceStore::instance()->recordPropReduce(_cl, old, bdd()->trueNode());
    // Makes clauseKept false, which stops forwardSimplify. An engine must not report a second step
    // for the same clause, since perform would then work through a null pointer.
    _cl = nullptr;
  }

  bool willPerform(Clause* premise) override {
    if (!premise) {
      return true;
    }
    // COLOR_INVALID marks a colour not computed yet as well as a forbidden mix, so both colours
    // are computed before they are combined below; otherwise an uncomputed one would look like a
    // conflict.
    if (_cl->color() == Kernel::COLOR_INVALID) {
      _cl->computeColor();
    }
    if (premise->color() == Kernel::COLOR_INVALID) {
      premise->computeColor();
    }
    if ((_cl->color() | premise->color()) == Kernel::COLOR_INVALID) {
      return false;
    }
    // The clause may be retired only if the premise holds wherever the clause is needed. A clause
    // with part a-or-b may be simplified by a premise with part a; a clause with part a may not be
    // by a premise with part a-or-b.
    return bdd()->isImplied(_cl->prop(), premise->prop());
  }

  bool clauseKept() override { return _cl != nullptr; }

private:
  SaturationAlgorithm* _salg;
  Clause* _cl;
};

bool SaturationAlgorithm::forwardSimplify(Clause* c) {
  if (c->store() == Clause::REACTIVATED || c->store() == Clause::SELECTED_REACTIVATED) {
    return true;
  }
  // Both limits must be set (-1 means none) and both exceeded. With limits 0 and 20, a clause of
  // age 1 and weight 25 is discarded, while age 0 with weight 25, or age 1 with weight 20, passes.
  if (_limits.maxAge() != -1 && _limits.maxWeight() != -1 && c->age() > _limits.maxAge() &&
      c->effectiveWeight() > static_cast<float>(_limits.maxWeight())) {
    stats().discardedNonRedundantClauses++;
    return false;
  }
  TotalSimplificationPerformer performer(this, c);
  for (auto* cell = _forwardSimplifiers.list(); cell; cell = cell->tail()) {
    cell->head()->perform(c, &performer);
    if (!performer.clauseKept()) {
      return false;
    }
  }
  // Kept clauses are never freed.
  c->incRefCnt();
  // Splitting comes last, so that only clauses surviving every simplifier are split. A true result
  // means c was split and is not kept itself. With splitAtActivation, activate does this instead.
  if (_splitter && !options().splitAtActivation()) {
    return !_splitter->doSplitting(c);
  }
  return true;
}

void SaturationAlgorithm::backwardSimplify(Clause* c) {
  for (auto* cell = _backwardSimplifiers.list(); cell; cell = cell->tail()) {
    Inferences::BwSimplificationRecordIterator simplifications;
    cell->head()->perform(c, simplifications);
    while (simplifications.hasNext()) {
      Inferences::BwSimplificationRecord record = simplifications.next();
      Clause* d = record.toRemove;
      BDDNode* old = d->prop();
      // The same condition as in willPerform, tested here because backward engines get no
      // performer to ask. A record that fails it is skipped together with its replacement.
      if (!bdd()->isImplied(old, c->prop())) {
        continue;
      }
      // Must happen while d still has its old part: a replacement derived from d takes its part
      // from its premises, and with d already true it would become true as well and be dropped on
      // arrival.
      if (record.replacement) {
        addNewClause(record.replacement);
      }
      onClauseReduction(d, record.replacement, c);
      // d may lose its last container here; the reference keeps it alive
      // until its retirement is recorded.
      d->incRefCnt();
      removeActiveOrPassiveClause(d);
      d->setProp(bdd()->trueNode());
      InferenceStore::instance()->recordPropReduce(d, old, bdd()->trueNode());
      d->decRefCnt();
    }
  }
}

void SaturationAlgorithm::onClauseReduction(Clause* cl, Clause* replacement, ClauseIterator premises) {
  // The premises are copied because the iterator can be walked only once while two readers follow.
  // The stack is shared by all calls, so a nested call would overwrite premises still being read.
  static Lib::Stack<Clause*> collected(8);

  // A replacement with a true part is thrown away on arrival, so the step is reported as having
  // none.
  if (replacement && bdd()->isTrue(replacement->prop())) {
    replacement = nullptr;
  }
  collected.reset();
  while (premises.hasNext()) {
    collected.push(premises.next());
  }
  if (_splitter) {
    _splitter->onClauseReduction(cl, overStack(collected), replacement);
  }
  if (replacement && _symbolEliminator) {
    _symbolEliminator->onParenthood(replacement, cl);
    for (size_t i = collected.size(); i-- > 0;) {
      _symbolEliminator->onParenthood(replacement, collected[i]);
    }
  }
}

void SaturationAlgorithm::onClauseReduction(Clause* cl, Clause* replacement, Clause* premise) {
  onClauseReduction(cl, replacement, premise ? justOne(premise) : ClauseIterator::getEmpty());
}

void SaturationAlgorithm::onClauseReduction(Clause* cl, Clause* replacement, Clause* premise, Clause* secondPremise) {
  // A second premise counts only together with a first one; with premise null the reduction is
  // reported without premises.
  if (premise && secondPremise) {
    static Lib::Stack<Clause*> pair(2);
    pair.reset();
    pair.push(premise);
    pair.push(secondPremise);
    onClauseReduction(cl, replacement, overStack(pair));
    return;
  }
  onClauseReduction(cl, replacement, premise);
}

// ============================================================ empty clauses

[[noreturn]] void SaturationAlgorithm::refute(Clause* c) {
  onNonRedundantClause(c);
  throw RefutationFoundException(c);
}

void SaturationAlgorithm::handleEmptyClause(Clause* c) {
  if (bdd()->isFalse(c->prop()) && c->noSplits()) {
    refute(c);
  }
  // The splitter gets the first chance at an empty clause that is not yet a refutation. What it
  // takes is neither counted in bddPropClauses nor added to the collected parts.
  if (_splitter && _splitter->handleEmptyClause(c)) {
    return;
  }
  stats().bddPropClauses++;
  if (options().satSolverForEmptyClause()) {
    handleEmptyClauseBySat(c);
  } else {
    handleEmptyClauseByBdds(c);
  }
}

void SaturationAlgorithm::handleEmptyClauseBySat(Clause* c) {
  onNonRedundantClause(c);
  onNewPropositionalClause(c);
  if (!_emptyClauseConjunction) {
    _emptyClauseConjunction.reset(new Kernel::SATCheckedBDDConjunction());
  }
  // An empty clause with part p states that p holds, so the parts are conjoined. After a-or-b and
  // not-a the conjunction is still satisfiable; adding not-b makes it false, and that is the
  // refutation.
  _emptyClauseConjunction->addNode(c->prop());
  if (_emptyClauseConjunction->isFalse()) {
    // Recorded before c gets its new part, because the record needs the old one. The versions hold
    // the earlier empty clauses only; c is passed separately and pushed below only if there is no
    // contradiction yet.
    InferenceStore::instance()->recordMerge(c, c->prop(), _emptyClauseVersions.begin(),
                                            static_cast<unsigned>(_emptyClauseVersions.size()), bdd()->falseNode());
    c->setProp(bdd()->falseNode());
    onNewPropositionalClause(c);
    refute(c);
  }
  // Never released: the conjunction's proof refers to c.
  c->incRefCnt();
  _emptyClauseVersions.push(InferenceStore::instance()->getUnitSpec(c));
}

void SaturationAlgorithm::handleEmptyClauseByBdds(Clause* c) {
  if (!_accumulatedEmptyClause) {
    c->incRefCnt();
    onNonRedundantClause(c);
    _accumulatedEmptyClause = c;
    onNewPropositionalClause(c);
    return;
  }
  BDDNode* accumulated = _accumulatedEmptyClause->prop();
  // The first empty clause serves as the accumulator. If it has a-or-b, a clause with not-a
  // narrows it to b and not-a; a further b leaves the node unchanged, so that clause is subsumed;
  // a further a makes it false.
  BDDNode* n = bdd()->conjunction(accumulated, c->prop());
  if (n != accumulated) {
    onNonRedundantClause(c);
    onNewPropositionalClause(c);
  }
  if (bdd()->isFalse(n)) {
    InferenceStore::instance()->recordMerge(c, c->prop(), _accumulatedEmptyClause, n);
    c->setProp(n);
    onNonRedundantClause(c);
    onNewPropositionalClause(c);
    throw RefutationFoundException(c);
  }
  if (n == accumulated) {
    stats().subsumedEmptyClauses++;
    if (options().emptyClauseSubsumption()) {
      performEmptyClauseSubsumption(c, n);
    }
    return;
  }
  InferenceStore::instance()->recordMerge(_accumulatedEmptyClause, accumulated, c, n);
  _accumulatedEmptyClause->setProp(n);
  onNonRedundantClause(_accumulatedEmptyClause);
}

// Walks up the derivation of c through ancestors that are in a container. An ancestor that is not
// kept, or whose part does not follow from the accumulated one, is skipped and its own parents are
// not visited through it.
void SaturationAlgorithm::performEmptyClauseSubsumption(Clause* c, BDDNode* accumulated) {
  static Lib::Stack<Clause*> toVisit(8);

  Clause* u = c;
  for (;;) {
    BDDNode* prop = u->prop() ? u->prop() : bdd()->falseNode();
    Lib::VirtualIterator<InferenceStore::UnitSpec> parents = InferenceStore::instance()->parentsOf(u, prop);
    while (parents.hasNext()) {
      Kernel::Unit* unit = parents.next().unit;
      if (!unit->isClause()) {
        continue;
      }
      Clause* p = static_cast<Clause*>(unit);
      Clause::Store store = p->store();
      if (store != Clause::PASSIVE && store != Clause::ACTIVE && store != Clause::REACTIVATED) {
        continue;
      }
      if (!p->prop() || bdd()->isTrue(p->prop()) || !bdd()->isImplied(p->prop(), accumulated)) {
        continue;
      }
      // Held until its own parents have been looked at.
      p->incRefCnt();
      // Besides retiring p, the true part makes the test above reject it if another path of the
      // derivation leads to it again, so no clause is pushed twice.
      p->setProp(bdd()->trueNode());
      removeActiveOrPassiveClause(p);
      stats().emptyClauseSubsumptions++;
      toVisit.push(p);
    }
    // Releases the reference taken when u was pushed; c was never pushed, so it has none to give
    // back.
    if (u != c) {
      u->decRefCnt();
    }
    if (toVisit.isEmpty()) {
      return;
    }
    u = toVisit.pop();
  }
}

// ==================================================================== hooks

void SaturationAlgorithm::handleUnsuccessfulActivation(Clause* c) {
  c->setStore(c->store() == Clause::SELECTED_REACTIVATED ? Clause::ACTIVE : Clause::NONE);
}

bool SaturationAlgorithm::handleClauseBeforeActivation(Clause*) { return true; }

void SaturationAlgorithm::onActiveAdded(Clause*) {}

void SaturationAlgorithm::onActiveAddedEvent(Clause* c) {
  if (options().showActive()) {
    printTrace("Active: ", c);
  }
}

// The store encodes membership in both containers, and only the active half is dropped here: a
// REACTIVATED clause still waits in passive and becomes PASSIVE, and a selected one stays
// selected.
void SaturationAlgorithm::onActiveRemoved(Clause* c) {
  switch (c->store()) {
  case Clause::ACTIVE:
    c->setStore(Clause::NONE);
    break;
  case Clause::REACTIVATED:
    c->setStore(Clause::PASSIVE);
    break;
  case Clause::SELECTED_REACTIVATED:
    c->setStore(Clause::SELECTED);
    break;
  default:
    break;
  }
}

void SaturationAlgorithm::onPassiveAdded(Clause* c) {
  onNonRedundantClause(c);
  if (options().showPassive()) {
    printTrace("Passive: ", c);
  }
}

// Counterpart of onActiveRemoved for the passive half. Other stores are left alone, so a clause
// already marked as selected keeps its mark.
void SaturationAlgorithm::onPassiveRemoved(Clause* c) {
  if (c->store() == Clause::PASSIVE) {
    c->setStore(Clause::NONE);
  } else if (c->store() == Clause::REACTIVATED) {
    c->setStore(Clause::ACTIVE);
  }
}

void SaturationAlgorithm::onUnprocessedSelected(Clause*) {}

void SaturationAlgorithm::onClauseRetained(Clause*) {}

bool SaturationAlgorithm::isComplete() { return Lib::globalContext.completeStrategy(); }

void SaturationAlgorithm::onParenthood(Clause* child, Clause* parent) {
  if (_symbolEliminator) {
    _symbolEliminator->onParenthood(child, parent);
  }
}

void SaturationAlgorithm::onNonRedundantClause(Clause* c) {
  if (_symbolEliminator) {
    _symbolEliminator->onNonRedundantClause(c);
  }
}

// ============================================================== containers

ClauseIterator SaturationAlgorithm::passiveClauses() { return _passive->iterator(); }

ClauseIterator SaturationAlgorithm::activeClauses() {
  // Without a generating literal index the iterator is empty even if there are active clauses, so
  // use activeClauseCount for their number.
  Indexing::LiteralIndexingStructure* index = _indexManager.generatingLiteralStructure();
  if (!index) {
    return ClauseIterator::getEmpty();
  }
  typedef Lib::MappingIterator<Indexing::SLQueryResultIterator, ClauseOfResult> Clauses;
  return ClauseIterator(new Lib::ProxyIterator<Clause*, Clauses>(Clauses(index->getAll(), ClauseOfResult())));
}

unsigned SaturationAlgorithm::activeClauseCount() { return _active->size(); }

unsigned SaturationAlgorithm::passiveClauseCount() { return _passive->size(); }

} // namespace Saturation
