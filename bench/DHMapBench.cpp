// DHMap against std::unordered_map: inserting a set of random keys into a
// fresh map, and looking up present and absent keys in a filled map. At
// exit a table gives each DHMap variant's time per operation relative to
// std::unordered_map on the same keys (below 1 means DHMap is faster).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib/DHMap.hpp"

using namespace Lib;

namespace {

using DefaultMap = DHMap<unsigned, unsigned>;
using IdentityMap = DHMap<unsigned, unsigned, IdentityHash, Hash>;
using StdMap = std::unordered_map<unsigned, unsigned>;

const int SIZES[] = {1000, 100000};

// Nanoseconds per operation of each (benchmark, size), from the last run
// of each benchmark function (the one the library reports).
struct Timings {
  // The key is the map's name, a space and the operation, together with the number of keys.
  // `record` and the destructor must spell it alike, or the entry is not found.
  std::map<std::pair<std::string, int>, double> nsPerOp;

  // Runs when the static object below is destroyed, after main has returned and all benchmarks are
  // done. Entries that were not measured, for instance because of a filter, are passed over;
  // without the std::unordered_map time the whole size is.
  ~Timings() {
    const char* variants[] = {"DHMap<Hash,Hash>", "DHMap<IdentityHash,Hash>"};
    const char* operations[] = {"insert", "find"};
    std::printf("\nTime per operation relative to std::unordered_map (lower is better):\n");
    for (const char* operation : operations) {
      for (int size : SIZES) {
        auto reference = nsPerOp.find({std::string("std::unordered_map ") + operation, size});
        if (reference == nsPerOp.end()) {
          continue;
        }
        for (const char* variant : variants) {
          auto measured = nsPerOp.find({std::string(variant) + " " + operation, size});
          if (measured == nsPerOp.end()) {
            continue;
          }
          // The ratio is the variant's time over the reference: 12 ns against 24 ns prints 0.50.
          std::printf("  %-6s %7d keys  %-26s %6.2f ns/op  std %6.2f ns/op  ratio %.2f\n", operation,
                      size, variant, measured->second, reference->second,
                      measured->second / reference->second);
        }
      }
    }
  }
};

Timings timings;

// The same count and seed give the same keys, so every map is tested on equal input. Values may
// repeat: among 100000 draws of 32 bits about one equal pair is to be expected.
std::vector<unsigned> randomKeys(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<unsigned> keys(count);
  for (unsigned& key : keys) {
    key = static_cast<unsigned>(generator());
  }
  return keys;
}

void record(benchmark::State& state, const std::string& name, std::chrono::steady_clock::duration elapsed,
            size_t operationsPerIteration) {
  // `elapsed` covers all iterations, so it is divided by all operations. For 100 iterations of
  // 2000 lookups that is 200000, and 4 ms comes to 20 ns each.
  double operations = static_cast<double>(state.iterations()) * static_cast<double>(operationsPerIteration);
  state.SetItemsProcessed(static_cast<int64_t>(operations));
  // With no operations there is nothing to divide by, and no entry is stored.
  if (operations > 0) {
    timings.nsPerOp[{name, static_cast<int>(state.range(0))}] =
        std::chrono::duration<double, std::nano>(elapsed).count() / operations;
  }
}

// These overloads give the maps one interface, so that each benchmark template is written once for
// all of them.
void insertInto(DefaultMap& map, unsigned key) { map.insert(key, key); }
void insertInto(IdentityMap& map, unsigned key) { map.insert(key, key); }
void insertInto(StdMap& map, unsigned key) { map.emplace(key, key); }

bool lookUp(const DefaultMap& map, unsigned key) { return map.find(key); }
bool lookUp(const IdentityMap& map, unsigned key) { return map.find(key); }
bool lookUp(const StdMap& map, unsigned key) { return map.find(key) != map.end(); }

template <class Map>
void insertBenchmark(benchmark::State& state, const char* name) {
  std::vector<unsigned> keys = randomKeys(static_cast<size_t>(state.range(0)), 1);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The map is made and destroyed inside the loop, so growing from empty and freeing the memory
    // count towards the insertion time.
    Map map;
    for (unsigned key : keys) {
      insertInto(map, key);
    }
    benchmark::DoNotOptimize(map);
  }
  record(state, std::string(name) + " insert", std::chrono::steady_clock::now() - start, keys.size());
}

// Half of the lookups hit, half miss.
template <class Map>
void findBenchmark(benchmark::State& state, const char* name) {
  std::vector<unsigned> keys = randomKeys(static_cast<size_t>(state.range(0)), 1);
  // Another seed gives other keys, though a few may coincide by chance with those in the map:
  // about two are to be expected at 100000 keys.
  std::vector<unsigned> absent = randomKeys(keys.size(), 2);
  Map map;
  // Filled before the clock starts, so that only lookups are timed.
  for (unsigned key : keys) {
    insertInto(map, key);
  }
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The hits are summed and passed to DoNotOptimize, so the compiler cannot drop the lookups as
    // unused.
    unsigned found = 0;
    for (size_t i = 0; i < keys.size(); i++) {
      found += lookUp(map, keys[i]);
      found += lookUp(map, absent[i]);
    }
    benchmark::DoNotOptimize(found);
  }
  // Each pass makes two lookups per key, one from each vector.
  record(state, std::string(name) + " find", std::chrono::steady_clock::now() - start, 2 * keys.size());
}

// The names given here and in the functions below must match the strings in the destructor of
// Timings.
void BM_DHMapInsert(benchmark::State& state) { insertBenchmark<DefaultMap>(state, "DHMap<Hash,Hash>"); }
void BM_DHMapIdentityInsert(benchmark::State& state) {
  insertBenchmark<IdentityMap>(state, "DHMap<IdentityHash,Hash>");
}
void BM_StdInsert(benchmark::State& state) { insertBenchmark<StdMap>(state, "std::unordered_map"); }
void BM_DHMapFind(benchmark::State& state) { findBenchmark<DefaultMap>(state, "DHMap<Hash,Hash>"); }
void BM_DHMapIdentityFind(benchmark::State& state) {
  findBenchmark<IdentityMap>(state, "DHMap<IdentityHash,Hash>");
}
void BM_StdFind(benchmark::State& state) { findBenchmark<StdMap>(state, "std::unordered_map"); }

// Registers the sizes that the table looks up at exit, both taken from SIZES.
void sizes(benchmark::internal::Benchmark* benchmark) {
  for (int size : SIZES) {
    benchmark->Arg(size);
  }
}

} // namespace

BENCHMARK(BM_DHMapInsert)->Apply(sizes);
BENCHMARK(BM_DHMapIdentityInsert)->Apply(sizes);
BENCHMARK(BM_StdInsert)->Apply(sizes);
BENCHMARK(BM_DHMapFind)->Apply(sizes);
BENCHMARK(BM_DHMapIdentityFind)->Apply(sizes);
BENCHMARK(BM_StdFind)->Apply(sizes);

BENCHMARK_MAIN();
