// Splitting without backtracking, per clause: SWBSplitter::doSplitting
// (with a buildComponents that only looks at the components) against a
// plain union-find written here over the same literal indices: parent
// array, variable-to-first-literal array, components collected by root.
// Both walk the literals' variables with Kernel::VariableIterator, so the
// difference is the splitter's own bookkeeping.
//
// Clauses of six literals over binary and ternary predicates; argument 1
// of the benchmark names the number of components (1: every literal shares
// a variable with the next; 3: three groups of two). Reported: clauses per
// second and, after the run, how many times faster the plain union-find is
// ("ratio UnionFind/DoSplitting"; 0.5 or more means doSplitting is within
// twice its time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "PairedReporter.hpp"
#include "Saturation/SWBSplitter.hpp"
#include "Shell/Options.hpp"

namespace {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

constexpr unsigned LENGTH = 6;
constexpr unsigned CLAUSES = 512;
constexpr unsigned MAX_VARIABLES = 32;

// Clauses whose literals fall into `components` groups of consecutive
// literals; inside a group each literal shares a variable with the next.
std::vector<Clause*> makeClauses(unsigned components, uint32_t seed) {
  std::mt19937 random(seed);
  Kernel::Signature* signature = Lib::globalContext.signature;
  unsigned predicates[4];
  for (unsigned i = 0; i < 4; i++) {
    predicates[i] = signature->addPredicate("p" + std::to_string(i), 2 + i % 2);
  }
  TermList constant(Term::create(signature->addFunction("c", 0), 0, nullptr));
  std::vector<Clause*> clauses;
  const unsigned perGroup = LENGTH / components;
  for (unsigned n = 0; n < CLAUSES; n++) {
    Lib::Stack<Literal*> literals;
    for (unsigned i = 0; i < LENGTH; i++) {
      unsigned group = i / perGroup;
      // Variables of a group: 8 * group .. 8 * group + 7; the link to the
      // next literal of the group is variable 8 * group + (i % perGroup).
      unsigned base = 8 * group;
      unsigned p = random() % 4;
      unsigned arity = 2 + p % 2;
      TermList args[3];
      args[0] = TermList(base + i % perGroup, false);
      args[1] = (i + 1) % perGroup == 0 ? constant : TermList(base + (i + 1) % perGroup, false);
      args[2] = random() % 2 ? constant : TermList(static_cast<unsigned>(base + 6 + random() % 2), false);
      literals.push(Literal::create(predicates[p], arity, random() % 2 == 0, false, args));
    }
    clauses.push_back(Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT)));
    clauses.back()->markInput();
  }
  return clauses;
}

// Counts the literals of the components it is handed.
class CountingSplitter : public Saturation::SWBSplitter {
public:
  unsigned literals = 0;

protected:
  void buildComponents(Clause*, CompRec* components, unsigned count, bool) override {
    for (unsigned i = 0; i < count; i++) {
      literals += components[i].length;
    }
  }
};

// The plain route: union by smaller root, no path compression (six
// elements), variables mapped by a stamped array.
unsigned plainSplit(Clause* cl, unsigned stamp) {
  static unsigned seen[MAX_VARIABLES];
  static int first[MAX_VARIABLES];
  static Literal* buffer[LENGTH];
  int parent[LENGTH];
  const unsigned n = cl->length();
  auto root = [&](int i) {
    while (parent[i] != -1) {
      i = parent[i];
    }
    return i;
  };
  for (unsigned i = 0; i < n; i++) {
    parent[i] = -1;
  }
  for (unsigned i = 0; i < n; i++) {
    Kernel::VariableIterator variables((*cl)[i]);
    while (variables.hasNext()) {
      unsigned v = variables.next().var();
      if (seen[v] != stamp) {
        seen[v] = stamp;
        first[v] = static_cast<int>(i);
      } else {
        int a = root(first[v]), b = root(static_cast<int>(i));
        if (a != b) {
          parent[a > b ? a : b] = a > b ? b : a;
        }
      }
    }
  }
  unsigned filled = 0, components = 0;
  for (unsigned r = n; r-- > 0;) {
    if (parent[r] != -1) {
      continue;
    }
    components++;
    for (unsigned i = r; i < n; i++) {
      if (root(static_cast<int>(i)) == static_cast<int>(r)) {
        buffer[filled++] = (*cl)[i];
      }
    }
  }
  benchmark::DoNotOptimize(buffer);
  return components > 1 ? filled : 0;
}

void DoSplitting(benchmark::State& state) {
  std::vector<Clause*> clauses = makeClauses(static_cast<unsigned>(state.range(0)), 1);
  CountingSplitter splitter;
  size_t next = 0;
  for (auto _ : state) {
    splitter.doSplitting(clauses[next]);
    next = (next + 1) % clauses.size();
  }
  benchmark::DoNotOptimize(splitter.literals);
  state.SetItemsProcessed(state.iterations());
}

void UnionFind(benchmark::State& state) {
  std::vector<Clause*> clauses = makeClauses(static_cast<unsigned>(state.range(0)), 1);
  unsigned stamp = 0, literals = 0;
  size_t next = 0;
  for (auto _ : state) {
    literals += plainSplit(clauses[next], ++stamp);
    next = (next + 1) % clauses.size();
  }
  benchmark::DoNotOptimize(literals);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(DoSplitting)->Arg(1)->Arg(3);
BENCHMARK(UnionFind)->Arg(1)->Arg(3);

} // namespace

PAIRED_BENCHMARK_MAIN("DoSplitting", "UnionFind")
