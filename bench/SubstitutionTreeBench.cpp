// Retrieval from a substitution tree of 100,000 random terms against a
// linear scan over the same terms: unifiers (the backtracking unification
// iterator), instances and generalisations (the fast one-way iterators).
// No two stored terms are variants. Each iteration answers one query,
// counting its answers without asking for substitutions; the scan tries every stored term with an emptied
// banked substitution, the query in bank 0 and the stored term in bank 1.
// Reported: queries per second, answers per query, and after the run how
// many times faster the tree is ("ratio Scan/Tree").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeFastGen.hpp"
#include "Indexing/SubstitutionTreeFastInst.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/PoolAllocator.hpp"
#include "PairedReporter.hpp"
#include "RandomTerms.hpp"

namespace {

using Indexing::SubstitutionTree;
using Kernel::RobSubstitution;
using Kernel::Term;
using Kernel::TermList;

constexpr size_t STORED = 100000;
constexpr size_t QUERIES = 2000;
constexpr unsigned VARIABLES = 4;
constexpr unsigned MAX_DEPTH = 4;

// Terms over f/2, h/2, g/1, k/1, the constants a..e and X0..X3, at most
// MAX_DEPTH deep; stored terms and queries have a symbol at the top.
class TreeTerms : public RandomTerms {
public:
  explicit TreeTerms(uint32_t seed) : RandomTerms(seed) {
    _binary[0] = function("f", 2);
    _binary[1] = function("h", 2);
    _unary[0] = function("g", 1);
    _unary[1] = function("k", 1);
    const char* names[CONSTANTS] = {"a", "b", "c", "d", "e"};
    for (unsigned i = 0; i < CONSTANTS; i++) {
      _constants[i] = constant(names[i]);
    }
  }

  TermList term(unsigned depth, unsigned variablePercent) {
    unsigned roll = below(100);
    if (depth == 0 || roll < 20) {
      if (below(100) < variablePercent) {
        return variable(below(VARIABLES));
      }
      return _constants[below(CONSTANTS)];
    }
    return compoundBelow(depth, variablePercent);
  }

  TermList compoundBelow(unsigned depth, unsigned variablePercent) {
    if (below(2)) {
      TermList arg = term(depth - 1, variablePercent);
      return unary(_unary[below(2)], arg);
    }
    TermList x = term(depth - 1, variablePercent);
    TermList y = term(depth - 1, variablePercent);
    return binary(_binary[below(2)], x, y);
  }

private:
  static constexpr unsigned CONSTANTS = 5;
  unsigned _binary[2];
  unsigned _unary[2];
  TermList _constants[CONSTANTS];
};

// The stored terms keyed by their top symbol, normalised the way the term
// tree stores them.
class BenchTree : public SubstitutionTree {
public:
  BenchTree() : SubstitutionTree(16) {}

  void insert(TermList t) {
    Kernel::VariableNumbering numbering;
    numbering.normalizeTerm(t.term());
    SpecialBindings b;
    bindArguments(&_nextVar, numbering.applyToTerm(t.term()), b);
    insertEntry(&_nextVar, &_nodes[t.term()->functor()], b, LeafData(nullptr, nullptr, t));
  }

  template <class It>
  int64_t count(TermList query) {
    Node* root = _nodes[query.term()->functor()];
    if (!root) {
      return 0;
    }
    int64_t answers = 0;
    QueryResultIterator it(new It(&_nextVar, root, query.term(), false));
    while (it.hasNext()) {
      it.next();
      answers++;
    }
    return answers;
  }
};

struct Data {
  std::vector<TermList> stored;
  std::vector<TermList> queries;
  BenchTree tree;
};

Data& data() {
  static Data* d = nullptr;
  if (!d) {
    Lib::PoolAllocator::setMemoryLimit(uint64_t(4) << 30);
    d = new Data();
    TreeTerms random(4711);
    // No two stored terms are variants of each other: copies of small
    // general terms would make every query's answers mostly the same
    // handful of terms over and over.
    std::unordered_set<Term*> variants;
    while (d->stored.size() < STORED) {
      TermList t = random.compoundBelow(MAX_DEPTH, 30);
      if (variants.insert(Kernel::VariableNumbering::normalize(t.term())).second) {
        d->stored.push_back(t);
        d->tree.insert(t);
      }
    }
    // Queries with fewer variables than the stored terms, so that each
    // kind of retrieval finds answers for a fair share of them.
    for (size_t i = 0; i < QUERIES; i++) {
      d->queries.push_back(random.compoundBelow(MAX_DEPTH, 20));
    }
  }
  return *d;
}

enum Kind { UNIFICATIONS, INSTANCES, GENERALIZATIONS };

int64_t treeAnswers(Kind kind, TermList query) {
  BenchTree& tree = data().tree;
  switch (kind) {
  case UNIFICATIONS:
    return tree.count<SubstitutionTree::UnificationsIterator>(query);
  case INSTANCES:
    return tree.count<SubstitutionTree::FastInstancesIterator>(query);
  default:
    return tree.count<SubstitutionTree::FastGeneralizationsIterator>(query);
  }
}

int64_t scanAnswers(Kind kind, TermList query, RobSubstitution& subst) {
  int64_t answers = 0;
  for (TermList t : data().stored) {
    subst.reset();
    bool related;
    switch (kind) {
    case UNIFICATIONS:
      related = subst.unify(query, 0, t, 1);
      break;
    case INSTANCES:
      related = subst.match(query, 0, t, 1);
      break;
    default:
      related = subst.match(t, 1, query, 0);
    }
    answers += related;
  }
  return answers;
}

void report(benchmark::State& state, int64_t answers) {
  state.SetItemsProcessed(state.iterations());
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["answers/query"] = static_cast<double>(answers) / static_cast<double>(state.iterations());
}

void Tree(benchmark::State& state, Kind kind) {
  Data& d = data();
  size_t next = 0;
  int64_t answers = 0;
  for (auto _ : state) {
    answers += treeAnswers(kind, d.queries[next]);
    next = (next + 1) % d.queries.size();
  }
  report(state, answers);
}

void Scan(benchmark::State& state, Kind kind) {
  Data& d = data();
  RobSubstitution subst;
  size_t next = 0;
  int64_t answers = 0;
  for (auto _ : state) {
    TermList query = d.queries[next];
    int64_t found = scanAnswers(kind, query, subst);
    // The tree must agree with the scan on every query (checked once).
    if (state.iterations() <= static_cast<benchmark::IterationCount>(QUERIES)) {
      state.PauseTiming();
      if (found != treeAnswers(kind, query)) {
        std::fprintf(stderr, "tree and scan disagree on %s\n", query.toString().c_str());
        std::abort();
      }
      state.ResumeTiming();
    }
    answers += found;
    next = (next + 1) % d.queries.size();
  }
  report(state, answers);
}

} // namespace

BENCHMARK_CAPTURE(Tree, unifications, UNIFICATIONS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, unifications, UNIFICATIONS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tree, instances, INSTANCES)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, instances, INSTANCES)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tree, generalizations, GENERALIZATIONS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, generalizations, GENERALIZATIONS)->Unit(benchmark::kMicrosecond);

PAIRED_BENCHMARK_MAIN("Tree", "Scan")
