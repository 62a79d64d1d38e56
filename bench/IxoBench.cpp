// The second prover's pointer stack and circular queue against std::vector
// and std::deque: push then pop n values on a fresh stack, store then take n
// values on a fresh queue, and store/take pairs on a queue that holds a
// steady 64 entries. "ratio Std/Ixo" lines at the end give the std time
// over ours (above 1: ours is faster).

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "PairedReporter.hpp"
#include "ixo/ringqueue.h"
#include "ixo/rest/containers.h"

namespace {

// Times the same integer workload on each container and its standard counterpart, with matching
// loops so that only the container differs. The fill-and-empty benchmarks create and release the
// container inside the timed loop, so allocation and growth count; the steady ones create it once
// beforehand. Each sums the values taken and passes the sum to DoNotOptimize, which keeps the
// compiler from dropping the work.
void IxoPStackPushPop(benchmark::State& state) {
  long n = state.range(0);
  for (auto _ : state) {
    PStack_p stack = PStackAllocWithSize(4);
    for (long i = 0; i < n; i++) PStackPushInt(stack, i);
    long sum = 0;
    while (!PStackEmpty(stack)) sum += PStackPopInt(stack);
    benchmark::DoNotOptimize(sum);
    PStackFree(stack);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void StdPStackPushPop(benchmark::State& state) {
  long n = state.range(0);
  for (auto _ : state) {
    std::vector<long> stack;
    // Matches the initial size of 4 given to the other stack, so both have to grow on the way to
    // n.
    stack.reserve(4);
    for (long i = 0; i < n; i++) stack.push_back(i);
    long sum = 0;
    while (!stack.empty()) {
      sum += stack.back();
      stack.pop_back();
    }
    benchmark::DoNotOptimize(sum);
  }
  // One item is a push together with its pop, so n items are counted per iteration, not 2n.
  state.SetItemsProcessed(state.iterations() * n);
}

void IxoPQueueFillDrain(benchmark::State& state) {
  long n = state.range(0);
  for (auto _ : state) {
    PQueue_p queue = PQueueAllocWithSize(4);
    for (long i = 0; i < n; i++) PQueueStoreInt(queue, i);
    long sum = 0;
    while (!PQueueEmpty(queue)) sum += PQueueGetNextInt(queue);
    benchmark::DoNotOptimize(sum);
    PQueueFree(queue);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void StdPQueueFillDrain(benchmark::State& state) {
  long n = state.range(0);
  for (auto _ : state) {
    std::deque<long> queue;
    for (long i = 0; i < n; i++) queue.push_back(i);
    long sum = 0;
    while (!queue.empty()) {
      sum += queue.front();
      queue.pop_front();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void IxoPQueueSteady(benchmark::State& state) {
  long n = state.range(0);
  PQueue_p queue = PQueueAllocWithSize(4);
  // The 64 entries are stored before timing starts. Each store is followed by a take, so the
  // length moves only between 64 and 65.
  for (long i = 0; i < 64; i++) PQueueStoreInt(queue, i);
  for (auto _ : state) {
    long sum = 0;
    for (long i = 0; i < n; i++) {
      PQueueStoreInt(queue, i);
      sum += PQueueGetNextInt(queue);
    }
    benchmark::DoNotOptimize(sum);
  }
  PQueueFree(queue);
  state.SetItemsProcessed(state.iterations() * n);
}

void StdPQueueSteady(benchmark::State& state) {
  long n = state.range(0);
  std::deque<long> queue;
  for (long i = 0; i < 64; i++) queue.push_back(i);
  for (auto _ : state) {
    long sum = 0;
    for (long i = 0; i < n; i++) {
      queue.push_back(i);
      // Takes lag 64 behind stores: with n = 4096 the first pass takes the initial 0..63, then
      // 0..4031, and leaves 4032..4095 for the next.
      sum += queue.front();
      queue.pop_front();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(IxoPStackPushPop)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(StdPStackPushPop)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(IxoPQueueFillDrain)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(StdPQueueFillDrain)->Arg(64)->Arg(4096)->Arg(262144);
BENCHMARK(IxoPQueueSteady)->Arg(4096);
BENCHMARK(StdPQueueSteady)->Arg(4096);

// Replacing the prefix must give the partner's name: "IxoPStackPushPop/64" is looked up as
// "StdPStackPushPop/64". That is why the standard versions carry PStack and PQueue in their names.
PAIRED_BENCHMARK_MAIN("Ixo", "Std")
