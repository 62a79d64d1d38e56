// Reads a cnf problem, saturates its clauses with the Otter loop
// (resolution, factoring, superposition, equality resolution and
// factoring; clean-up, subsumption and demodulation) and, after a
// refutation, prints the proof in the given format (a value of the proof
// option). Exits 0 after a refutation, 1 otherwise.
//
//   refute <problem> <on|proofcheck|tptp>

#include <iostream>
#include <string>

#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/CompositeISE.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/EqualityResolution.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/Superposition.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/Otter.hpp"
#include "Shell/Options.hpp"
#include "Shell/TptpParser.hpp"

using namespace Inferences;
using Saturation::SaturationAlgorithm;

namespace {

// Builds the saturation loop from the global options, so main must have set them before the call.
// The passive container takes its age and weight ratios, and the literal selector its mode, from
// that same object. The new engines are handed over through handles, and main uses the result for
// addInputClause and then saturate.
SaturationAlgorithm* buildAlgorithm() {
  const Shell::Options& options = *Lib::globalContext.options;
  auto* passive = new Saturation::AWPassiveClauseContainer();
  passive->setAgeWeightRatio(options.ageRatio(), options.weightRatio());
  SaturationAlgorithm* salg =
      new Saturation::Otter(passive, Kernel::LiteralSelector::createSelector(options.selection()));

  // Each addFront puts its engine ahead of those added before, so the list stands in reverse of
  // the calls: BinaryResolution ends up first and EqualityFactoring last. A new engine added at
  // the end of this block would go to the front.
  auto* generating = new CompositeGIE();
  generating->addFront(CompositeGIE::EngineHandle(new EqualityFactoring()));
  generating->addFront(CompositeGIE::EngineHandle(new EqualityResolution()));
  generating->addFront(CompositeGIE::EngineHandle(new Superposition()));
  generating->addFront(CompositeGIE::EngineHandle(new Factoring()));
  generating->addFront(CompositeGIE::EngineHandle(new BinaryResolution()));
  salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(generating));

  // The same reversal applies here: duplicate literals are removed first, then tautologies are
  // deleted, and trivial inequalities come last.
  auto* immediate = new CompositeISE();
  immediate->addFront(CompositeISE::EngineHandle(new TrivialInequalitiesRemovalISE()));
  immediate->addFront(CompositeISE::EngineHandle(new TautologyDeletionISE()));
  immediate->addFront(CompositeISE::EngineHandle(new DuplicateLiteralRemovalISE()));
  salg->setImmediateSimplifier(SaturationAlgorithm::ImmediateEngineHandle(immediate));

  // CTFwSubsAndRes is added second and so stands ahead of ForwardDemodulation. Swapping the two
  // calls would swap their places.
  salg->addForwardSimplifierToFront(SaturationAlgorithm::ForwardEngineHandle(new ForwardDemodulation()));
  salg->addForwardSimplifierToFront(SaturationAlgorithm::ForwardEngineHandle(new CTFwSubsAndRes(true)));
  salg->addBackwardSimplifierToFront(SaturationAlgorithm::BackwardEngineHandle(new BackwardDemodulation()));
  return salg;
}

} // namespace

// Status 2 marks a run that gave no answer: wrong usage, a unit that is not a clause, or a
// Lib::Exception. Status 1 is then left for a saturation that ended without a refutation.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <problem> <on|proofcheck|tptp>\n";
    return 2;
  }
  try {
    Shell::Options& options = *Lib::globalContext.options;
    options.setByLongName("proof", argv[2]);
    options.setByLongName("output_axiom_names", "on");
    options.setInputFile(argv[1]);

    bool conjectureSeen = false;
    Kernel::UnitList* units = Shell::TptpParser::parseFile(argv[1], conjectureSeen);
    // The ordering is created after parsing, when the problem's symbols have been read, and before
    // buildAlgorithm and saturation.
    Kernel::Ordering::createGlobal(false);
    Kernel::Unit::onPreprocessingEnd();
    SaturationAlgorithm* salg = buildAlgorithm();
    for (Kernel::UnitList* u = units; u; u = u->tail()) {
      // The check guards the static_cast below, which is valid only for a clause. One formula unit
      // ends the run before saturate is called, even if earlier clauses were already added.
      if (!u->head()->isClause()) {
        std::cerr << "not a cnf problem\n";
        return 2;
      }
      salg->addInputClause(static_cast<Kernel::Clause*>(u->head()));
    }
    SaturationAlgorithm::Result result = salg->saturate();
    // The second part of the result is used only after a refutation, where it is the root from
    // which outputProof prints.
    if (result.first != Shell::Statistics::REFUTATION) {
      return 1;
    }
    Kernel::InferenceStore::instance()->outputProof(std::cout, result.second);
    std::cout.flush();
    return 0;
  } catch (const Lib::Exception& e) {
    std::cerr << e.message() << "\n";
    return 2;
  }
}
