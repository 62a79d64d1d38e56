// Unification and matching of banked terms, the inner loop of every index
// retrieval. Random pairs of small terms over f/2, g/1, a, b and four
// variables, the first side in bank 0 and the second in bank 1, each
// attempt on an emptied substitution. Reported: pairs per second, the share
// of pairs that succeed, and the pool bytes the attempts take: while a
// benchmark runs, a fresh pool allocator serves every block, so the bytes
// carved from it are the most that the attempts held at once (released
// blocks are reused), after a first pass has made the long-lived scratch.
// Trivially equal pairs must take none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "RandomTerms.hpp"

namespace {

using Kernel::Literal;
using Kernel::RobSubstitution;
using Kernel::Term;
using Kernel::TermList;
using Lib::PoolAllocator;

constexpr unsigned VARIABLES = 4;
constexpr unsigned MAX_DEPTH = 4;
constexpr size_t PAIRS = 4096;
constexpr int64_t ATTEMPTS = 2000000;

using TermPair = std::pair<TermList, TermList>;

// Terms over f/2, g/1, a, b and X0..X3, and pairs of them.
class PairTerms : public RandomTerms {
public:
  explicit PairTerms(uint32_t seed) : RandomTerms(seed) {
    _f = function("f", 2);
    _g = function("g", 1);
    _a = constant("a");
    _b = constant("b");
  }

  TermList term(unsigned depth, bool ground = false) {
    unsigned roll = below(10);
    if (depth == 0 || roll < 3) {
      unsigned leaf = below(ground ? 2 : VARIABLES + 2);
      if (leaf < 2) {
        return leaf ? _b : _a;
      }
      return variable(leaf - 2);
    }
    if (roll < 5) {
      return unary(_g, term(depth - 1, ground));
    }
    TermList x = term(depth - 1, ground);
    TermList y = term(depth - 1, ground);
    return binary(_f, x, y);
  }

  // t with every variable replaced by a small random term, the same one
  // for each occurrence.
  TermList instantiate(TermList t, TermList* chosen) {
    if (t.isVar()) {
      if (chosen[t.var()].isEmpty()) {
        chosen[t.var()] = term(1);
      }
      return chosen[t.var()];
    }
    Term* s = t.term();
    TermList args[2];
    for (unsigned i = 0; i < s->arity(); i++) {
      args[i] = instantiate(*s->nthArgument(i), chosen);
    }
    return TermList(Term::create(s->functor(), s->arity(), args));
  }

  std::vector<TermPair> randomPairs() {
    std::vector<TermPair> pairs;
    for (size_t i = 0; i < PAIRS; i++) {
      pairs.emplace_back(term(MAX_DEPTH), term(MAX_DEPTH));
    }
    return pairs;
  }

  // Half of the instances are made from their base, so that about half of
  // the matches succeed and walk the whole base.
  std::vector<TermPair> matchingPairs() {
    std::vector<TermPair> pairs;
    for (size_t i = 0; i < PAIRS; i++) {
      TermList base = term(MAX_DEPTH);
      TermList chosen[VARIABLES] = {TermList::empty(), TermList::empty(), TermList::empty(), TermList::empty()};
      pairs.emplace_back(base, i % 2 ? instantiate(base, chosen) : term(MAX_DEPTH));
    }
    return pairs;
  }

  // The same word on both sides: ground terms, constants and propositional
  // literals of one predicate with either polarity.
  std::vector<TermPair> triviallyEqualPairs() {
    Kernel::Signature* signature = Lib::globalContext.signature;
    unsigned p = signature->addPredicate("p", 0);
    TermList positive(Literal::create(p, 0, true, false, nullptr));
    TermList negative(Literal::create(p, 0, false, false, nullptr));
    std::vector<TermPair> pairs;
    for (size_t i = 0; i < PAIRS; i++) {
      switch (i % 4) {
      case 0:
      case 1: {
        TermList t = term(MAX_DEPTH, true);
        pairs.emplace_back(t, t);
        break;
      }
      case 2:
        pairs.emplace_back(_a, _a);
        break;
      default:
        pairs.emplace_back(positive, negative);
      }
    }
    return pairs;
  }

private:
  unsigned _f, _g;
  TermList _a, _b;
};

// While alive, a fresh allocator serves every pool block. Its free lists
// start empty, so each block the code holds at once is carved from its
// reserve; a first small block set aside at construction gives it a
// reserve, whose shrinkage is then the bytes taken.
class PoolProbe {
public:
  PoolProbe() : _saved(PoolAllocator::current) {
    PoolAllocator::current = PoolAllocator::newAllocator();
    // A size class that neither unification nor matching asks for.
    constexpr size_t PRIMING = 4000;
    PoolAllocator::releaseSized(PoolAllocator::allocateSized(PRIMING), PRIMING);
    _reserveBefore = PoolAllocator::current->reserveBytes();
  }

  ~PoolProbe() { PoolAllocator::current = _saved; }

  // Bytes carved so far. Should the reserve have run out, a new one was
  // started and only the old reserve's size is known to be taken.
  double taken() const {
    size_t reserve = PoolAllocator::current->reserveBytes();
    return static_cast<double>(reserve <= _reserveBefore ? _reserveBefore - reserve : _reserveBefore);
  }

private:
  PoolAllocator* _saved;
  size_t _reserveBefore;
};

enum class Operation { UNIFY, MATCH };

template <Operation op>
bool attempt(RobSubstitution& subst, const TermPair& pair) {
  if (op == Operation::UNIFY) {
    return subst.unify(pair.first, 0, pair.second, 1);
  }
  return subst.match(pair.first, 0, pair.second, 1);
}

template <Operation op>
void run(benchmark::State& state, const std::vector<TermPair>& pairs) {
  RobSubstitution subst;
  // One pass before the probe makes the scratch stacks and tables that
  // last for the whole process, and grows the binding map.
  for (const TermPair& pair : pairs) {
    subst.reset();
    attempt<op>(subst, pair);
  }
  int64_t successes = 0;
  size_t next = 0;
  PoolProbe probe;
  for (auto _ : state) {
    subst.reset();
    successes += attempt<op>(subst, pairs[next]);
    next = (next + 1) % pairs.size();
  }
  state.counters["pool_bytes"] = probe.taken();
  state.SetItemsProcessed(state.iterations());
  state.counters["success_rate"] = static_cast<double>(successes) / static_cast<double>(state.iterations());
}

void UnifyRandomPairs(benchmark::State& state) { run<Operation::UNIFY>(state, PairTerms(1).randomPairs()); }

void MatchRandomPairs(benchmark::State& state) { run<Operation::MATCH>(state, PairTerms(2).matchingPairs()); }

void UnifyTriviallyEqual(benchmark::State& state) {
  run<Operation::UNIFY>(state, PairTerms(3).triviallyEqualPairs());
}

void MatchTriviallyEqual(benchmark::State& state) {
  run<Operation::MATCH>(state, PairTerms(3).triviallyEqualPairs());
}

// Unification followed by the application of both sides, as a generating
// inference does with every unifier it keeps.
void UnifyAndApply(benchmark::State& state) {
  std::vector<TermPair> pairs = PairTerms(1).randomPairs();
  RobSubstitution subst;
  int64_t successes = 0;
  size_t next = 0;
  for (auto _ : state) {
    const TermPair& pair = pairs[next];
    next = (next + 1) % pairs.size();
    subst.reset();
    if (subst.unify(pair.first, 0, pair.second, 1)) {
      successes++;
      benchmark::DoNotOptimize(subst.applyToTerm(pair.first, 0));
      benchmark::DoNotOptimize(subst.applyToTerm(pair.second, 1));
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["success_rate"] = static_cast<double>(successes) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(UnifyRandomPairs)->Iterations(ATTEMPTS)->Unit(benchmark::kNanosecond);
BENCHMARK(MatchRandomPairs)->Iterations(ATTEMPTS)->Unit(benchmark::kNanosecond);
BENCHMARK(UnifyTriviallyEqual)->Iterations(ATTEMPTS)->Unit(benchmark::kNanosecond);
BENCHMARK(MatchTriviallyEqual)->Iterations(ATTEMPTS)->Unit(benchmark::kNanosecond);
BENCHMARK(UnifyAndApply)->Iterations(ATTEMPTS)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
