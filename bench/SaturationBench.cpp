// The given-clause loop. GivenClauses: Otter and LRS saturating a fixed
// generated set of ground clauses (80 clauses of three literals over 24
// ground atoms, built once) with resolution, factoring, clean-up and
// forward subsumption; reported as given clauses per second. Loop against
// PassiveOnly: the loop's cost per clause with a generating engine that
// yields nothing (a clause goes new -> unprocessed -> passive -> active)
// against the passive container's insert plus popSelected alone, over the
// same 10,000 unit clauses; "ratio Loop/PassiveOnly" after the run is how
// many times the loop costs the container alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/CompositeISE.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "PairedReporter.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/LRS.hpp"
#include "Saturation/Otter.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Saturation::SaturationAlgorithm;

// Returns the positive literal predicate(constant). The one argument is passed as the address of
// the local TermList, which serves as an array of length one. Callers that want the negative
// literal take the complement of the result.
Literal* atom(const std::string& predicate, const std::string& constant) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  TermList c(Term::create(signature->addFunction(constant, 0), 0, nullptr));
  return Literal::create(signature->addPredicate(predicate, 1), 1, true, false, &c);
}

// Makes a new clause on each call, with its own Inference, while the literals themselves are
// shared between calls. Repeated or complementary literals are passed on as they are; nothing is
// filtered here.
Clause* clauseOf(const std::vector<Literal*>& literals) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  return Clause::fromStack(stack, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
}

// Every benchmark calls this first, and the library may enter a benchmark function several times
// while it settles the iteration count, so the static flag lets the work happen once per process.
void setUp() {
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  Lib::globalContext.options->setByLongName("time_limit", "0");
  Lib::globalContext.options->setByLongName("propositional_to_bdd", "off");
  // Names all 6 * 4 = 24 ground atoms, and u(c0) below, so that their symbols are in the signature
  // before the global ordering is created. A benchmark that needs another symbol should introduce
  // it here, ahead of createGlobal.
  for (unsigned p = 0; p < 6; p++) {
    for (unsigned c = 0; c < 4; c++) {
      atom("p" + std::to_string(p), "c" + std::to_string(c));
    }
  }
  atom("u", "c0");
  Kernel::Ordering::createGlobal(false);
}

// The literals of the fixed set, drawn once.
const std::vector<std::vector<Literal*>>& fixedSet() {
  // Literals are kept rather than clauses because each run needs fresh clauses of its own. The
  // fixed seed gives the Otter and LRS runs the same problem.
  static std::vector<std::vector<Literal*>> set;
  if (set.empty()) {
    std::mt19937 random(2024);
    for (unsigned i = 0; i < 80; i++) {
      std::vector<Literal*> literals;
      for (unsigned k = 0; k < 3; k++) {
        Literal* l = atom("p" + std::to_string(random() % 6), "c" + std::to_string(random() % 4));
        // An odd draw keeps the atom positive, an even one negates it. The three draws of a clause
        // are independent, so one atom can turn up twice in it; the duplicate literal and
        // tautology engines attached below have such clauses to work on.
        literals.push_back(random() % 2 ? l : Literal::complementary(l));
      }
      set.push_back(literals);
    }
  }
  return set;
}

// The container is handed to the algorithm's constructor, and the benchmarks then delete only the
// algorithm. The ratio 1:1 gives selection by age and by weight equal shares.
Saturation::PassiveClauseContainer* passive() {
  auto* container = new Saturation::AWPassiveClauseContainer();
  container->setAgeWeightRatio(1, 1);
  return container;
}

Kernel::LiteralSelector* selector() { return Kernel::LiteralSelector::createSelector(10); }

// Engines are put in at the front, so the last one added comes first: resolution ahead of
// factoring, and duplicate literal removal ahead of tautology deletion and the trivial
// inequalities.
void attachEngines(SaturationAlgorithm* salg) {
  auto* generating = new Inferences::CompositeGIE();
  generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::Factoring()));
  generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::BinaryResolution()));
  salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(generating));
  auto* immediate = new Inferences::CompositeISE();
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::TrivialInequalitiesRemovalISE()));
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::TautologyDeletionISE()));
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::DuplicateLiteralRemovalISE()));
  salg->setImmediateSimplifier(SaturationAlgorithm::ImmediateEngineHandle(immediate));
  salg->addForwardSimplifierToFront(SaturationAlgorithm::ForwardEngineHandle(new Inferences::CTFwSubsAndRes(false)));
}

// Building the clauses and the algorithm is outside the timing. Adding the inputs, saturating and
// deleting the algorithm are inside it.
template <class Algorithm>
void BM_GivenClauses(benchmark::State& state) {
  setUp();
  const std::vector<std::vector<Literal*>>& set = fixedSet();
  uint64_t given = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Clause*> inputs;
    for (const auto& literals : set) {
      inputs.push_back(clauseOf(literals));
    }
    Kernel::Unit::onPreprocessingEnd();
    // The counter belongs to the process-wide statistics and runs on across iterations, so only
    // the difference counts: 500 before and 740 after add 240 given clauses.
    uint32_t before = Lib::globalContext.statistics->activeClauses;
    SaturationAlgorithm* salg = new Algorithm(passive(), selector());
    attachEngines(salg);
    state.ResumeTiming();
    for (Clause* c : inputs) {
      salg->addInputClause(c);
    }
    benchmark::DoNotOptimize(salg->saturate());
    delete salg;
    given += Lib::globalContext.statistics->activeClauses - before;
  }
  // kIsRate divides the total over all iterations by the measured time: 2,400 given clauses in
  // half a second are shown as 4,800 per second.
  state.counters["given/s"] = benchmark::Counter(static_cast<double>(given), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_GivenClauses, Saturation::Otter)->Name("BM_GivenClauses/otter")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GivenClauses, Saturation::LRS)->Name("BM_GivenClauses/lrs")->Unit(benchmark::kMillisecond);

// Unit clauses u(c0) of distinct unit numbers, made once, referenced here
// and reused: a run leaves them active, the next one starts them again
// without a store.
const std::vector<Clause*>& units(size_t n) {
  static std::vector<Clause*> clauses;
  // The list only grows, so a call with a smaller n gets the longer list back. The item counts
  // below rely on both users asking for the same 10,000.
  while (clauses.size() < n) {
    clauses.push_back(clauseOf({atom("u", "c0")}));
    // Held here, so that going back to no store never frees them.
    clauses.back()->incRefCnt();
  }
  return clauses;
}

class NothingGenerated : public Inferences::GeneratingInferenceEngine {
public:
  // With no conclusions coming back, the passive container only drains, and saturation ends once
  // the inputs are used up.
  Kernel::ClauseIterator generate(Clause*) override { return Kernel::ClauseIterator::getEmpty(); }
};

// No simplifier is attached, since all the units are the same literal u(c0) and a subsumption or
// duplicate check could remove them before they reach the passive container.
void BM_Loop(benchmark::State& state) {
  setUp();
  const std::vector<Clause*>& clauses = units(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The previous iteration left these clauses in a store of an algorithm that is now deleted.
    // They must be back at NONE before a new algorithm takes them as input.
    for (Clause* c : clauses) {
      c->setStore(Clause::NONE);
    }
    SaturationAlgorithm* salg = new Saturation::Otter(passive(), selector());
    salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(new NothingGenerated()));
    state.ResumeTiming();
    for (Clause* c : clauses) {
      salg->addInputClause(c);
    }
    benchmark::DoNotOptimize(salg->saturate());
    state.PauseTiming();
    delete salg;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Loop)->Arg(10000)->Unit(benchmark::kMillisecond);

// All clauses go in before the first is taken out, so the queues reach their full 10,000 entries.
// Creating and deleting the container is not timed, as with the algorithm in BM_Loop.
void BM_PassiveOnly(benchmark::State& state) {
  setUp();
  const std::vector<Clause*>& clauses = units(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto* container = new Saturation::AWPassiveClauseContainer();
    state.ResumeTiming();
    for (Clause* c : clauses) {
      container->addClause(c);
    }
    while (!container->isEmpty()) {
      benchmark::DoNotOptimize(container->popSelected());
    }
    state.PauseTiming();
    delete container;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PassiveOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The first name is the divisor: 10 ms for BM_PassiveOnly and 30 ms for BM_Loop give a ratio of
  // 3. BM_GivenClauses takes no part in the pairing.
  PairedReporter reporter("BM_PassiveOnly", "BM_Loop");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
