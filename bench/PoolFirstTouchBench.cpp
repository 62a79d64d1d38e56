// A search's first use of its memory: 48-byte blocks (the size of a small
// term) taken and written until the given number of MiB is in use, in a
// fresh child process each iteration, so that every page is new to the
// process as it is to a search that grows. "Pool" takes the blocks from the
// pool, whose new runs lie in its reserved range of huge pages; "Heap"
// carves them the same way from runs of the same size taken from the heap,
// where the pool took its runs before. What differs is what the system
// spends on the first touch of each page.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "Lib/PoolAllocator.hpp"
#include "PairedReporter.hpp"

namespace {

constexpr size_t BLOCK = 48;

size_t countFor(const benchmark::State& state) {
  return static_cast<size_t>(state.range(0)) * (size_t(1) << 20) / BLOCK;
}

void fromPool(size_t count) {
  for (size_t i = 0; i < count; i++) {
    std::memset(Lib::PoolAllocator::allocateSized(BLOCK), 1, BLOCK);
  }
}

void fromHeap(size_t count) {
  size_t perRun = (Lib::PoolAllocator::UNIT_BYTES - Lib::PoolAllocator::PAGE_HEADER) / BLOCK;
  char* run = nullptr;
  for (size_t i = 0; i < count; i++) {
    if (i % perRun == 0) {
      run = new char[Lib::PoolAllocator::UNIT_BYTES];
    }
    std::memset(run + Lib::PoolAllocator::PAGE_HEADER + i % perRun * BLOCK, 1, BLOCK);
  }
}

// Each iteration is one child that fills the memory and exits.
template <void (*fill)(size_t)>
void inChildren(benchmark::State& state) {
  size_t count = countFor(state);
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      fill(count);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * count * BLOCK));
}

void Pool(benchmark::State& state) { inChildren<fromPool>(state); }
void Heap(benchmark::State& state) { inChildren<fromHeap>(state); }

} // namespace

BENCHMARK(Pool)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Heap)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

PAIRED_BENCHMARK_MAIN("Pool", "Heap")
