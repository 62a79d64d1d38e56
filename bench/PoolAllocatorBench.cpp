// Small-block churn: a window of live blocks where each step releases the
// oldest block and allocates a new one of the same size, as the prover does
// with terms, list cells and iterator objects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Lib/PoolAllocator.hpp"
#include "PairedReporter.hpp"

namespace {

constexpr size_t WINDOW = 4096;

void Pool(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  std::vector<void*> live(WINDOW);
  for (void*& p : live) {
    p = Lib::PoolAllocator::allocateSized(size);
  }
  size_t i = 0;
  for (auto _ : state) {
    Lib::PoolAllocator::releaseSized(live[i], size);
    live[i] = Lib::PoolAllocator::allocateSized(size);
    benchmark::DoNotOptimize(live[i]);
    i = (i + 1) % WINDOW;
  }
  for (void* p : live) {
    Lib::PoolAllocator::releaseSized(p, size);
  }
}

void Malloc(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  std::vector<void*> live(WINDOW);
  for (void*& p : live) {
    p = std::malloc(size);
  }
  size_t i = 0;
  for (auto _ : state) {
    std::free(live[i]);
    live[i] = std::malloc(size);
    benchmark::DoNotOptimize(live[i]);
    i = (i + 1) % WINDOW;
  }
  for (void* p : live) {
    std::free(p);
  }
}

} // namespace

BENCHMARK(Pool)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(Malloc)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

PAIRED_BENCHMARK_MAIN("Pool", "Malloc")
