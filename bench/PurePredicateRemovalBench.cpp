// Pure predicate removal on one formula unit p0 & p1 & ... & p(n-1) beside
// the unit ~p0: p1 .. p(n-1) are pure and fixed to true, and the
// conjunction becomes p0. Run for n = 1,000, 10,000 and 100,000 atoms to
// show how the cost grows with the size of the formula (it should grow
// about linearly: the time per atom, the "per_atom" rate, stays flat).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/Options.hpp"
#include "Shell/PredicateDefinitionRemover.hpp"
#include "Shell/Statistics.hpp"

namespace {

using namespace Kernel;

void ensureGlobals() {
  Lib::GlobalContext& g = Lib::globalContext;
  g.options = g.options ? g.options : new Shell::Options();
  g.signature = g.signature ? g.signature : new Signature();
  g.sharing = g.sharing ? g.sharing : new Indexing::TermSharing();
  g.statistics = g.statistics ? g.statistics : new Shell::Statistics();
  // The problems of all iterations stay allocated.
  Lib::PoolAllocator::setMemoryLimit(uint64_t(3) << 30);
}

// The atoms of the n-atom problem, made once per size (the literals are
// shared, so the problems of later iterations reuse them).
std::vector<Literal*> atoms(unsigned n) {
  std::vector<Literal*> result;
  std::string prefix = "pure" + std::to_string(n) + "_p";
  for (unsigned i = 0; i < n; i++) {
    unsigned p = Lib::globalContext.signature->addPredicate(prefix + std::to_string(i), 0);
    result.push_back(Literal::create(p, 0, true, false, nullptr));
  }
  return result;
}

UnitList* problem(const std::vector<Literal*>& literals) {
  FormulaList* args = nullptr;
  for (size_t i = literals.size(); i-- > 0;) {
    FormulaList::push(new AtomicFormula(literals[i]), args);
  }
  Unit* conjunction = new FormulaUnit(new JunctionFormula(AND, args), new Inference(Inference::INPUT), Unit::AXIOM);
  Unit* goal = new FormulaUnit(new AtomicFormula(Literal::create(literals[0], false)), new Inference(Inference::INPUT),
                               Unit::CONJECTURE);
  UnitList* units = UnitList::cons(goal, nullptr);
  UnitList::push(conjunction, units);
  return units;
}

void BM_PurePredicateRemoval(benchmark::State& state) {
  ensureGlobals();
  unsigned n = static_cast<unsigned>(state.range(0));
  std::vector<Literal*> literals = atoms(n);
  unsigned long left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UnitList* units = problem(literals);
    state.ResumeTiming();
    Shell::PredicateDefinitionRemover remover;
    remover.removeUnusedAndPure(units);
    state.PauseTiming();
    left = UnitList::length(units);
    UnitList::destroy(units);
    state.ResumeTiming();
  }
  state.counters["units_left"] = static_cast<double>(left);
  state.counters["per_atom"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_PurePredicateRemoval)->Arg(1000)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurePredicateRemoval)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurePredicateRemoval)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
