// Sharing of random terms: a million terms of depth at most 5 over a small
// signature are built bottom-up, every application going through the
// sharing store, as the parsers and inference engines do. Reported: shared
// creations per second, the share of creations that found an existing
// record, and the pool bytes that term records take.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"

namespace {

using Kernel::Term;
using Kernel::TermList;

constexpr unsigned MAX_DEPTH = 5;
constexpr unsigned VARIABLES = 4;
constexpr int64_t TERMS = 1000000;

struct SmallSignature {
  // Function numbers by arity: a, b, c; f, g; h, k; m.
  std::vector<unsigned> byArity[4];

  SmallSignature() {
    if (!Lib::globalContext.signature) {
      Lib::globalContext.signature = new Kernel::Signature();
    }
    Kernel::Signature* signature = Lib::globalContext.signature;
    const char* names[4][3] = {{"a", "b", "c"}, {"f", "g", nullptr}, {"h", "k", nullptr}, {"m", nullptr, nullptr}};
    for (unsigned arity = 0; arity < 4; arity++) {
      for (const char* name : names[arity]) {
        if (name) {
          byArity[arity].push_back(signature->addFunction(name, arity));
        }
      }
    }
  }
};

// Builds random terms and counts the shared creations that found an
// existing record (the store's term count did not grow).
class RandomTerms {
public:
  explicit RandomTerms(uint32_t seed) : _random(seed) {}

  TermList build(unsigned depth) {
    unsigned roll = _random() % 100;
    if (depth == 0 || roll < 25) {
      if (roll % 3 == 0) {
        return TermList(_random() % VARIABLES, false);
      }
      return share(pick(0), 0, nullptr);
    }
    unsigned arity = 1 + _random() % 3;
    TermList args[3];
    for (unsigned i = 0; i < arity; i++) {
      args[i] = build(depth - 1);
    }
    return share(pick(arity), arity, args);
  }

  int64_t creations = 0;
  int64_t hits = 0;
  // The record sizes of the creations that stored a new record.
  uint64_t storedRecordBytes = 0;

private:
  unsigned pick(unsigned arity) {
    const std::vector<unsigned>& symbols = _signature.byArity[arity];
    return symbols[_random() % symbols.size()];
  }

  TermList share(unsigned functor, unsigned arity, const TermList* args) {
    Indexing::TermSharing* store = Lib::globalContext.sharing;
    unsigned before = store->termCount();
    Term* t = Term::create(functor, arity, args);
    creations++;
    if (store->termCount() == before) {
      hits++;
    } else {
      storedRecordBytes += Term::recordSize(arity);
    }
    return TermList(t);
  }

  SmallSignature _signature;
  std::mt19937 _random;
};

// Each sharing run keeps some hundred megabytes of records alive.
void raiseMemoryLimit() { Lib::PoolAllocator::setMemoryLimit(uint64_t(6) << 30); }

void report(benchmark::State& state, const RandomTerms& terms, Indexing::TermSharing* store,
            uint64_t usedBefore) {
  state.counters["creations/s"] = benchmark::Counter(static_cast<double>(terms.creations),
                                                     benchmark::Counter::kIsRate);
  state.counters["hit_rate"] =
      terms.creations ? static_cast<double>(terms.hits) / static_cast<double>(terms.creations) : 0;
  state.counters["stored"] = store->termCount();
  if (terms.storedRecordBytes) {
    state.counters["record_bytes/stored"] =
        static_cast<double>(terms.storedRecordBytes) / store->termCount();
  }
  // Page runs taken while sharing, per stored record; this includes the
  // hash table cells and the arrays outgrown by it.
  state.counters["pool_bytes/stored"] =
      static_cast<double>(Lib::PoolAllocator::usedBytes - usedBefore) / store->termCount();
  state.counters["table_bytes/stored"] =
      static_cast<double>(store->termCapacity()) * 2 * sizeof(void*) / store->termCount();
}

// A million random top-level terms into an empty store.
void ShareRandomTerms(benchmark::State& state) {
  raiseMemoryLimit();
  Indexing::TermSharing* saved = Lib::globalContext.sharing;
  Indexing::TermSharing* store = new Indexing::TermSharing();
  Lib::globalContext.sharing = store;
  RandomTerms terms(12345);
  uint64_t usedBefore = Lib::PoolAllocator::usedBytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms.build(MAX_DEPTH));
  }
  state.SetItemsProcessed(state.iterations());
  report(state, terms, store, usedBefore);
  Lib::globalContext.sharing = saved;
}

// The same million terms once more: every creation finds its record, so a
// creation costs the hash, a probe and the candidate's allocation and
// release.
void ReshareSameTerms(benchmark::State& state) {
  raiseMemoryLimit();
  Indexing::TermSharing* saved = Lib::globalContext.sharing;
  Indexing::TermSharing* store = new Indexing::TermSharing();
  Lib::globalContext.sharing = store;
  {
    RandomTerms first(12345);
    for (int64_t i = 0; i < TERMS; i++) {
      first.build(MAX_DEPTH);
    }
  }
  RandomTerms terms(12345);
  uint64_t usedBefore = Lib::PoolAllocator::usedBytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(terms.build(MAX_DEPTH));
  }
  state.SetItemsProcessed(state.iterations());
  report(state, terms, store, usedBefore);
  Lib::globalContext.sharing = saved;
}

// Pool bytes per record of the given arity, measured as the growth of the
// page runs taken from the system over a million records.
void RecordBytes(benchmark::State& state) {
  unsigned arity = static_cast<unsigned>(state.range(0));
  std::vector<Term*> records;
  records.reserve(TERMS);
  uint64_t usedBefore = Lib::PoolAllocator::usedBytes;
  for (auto _ : state) {
    Term* t = new (arity) Term();
    t->setArity(arity);
    records.push_back(t);
  }
  double measured = static_cast<double>(Lib::PoolAllocator::usedBytes - usedBefore) /
                    static_cast<double>(records.size());
  state.counters["pool_bytes/record"] = measured;
  state.counters["record_size"] = static_cast<double>(Term::recordSize(arity));
  for (Term* t : records) {
    t->destroy();
  }
}

} // namespace

BENCHMARK(ShareRandomTerms)->Iterations(TERMS)->Unit(benchmark::kMillisecond);
BENCHMARK(ReshareSameTerms)->Iterations(TERMS)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordBytes)->DenseRange(0, 4)->Iterations(TERMS)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
