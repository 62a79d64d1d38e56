// Building a saturation algorithm and its engines from the global options.

#include "Inferences/BDDMarkingSubsumption.hpp"
#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/BackwardSubsumptionResolution.hpp"
#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/CompositeISE.hpp"
#include "Inferences/Condensation.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/EqualityResolution.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/FastCondensation.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/ForwardLiteralRewriting.hpp"
#include "Inferences/InterpretedEvaluation.hpp"
#include "Inferences/InterpretedSimplifier.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/Superposition.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/BSplitter.hpp"
#include "Saturation/ConsequenceFinder.hpp"
#include "Saturation/Discount.hpp"
#include "Saturation/LRS.hpp"
#include "Saturation/Otter.hpp"
#include "Saturation/SWBSplitterWithBDDs.hpp"
#include "Saturation/SWBSplitterWithoutBDDs.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Saturation/SymbolEliminator.hpp"
#include "Shell/Options.hpp"

namespace Saturation {

namespace {

typedef Shell::Options Opt;

// Read afresh from the global context at each call, so the options must be in place there before
// createFromOptions starts.
const Opt& options() { return *Lib::globalContext.options; }

// The file name under which refused option combinations are reported.
const char* const CONSTRUCTION = "Saturation/SaturationAlgorithm_Construction";

// Whether every function symbol is a constant (also when there is none).
bool onlyConstants() {
  const Kernel::Signature& signature = *Lib::globalContext.signature;
  for (unsigned f = 0; f < signature.functions(); f++) {
    // One function of positive arity settles it: with a/0 and b/0 the loop runs out and gives
    // true, with f/1 added it gives false.
    if (signature.getFunction(f)->arity() != 0) {
      return false;
    }
  }
  return true;
}

// Takes over both raw pointers from the caller: they go into the algorithm that is built, or are
// deleted before the throw.
SaturationAlgorithm* newAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector) {
  switch (options().saturationAlgorithm()) {
  case Opt::SaturationAlgorithm::LRS:
    return new LRS(passive, selector);
  case Opt::SaturationAlgorithm::OTTER:
    return new Otter(passive, selector);
  case Opt::SaturationAlgorithm::DISCOUNT:
    return new Discount(passive, selector);
  }
  // Reached only by an option value that no case names. Without these deletes the throw would lose
  // both objects, as no smart pointer holds them yet.
  delete passive;
  delete selector;
  throw Lib::NotImplementedException(CONSTRUCTION, 229);
}

// The splitter that `splitting` asks for: none when off; backtracking
// splitting over split levels; splitting without
// backtracking names its components by BDD variables when propositional
// parts are BDDs, else by new predicates.
void addSplitter(SaturationAlgorithm* salg) {
  // There is no default case: a value outside these three leaves the algorithm without a splitter,
  // just as OFF does.
  switch (options().splitting()) {
  case Opt::Splitting::OFF:
    return;
  case Opt::Splitting::BACKTRACKING:
    salg->setSplitter(new BSplitter());
    return;
  case Opt::Splitting::NOBACKTRACKING:
    if (options().propositionalToBDD()) {
      salg->setSplitter(new SWBSplitterWithBDDs());
    } else {
      salg->setSplitter(new SWBSplitterWithoutBDDs());
    }
    return;
  }
}

} // namespace

// Works from the inside out: the ordering, the passive container and the selector, the algorithm
// around them, then the engines and optional helpers attached to it. Several steps throw on option
// values they refuse, so a caller gets either a fully equipped algorithm or an exception.
Lib::SmartPtr<SaturationAlgorithm> SaturationAlgorithm::createFromOptions() {
  // The flag is worked out from the signature as it stands at this call; function symbols added
  // later do not change it.
  Kernel::Ordering::createGlobal(onlyConstants());
  PassiveClauseContainer* passive = createPassiveContainer();
  Kernel::LiteralSelector* selector = Kernel::LiteralSelector::createSelector(options().selection());
  // Held from here on so that a refusal below frees what was built.
  Lib::SmartPtr<SaturationAlgorithm> salg(newAlgorithm(passive, selector));

  salg->setGeneratingInferenceEngine(createGIE());
  salg->setImmediateSimplifier(createISE());
  addForwardSimplifiers(salg.ptr());
  addBackwardSimplifiers(salg.ptr());

  if (options().mode() == Opt::Mode::CONSEQUENCE_FINDING) {
    salg->setConsequenceFinder(new ConsequenceFinder());
  }
  if (options().showSymbolElimination()) {
    salg->setSymbolEliminator(new SymbolEliminator());
  }
  addSplitter(salg.ptr());
  if (options().bddMarkingSubsumption()) {
    salg->setBDDMarkingSubsumption(new Inferences::BDDMarkingSubsumption());
  }
  return salg;
}

PassiveClauseContainer* SaturationAlgorithm::createPassiveContainer() {
  auto* passive = new AWPassiveClauseContainer();
  passive->setAgeWeightRatio(options().ageRatio(), options().weightRatio());
  return passive;
}

// Each engine goes in at the front, so the finished order is the reverse of the code: binary
// resolution, factoring, superposition, equality resolution, equality factoring. To place a new
// engine last, add it first.
SaturationAlgorithm::GeneratingEngineHandle SaturationAlgorithm::createGIE() {
  typedef Inferences::CompositeGIE::EngineHandle Handle;
  auto* gie = new Inferences::CompositeGIE();
  // The handle takes the composite before any engine is created, so an exception from a later
  // allocation does not leak it.
  GeneratingEngineHandle result(gie);
  gie->addFront(Handle(new Inferences::EqualityFactoring()));
  gie->addFront(Handle(new Inferences::EqualityResolution()));
  gie->addFront(Handle(new Inferences::Superposition()));
  gie->addFront(Handle(new Inferences::Factoring()));
  gie->addFront(Handle(new Inferences::BinaryResolution()));
  return result;
}

// Front insertion as in createGIE: the order ends up as duplicate literal removal, tautology
// deletion, trivial inequality removal, then interpreted evaluation if enabled, with condensation,
// if any, last. Moving a block changes that order.
SaturationAlgorithm::ImmediateEngineHandle SaturationAlgorithm::createISE() {
  typedef Inferences::CompositeISE::EngineHandle Handle;
  auto* ise = new Inferences::CompositeISE();
  ImmediateEngineHandle result(ise);
  switch (options().condensation()) {
  case Opt::Condensation::FAST:
    ise->addFront(Handle(new Inferences::FastCondensation()));
    break;
  case Opt::Condensation::ON:
    ise->addFront(Handle(new Inferences::Condensation()));
    break;
  case Opt::Condensation::OFF:
    break;
  }
  if (options().interpretedEvaluation()) {
    ise->addFront(Handle(new Inferences::InterpretedEvaluation()));
  }
  ise->addFront(Handle(new Inferences::TrivialInequalitiesRemovalISE()));
  ise->addFront(Handle(new Inferences::TautologyDeletionISE()));
  ise->addFront(Handle(new Inferences::DuplicateLiteralRemovalISE()));
  return result;
}

// Subsumption, added last, ends up in front, followed by demodulation, literal rewriting and
// interpreted simplification, each present only if its option is on.
void SaturationAlgorithm::addForwardSimplifiers(SaturationAlgorithm* salg) {
  if (options().interpretedSimplification()) {
    salg->addForwardSimplifierToFront(ForwardEngineHandle(new Inferences::InterpretedSimplifier()));
  }
  if (options().forwardLiteralRewriting()) {
    salg->addForwardSimplifierToFront(ForwardEngineHandle(new Inferences::ForwardLiteralRewriting()));
  }
  // all and preordered build the same engine: it reads the option itself.
  if (options().forwardDemodulation() != Opt::Demodulation::OFF) {
    salg->addForwardSimplifierToFront(ForwardEngineHandle(new Inferences::ForwardDemodulation()));
  }
  // One engine does both jobs, and its flag switches resolution on: subsumption alone passes
  // false, both options together pass true. Resolution alone has no engine to carry it and is
  // refused. By then salg may already hold simplifiers, which the smart pointer in
  // createFromOptions frees during the throw.
  if (options().forwardSubsumption()) {
    salg->addForwardSimplifierToFront(
        ForwardEngineHandle(new Inferences::CTFwSubsAndRes(options().forwardSubsumptionResolution())));
  } else if (options().forwardSubsumptionResolution()) {
    throw Lib::UserErrorException("Forward subsumption resolution requires forward subsumption to be enabled.");
  }
}

void SaturationAlgorithm::addBackwardSimplifiers(SaturationAlgorithm* salg) {
  switch (options().backwardDemodulation()) {
  case Opt::Demodulation::ALL:
    salg->addBackwardSimplifierToFront(BackwardEngineHandle(new Inferences::BackwardDemodulation()));
    break;
  // Refused here although addForwardSimplifiers accepts the same value for forward demodulation.
  case Opt::Demodulation::PREORDERED:
    throw Lib::NotImplementedException(CONSTRUCTION, 167);
  case Opt::Demodulation::OFF:
    break;
  }
  Opt::Subsumption subsumption = options().backwardSubsumption();
  if (subsumption != Opt::Subsumption::OFF) {
    salg->addBackwardSimplifierToFront(BackwardEngineHandle(
        new Inferences::SLQueryBackwardSubsumption(subsumption == Opt::Subsumption::UNIT_ONLY)));
  }
  // Unlike the forward pair, this does not depend on backward subsumption and may be enabled
  // alone. The flag is true just for UNIT_ONLY; another value that is not OFF builds the engine
  // with false.
  Opt::Subsumption resolution = options().backwardSubsumptionResolution();
  if (resolution != Opt::Subsumption::OFF) {
    salg->addBackwardSimplifierToFront(BackwardEngineHandle(
        new Inferences::BackwardSubsumptionResolution(resolution == Opt::Subsumption::UNIT_ONLY)));
  }
}

} // namespace Saturation
