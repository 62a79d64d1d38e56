// The passive container's hot paths under the limited resource strategy.
// Insert: N unit clauses of random weights and ages entering the age and
// the weight queue (the weight comparison on every step). UpdateLimits: the
// limit computation for N/2 reachable selections over what N clauses leave
// once those limits dropped the clauses beyond them (about N/2, the count
// "held"), at the ratios 1:1 (both queues replayed together) and 0:1 (the
// weight queue; the age queue alone is walked the same way). The limits
// come out the same every round, so no round drops anything. The clauses
// are the same in every run (fixed seed), so the figures of two trees
// compare.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/Otter.hpp"
#include "Shell/Options.hpp"

namespace {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

void setUp() {
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  Lib::globalContext.options->setByLongName("time_limit", "0");
  Kernel::Ordering::createGlobal(false);
}

// p(f^k(a)): weight k + 2.
Literal* heavy(unsigned k) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  TermList t(Term::create(signature->addFunction("a", 0), 0, nullptr));
  unsigned f = signature->addFunction("f", 1);
  for (unsigned i = 0; i < k; i++) {
    t = TermList(Term::create(f, 1, &t));
  }
  return Literal::create(signature->addPredicate("p", 1), 1, true, false, &t);
}

// n clauses of weights 2 to 41 and ages 0 to n/8, a third of them axioms,
// in random order; held here so that leaving a container frees none.
const std::vector<Clause*>& clauses(size_t n) {
  static std::vector<Clause*> made;
  if (made.size() != n) {
    made.clear();
    std::mt19937 random(67);
    std::vector<Literal*> literals;
    for (unsigned k = 0; k < 40; k++) {
      literals.push_back(heavy(k));
    }
    for (size_t i = 0; i < n; i++) {
      Lib::Stack<Literal*> stack;
      stack.push(literals[random() % literals.size()]);
      Kernel::Unit::InputType type = random() % 3 == 0 ? Kernel::Unit::AXIOM : Kernel::Unit::CONJECTURE;
      Clause* c = Clause::fromStack(stack, type, new Kernel::Inference(Kernel::Inference::INPUT));
      c->setAge(static_cast<int>(random() % (n / 8 + 1)));
      c->incRefCnt();
      made.push_back(c);
    }
  }
  return made;
}

void fill(Saturation::AWPassiveClauseContainer* container, const std::vector<Clause*>& held) {
  for (Clause* c : held) {
    c->setStore(Clause::PASSIVE);
    container->addClause(c);
  }
}

void BM_Insert(benchmark::State& state) {
  setUp();
  const std::vector<Clause*>& held = clauses(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto* container = new Saturation::AWPassiveClauseContainer();
    container->setAgeWeightRatio(1, 1);
    state.ResumeTiming();
    fill(container, held);
    state.PauseTiming();
    delete container;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Insert)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UpdateLimits(benchmark::State& state) {
  setUp();
  const std::vector<Clause*>& held = clauses(static_cast<size_t>(state.range(0)));
  auto* container = new Saturation::AWPassiveClauseContainer();
  container->setAgeWeightRatio(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  auto* salg = new Saturation::Otter(container, Kernel::LiteralSelector::createSelector(10));
  fill(container, held);
  int64_t reachable = state.range(0) / 2;
  Saturation::Limits* limits = salg->getLimits();
  container->updateLimits(reachable);
  for (auto _ : state) {
    container->updateLimits(reachable);
    benchmark::DoNotOptimize(limits->maxAge());
    benchmark::DoNotOptimize(limits->maxWeight());
  }
  state.counters["held"] = static_cast<double>(container->size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * reachable);
  delete salg;
}
BENCHMARK(BM_UpdateLimits)
    ->Args({100000, 1, 1})
    ->Args({100000, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
