#ifndef SATURATION_SATURATION_ALGORITHM_HPP
#define SATURATION_SATURATION_ALGORITHM_HPP

#include <memory>
#include <utility>

#include "Indexing/IndexManager.hpp"
#include "Indexing/VariantClauseMerger.hpp"
#include "Inferences/BDDMarkingSubsumption.hpp"
#include "Inferences/EngineMembers.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Inferences/PropositionalToBDDISE.hpp"
#include "Kernel/ClauseIterator.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/SmartPtr.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/Limits.hpp"
#include "Shell/Statistics.hpp"

namespace Kernel {
class Clause;
class LiteralSelector;
class Ordering;
class SATCheckedBDDConjunction;
} // namespace Kernel

namespace Saturation {

class ConsequenceFinder;
class PassiveClauseContainer;
class Splitter;
class SymbolEliminator;

// The given-clause loop. New clauses go through immediate simplification
// into the unprocessed container, through forward simplification into the
// passive container, and, once selected, into the active container, where
// the generating engine draws its conclusions from them. The loop ends with
// a refutation, with an empty passive container, or at the time limit.
//
// Every store change goes through Kernel::Clause::setStore; the containers
// announce added, removed and selected clauses and the algorithm's hooks
// keep the stores in step. The subclasses decide which container the
// simplifying indexes follow and when backward simplification runs.
//
// References: the new-clause stack holds one reference on each clause it
// keeps; a clause that passes forward simplification gets one that is never
// released, so kept clauses are never freed.
//
// `currentInstance` points to the algorithm that exists at the moment (null
// before the first one is built and after it is destroyed); while it exists
// its passive container is the registered one. The empty clauses collected
// while looking for a propositional contradiction belong to one algorithm:
// a later algorithm in the process starts without them.
//
// Calling order for one run: construction, engines attached, addInputClauses,
// saturate (once), destruction.
class SaturationAlgorithm : public Inferences::BDDMarkingSubsumption::Containers {
public:
  typedef Lib::SmartPtr<Inferences::GeneratingInferenceEngine> GeneratingEngineHandle;
  typedef Lib::SmartPtr<Inferences::ImmediateSimplificationEngine> ImmediateEngineHandle;
  typedef Lib::SmartPtr<Inferences::ForwardSimplificationEngine> ForwardEngineHandle;
  typedef Lib::SmartPtr<Inferences::BackwardSimplificationEngine> BackwardEngineHandle;

  // How saturate ended: the reason and, for REFUTATION, the empty clause.
  typedef std::pair<Shell::Statistics::TerminationReason, Kernel::Clause*> Result;

  // Signals a refutation from anywhere inside the loop to saturate.
  class RefutationFoundException {
  public:
    explicit RefutationFoundException(Kernel::Clause* refutation) : refutation(refutation) {}
    Kernel::Clause* refutation;
  };

  // Takes over the passive container and the literal selector (either may
  // be null: no passive container given means a new age-weight one with the
  // options' ratios). Becomes the current instance and registers the passive
  // container; sets the limits (0, max_weight) when max_weight is not 0.
  SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector);
  SaturationAlgorithm(const SaturationAlgorithm&) = delete;
  SaturationAlgorithm& operator=(const SaturationAlgorithm&) = delete;
  // Fills "Final active clauses" and "Final passive clauses", detaches the
  // containers and engines and deletes what it owns.
  ~SaturationAlgorithm() override;

  // ---- building from the options

  // Installs the global ordering (the one for effectively propositional
  // problems when every function symbol is a constant), then builds the
  // algorithm class, the passive container, the literal selector and the
  // engines that the options ask for. Refuses option combinations it cannot
  // build by throwing; the algorithm made so far is freed then.
  static Lib::SmartPtr<SaturationAlgorithm> createFromOptions();
  // A new age-weight container with the ratios of age_weight_ratio.
  static PassiveClauseContainer* createPassiveContainer();
  // Binary resolution, factoring, superposition, equality resolution and
  // equality factoring, applied in this order.
  static GeneratingEngineHandle createGIE();
  // Duplicate literals, tautologies, trivial inequalities, then (by the
  // options) interpreted evaluation and condensation, applied in this order.
  static ImmediateEngineHandle createISE();
  // Subsumption (with resolution), demodulation, literal rewriting,
  // interpreted simplification, each by its option, applied in this order.
  static void addForwardSimplifiers(SaturationAlgorithm* salg);
  // Subsumption resolution, subsumption, demodulation, each by its option,
  // applied in this order.
  static void addBackwardSimplifiers(SaturationAlgorithm* salg);

  // ---- engines and attached objects

  void setGeneratingInferenceEngine(const GeneratingEngineHandle& engine);
  void setImmediateSimplifier(const ImmediateEngineHandle& engine);
  // Engines at the head of the list run first.
  void addForwardSimplifierToFront(const ForwardEngineHandle& engine);
  void addBackwardSimplifierToFront(const BackwardEngineHandle& engine);
  // Takes the splitter over (null: none).
  void setSplitter(Splitter* splitter);
  // Takes the BDD-marking subsumption over (null: none).
  void setBDDMarkingSubsumption(Inferences::BDDMarkingSubsumption* subsumption);
  // Take the consequence finder and the symbol eliminator over (null: none).
  void setConsequenceFinder(ConsequenceFinder* finder);
  void setSymbolEliminator(SymbolEliminator* eliminator);

  // ---- the run

  void addInputClauses(Kernel::ClauseIterator clauses);
  void addInputClause(Kernel::Clause* c);
  Result saturate();

  // Takes a clause made by an engine, the splitter or the variant merger
  // into the loop.
  virtual void addNewClause(Kernel::Clause* c);
  // Takes a clause out of the passive and/or active container by its
  // store; during generation the removal waits until generation is over.
  void removeActiveOrPassiveClause(Kernel::Clause* c) override;
  // Forward simplification of c; false when c is not kept.
  bool forwardSimplify(Kernel::Clause* c);
  // Retires the kept clauses that c simplifies.
  void backwardSimplify(Kernel::Clause* c);
  // Reports a clause simplified away, with its replacement (or null) and
  // the premises of the step.
  void onClauseReduction(Kernel::Clause* cl, Kernel::Clause* replacement, Kernel::ClauseIterator premises);
  void onClauseReduction(Kernel::Clause* cl, Kernel::Clause* replacement, Kernel::Clause* premise);
  void onClauseReduction(Kernel::Clause* cl, Kernel::Clause* replacement, Kernel::Clause* premise,
                         Kernel::Clause* secondPremise);
  // An empty clause: the refutation, or one more propositional fact on the
  // way to a contradiction of the collected ones.
  void handleEmptyClause(Kernel::Clause* c);
  // Retires the kept ancestors of c whose propositional part follows from
  // the accumulated part.
  void performEmptyClauseSubsumption(Kernel::Clause* c, Kernel::BDDNode* accumulated);

  // Hooks of derivation links and surviving clauses, forwarded to the
  // symbol eliminator when there is one.
  virtual void onParenthood(Kernel::Clause* child, Kernel::Clause* parent);
  virtual void onNonRedundantClause(Kernel::Clause* c);

  // ---- what engines, splitters and tests read

  Kernel::ClauseIterator passiveClauses() override;
  // The clause of every entry of the generating literal index: a clause
  // once per indexed literal.
  Kernel::ClauseIterator activeClauses() override;
  unsigned activeClauseCount() override;
  unsigned passiveClauseCount() override;

  Limits* getLimits() { return &_limits; }
  // The process-wide ordering in force (made on first request).
  Kernel::Ordering* getOrdering() const;
  Kernel::LiteralSelector* getLiteralSelector() const { return _selector; }
  Indexing::IndexManager* getIndexManager() { return &_indexManager; }
  Indexing::VariantClauseMerger* getVariantMerger() { return &_variantMerger; }
  Splitter* getSplitter() const { return _splitter; }
  Inferences::BDDMarkingSubsumption* getBDDMarkingSubsumption() const { return _bddMarkingSubsumption; }
  ConsequenceFinder* getConsequenceFinder() const { return _consequenceFinder; }
  SymbolEliminator* getSymbolEliminator() const { return _symbolEliminator; }
  const GeneratingEngineHandle& getGeneratingInferenceEngine() const { return _generator; }
  const ImmediateEngineHandle& getImmediateSimplifier() const { return _immediateSimplifier; }
  // The forward and backward engines, the one applied first at the head.
  const Inferences::EngineMembers<Inferences::ForwardSimplificationEngine>& forwardSimplifiers() const {
    return _forwardSimplifiers;
  }
  const Inferences::EngineMembers<Inferences::BackwardSimplificationEngine>& backwardSimplifiers() const {
    return _backwardSimplifiers;
  }
  PassiveClauseContainer* getPassiveClauseContainer() const { return _passive; }
  PassiveClauseContainer* passive() const { return _passive; }
  ActiveClauseContainer* getActiveClauseContainer() const { return _active; }
  UnprocessedClauseContainer* getUnprocessedClauseContainer() const { return _unprocessed; }
  // Milliseconds of the run stopwatch since saturate began.
  int timeSinceStart() const;
  int startTime() const { return _startTime; }

  // The containers whose events the simplifying and the generating indexes
  // follow.
  virtual ClauseContainer* getSimplificationClauseContainer() = 0;
  virtual ClauseContainer* getGenerationClauseContainer() = 0;

  static SaturationAlgorithm* currentInstance;

protected:
  // A selected clause that was not activated: SELECTED_REACTIVATED goes
  // back to ACTIVE, anything else to NONE.
  virtual void handleUnsuccessfulActivation(Kernel::Clause* c);
  // False: the selected clause is not activated (the loop goes on).
  virtual bool handleClauseBeforeActivation(Kernel::Clause* c);
  virtual void onActiveAdded(Kernel::Clause* c);
  virtual void onActiveRemoved(Kernel::Clause* c);
  virtual void onPassiveAdded(Kernel::Clause* c);
  virtual void onPassiveRemoved(Kernel::Clause* c);
  virtual void onUnprocessedSelected(Kernel::Clause* c);
  virtual void onClauseRetained(Kernel::Clause* c);
  // Whether an empty passive container means the clauses are satisfiable
  // (Lib::GlobalContext::completeStrategy: never with interpreted symbols
  // or with colours in use).
  virtual bool isComplete();

  // The step parts of the loop.
  void doUnprocessedLoop();
  void newClausesToUnprocessed();
  void addUnprocessedClause(Kernel::Clause* c);
  bool activate(Kernel::Clause* c);
  void addInputSOSClause(Kernel::Clause* c);
  void onNewClause(Kernel::Clause* c);
  void onNewPropositionalClause(Kernel::Clause* c);
  void addToPassive(Kernel::Clause* c);
  void reactivate(Kernel::Clause* c);
  bool clausesFlushed() const;
  void onAllProcessed();
  static bool isRefutation(Kernel::Clause* c);

private:
  class TotalSimplificationPerformer;

  void onActiveAddedEvent(Kernel::Clause* c);
  void onActiveRemovedEvent(Kernel::Clause* c) { onActiveRemoved(c); }
  void onPassiveAddedEvent(Kernel::Clause* c) { onPassiveAdded(c); }
  void onPassiveRemovedEvent(Kernel::Clause* c) { onPassiveRemoved(c); }
  void onUnprocessedSelectedEvent(Kernel::Clause* c) { onUnprocessedSelected(c); }
  // The immediate simplifier's result for c, with the replacement taken in
  // and the reduction reported; null when c did not survive as it is.
  Kernel::Clause* doImmediateSimplification(Kernel::Clause* c);
  // Refutation found after combining the propositional parts.
  [[noreturn]] void refute(Kernel::Clause* c);
  void handleEmptyClauseBySat(Kernel::Clause* c);
  void handleEmptyClauseByBdds(Kernel::Clause* c);
  void printTrace(const char* prefix, Kernel::Clause* c);

  Limits _limits;
  Indexing::IndexManager _indexManager;
  int _startTime;
  bool _propositionalToBDD;
  bool _postponing;
  Lib::Stack<Kernel::Clause*> _newClauses;
  Lib::Stack<Kernel::Clause*> _postponedRemovals;
  UnprocessedClauseContainer* _unprocessed;
  PassiveClauseContainer* _passive;
  ActiveClauseContainer* _active;
  GeneratingEngineHandle _generator;
  ImmediateEngineHandle _immediateSimplifier;
  Inferences::EngineMembers<Inferences::ForwardSimplificationEngine> _forwardSimplifiers;
  Inferences::EngineMembers<Inferences::BackwardSimplificationEngine> _backwardSimplifiers;
  Kernel::LiteralSelector* _selector;
  Splitter* _splitter;
  Inferences::PropositionalToBDDISE _propositionalToBDDEngine;
  Inferences::BDDMarkingSubsumption* _bddMarkingSubsumption;
  ConsequenceFinder* _consequenceFinder;
  SymbolEliminator* _symbolEliminator;
  Indexing::VariantClauseMerger _variantMerger;

  // The empty clauses with propositional parts met so far: with
  // sat_solver_for_empty_clause the conjunction of their parts and their
  // versions, else the one clause that accumulates them. Each keeps a
  // reference that is never released.
  std::unique_ptr<Kernel::SATCheckedBDDConjunction> _emptyClauseConjunction;
  Lib::Stack<Kernel::InferenceStore::UnitSpec> _emptyClauseVersions;
  Kernel::Clause* _accumulatedEmptyClause;
};

} // namespace Saturation

#endif
