// Forward subsumption against 10,000 and 100,000 stored random clauses: the
// clause code-tree index against a literal-index route over the same
// clauses. The route keeps the most specific literal of every clause
// (weight minus distinct variables) in a literal substitution tree; a query
// asks it for the generalisations of each of its literals, examines each
// candidate clause once (clause aux marks), finds the alternatives of each
// candidate literal by one-sided matching and settles the candidate with
// the clause matcher (multiset). A subsumer's indexed literal generalises
// one of the query's, so both routes find the same subsumers.
//
// Each iteration answers one query the way forward subsumption does: it
// stops at the first subsumer. A third of the queries are instances of a
// stored clause with a literal added, the rest random clauses; they are
// run all together, and the subsumed ones and the others apart. Reported:
// queries per second, the share of queries subsumed (the same for both
// routes, checked when the clauses are set up) and after the run how many
// times faster the code tree is ("ratio LiteralIndex/CodeTree").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Indexing/CodeTreeSubsumptionIndex.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Indexing/QueryResults.hpp"
#include "Indexing/TermSharing.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "PairedReporter.hpp"
#include "Shell/Options.hpp"

namespace {

using Kernel::Clause;
using Kernel::ClauseMatcher;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

constexpr size_t QUERIES = 3000;
constexpr unsigned VARIABLES = 4;
constexpr unsigned CONSTANTS = 8;
constexpr unsigned PREDICATES = 12;

// Clauses over PREDICATES predicates of arities 1 to 3 and equality, their
// arguments terms over f/1, h/1, g/2, k/2 and eight constants, at most
// three deep, with the variables X0..X3. Stored clauses are mostly of two
// to four literals (a unit clause is rare), so that most random queries
// are not subsumed, as in saturation.
class RandomClauses {
public:
  explicit RandomClauses(uint32_t seed) : _random(seed) {
    Kernel::Signature* signature = Lib::globalContext.signature;
    for (unsigned i = 0; i < PREDICATES; i++) {
      _predicateArities[i] = 1 + i % 3;
      _predicates[i] = signature->addPredicate("p" + std::to_string(i), _predicateArities[i]);
    }
    _unary[0] = signature->addFunction("f", 1);
    _unary[1] = signature->addFunction("h", 1);
    _binary[0] = signature->addFunction("g", 2);
    _binary[1] = signature->addFunction("k", 2);
    for (unsigned i = 0; i < CONSTANTS; i++) {
      std::string name = "c" + std::to_string(i);
      _constants[i] = TermList(Term::create(signature->addFunction(name, 0), 0, nullptr));
    }
  }

  TermList term(unsigned depth, unsigned variablePercent) {
    unsigned roll = below(100);
    if (depth == 0 || roll < 25) {
      return below(100) < variablePercent ? TermList(below(VARIABLES), false) : _constants[below(CONSTANTS)];
    }
    if (below(2)) {
      TermList arg = term(depth - 1, variablePercent);
      return TermList(Term::create(_unary[below(2)], 1, &arg));
    }
    TermList args[2] = {term(depth - 1, variablePercent), term(depth - 1, variablePercent)};
    return TermList(Term::create(_binary[below(2)], 2, args));
  }

  Literal* literal(unsigned variablePercent) {
    bool polarity = below(2) == 0;
    unsigned k = below(PREDICATES + 1);
    if (k == PREDICATES) {
      return Literal::createEquality(polarity, term(3, variablePercent), term(3, variablePercent));
    }
    TermList args[3];
    for (unsigned i = 0; i < _predicateArities[k]; i++) {
      args[i] = term(3, variablePercent);
    }
    return Literal::create(_predicates[k], _predicateArities[k], polarity, false, args);
  }

  // Of 1 to 4 literals; with fewLiteralsRare, one literal in 1 of 50
  // clauses and otherwise 2 to 4.
  Clause* clause(unsigned variablePercent, bool fewLiteralsRare) {
    Lib::Stack<Literal*> literals;
    unsigned n = fewLiteralsRare ? (below(50) == 0 ? 1 : 2 + below(3)) : 1 + below(4);
    for (unsigned i = 0; i < n; i++) {
      push(literals, literal(variablePercent));
    }
    return make(literals);
  }

  // An instance of c (its variables bound to random ground terms or
  // renamed) with one random literal more.
  Clause* instanceOf(Clause* c) {
    TermList bindings[VARIABLES];
    for (unsigned v = 0; v < VARIABLES; v++) {
      bindings[v] = below(4) == 0 ? TermList(v + VARIABLES, false) : term(2, 0);
    }
    Binding s{bindings};
    Lib::Stack<Literal*> literals;
    for (unsigned i = 0; i < c->length(); i++) {
      push(literals, (*c)[i]->apply(s));
    }
    push(literals, literal(10));
    return make(literals);
  }

  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_random); }

private:
  struct Binding {
    TermList* bindings;
    TermList* findBinding(int var) { return var < static_cast<int>(VARIABLES) ? &bindings[var] : nullptr; }
  };

  // Keeps each literal once, as duplicate literal removal would.
  static void push(Lib::Stack<Literal*>& literals, Literal* l) {
    for (Literal* k : literals) {
      if (k == l) {
        return;
      }
    }
    literals.push(l);
  }

  static Clause* make(Lib::Stack<Literal*>& literals) {
    return Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
  }

  std::mt19937 _random;
  unsigned _predicates[PREDICATES];
  unsigned _predicateArities[PREDICATES];
  unsigned _unary[2];
  unsigned _binary[2];
  TermList _constants[CONSTANTS];
};

// One-sided matching of a base literal onto an instance literal, both
// argument orders for equality, with the bindings in a small array.
class LiteralMatch {
public:
  static bool matches(Literal* base, Literal* instance) {
    if (base->header() != instance->header()) {
      return false;
    }
    if (arguments(base, instance, false)) {
      return true;
    }
    return base->isEquality() && arguments(base, instance, true);
  }

private:
  static bool arguments(Literal* base, Literal* instance, bool swapped) {
    static TermList bound[2 * VARIABLES];
    static bool isBound[2 * VARIABLES];
    for (bool& b : isBound) {
      b = false;
    }
    unsigned n = base->arity();
    for (unsigned i = 0; i < n; i++) {
      unsigned j = swapped ? n - 1 - i : i;
      if (!term(*base->nthArgument(i), *instance->nthArgument(j), bound, isBound)) {
        return false;
      }
    }
    return true;
  }

  static bool term(TermList b, TermList i, TermList* bound, bool* isBound) {
    if (b.isVar()) {
      unsigned v = b.var();
      if (isBound[v]) {
        return bound[v] == i;
      }
      isBound[v] = true;
      bound[v] = i;
      return true;
    }
    if (b.term()->ground()) {
      return b == i;
    }
    if (!i.isTerm() || b.term()->functor() != i.term()->functor()) {
      return false;
    }
    for (unsigned k = 0; k < b.term()->arity(); k++) {
      if (!term(*b.term()->nthArgument(k), *i.term()->nthArgument(k), bound, isBound)) {
        return false;
      }
    }
    return true;
  }
};

// The literal of greatest specificity, as the forward-subsumption literal
// index chooses it.
Literal* mostSpecific(Clause* c) {
  Literal* best = (*c)[0];
  for (unsigned i = 1; i < c->length(); i++) {
    Literal* l = (*c)[i];
    if (l->weight() - l->distinctVars() > best->weight() - best->distinctVars()) {
      best = l;
    }
  }
  return best;
}

// Whether c subsumes query: the alternatives of each literal of c, then the
// clause matcher with the multiset restriction.
bool subsumesByMatcher(Clause* c, Clause* query) {
  static std::vector<ClauseMatcher::LiteralList*> alternatives;
  unsigned n = c->length();
  alternatives.assign(n, nullptr);
  bool possible = true;
  for (unsigned i = 0; i < n && possible; i++) {
    for (unsigned j = 0; j < query->length(); j++) {
      if (LiteralMatch::matches((*c)[i], (*query)[j])) {
        ClauseMatcher::LiteralList::push((*query)[j], alternatives[i]);
      }
    }
    possible = alternatives[i] != nullptr;
  }
  bool found = possible && ClauseMatcher::findMatch(c->literals(), n, query, alternatives.data(), nullptr, true);
  for (ClauseMatcher::LiteralList* list : alternatives) {
    ClauseMatcher::LiteralList::destroy(list);
  }
  return found;
}

// The stored clauses in both structures, and the queries: all of them,
// and apart those that are subsumed and those that are not.
struct Setup {
  std::vector<Clause*> stored;
  std::vector<Clause*> queries[3];
  Indexing::CodeTreeSubsumptionIndex codeTree;
  Indexing::LiteralSubstitutionTree literalTree;
  double subsumedShare = 0;
};

bool firstSubsumerByCodeTree(Setup& s, Clause* query) {
  Indexing::ClauseSResResultIterator it = s.codeTree.getSubsumingOrSResolvingClauses(query, false);
  return it.hasNext();
}

bool firstSubsumerByLiteralIndex(Setup& s, Clause* query) {
  Clause::raiseAuxPassStamp();
  for (unsigned i = 0; i < query->length(); i++) {
    Indexing::SLQueryResultIterator it = s.literalTree.getGeneralizations((*query)[i], false, false);
    while (it.hasNext()) {
      Clause* c = it.next().clause;
      if (c->hasAux()) {
        continue;
      }
      c->setAux(nullptr);
      if (subsumesByMatcher(c, query)) {
        return true;
      }
    }
  }
  return false;
}

Setup& setup(size_t storedCount) {
  static std::map<size_t, std::unique_ptr<Setup>> setups;
  std::unique_ptr<Setup>& slot = setups[storedCount];
  if (slot) {
    return *slot;
  }
  // A long run must not reach the default time limit of the clause matcher.
  Lib::globalContext.options->setByLongName("time_limit", "0");
  Lib::PoolAllocator::setMemoryLimit(uint64_t(3) << 30);
  slot.reset(new Setup());
  Setup& s = *slot;
  RandomClauses random(static_cast<uint32_t>(storedCount));
  for (size_t i = 0; i < storedCount; i++) {
    Clause* c = random.clause(25, true);
    s.stored.push_back(c);
    s.codeTree.handleClause(c, true);
    s.literalTree.insert(mostSpecific(c), c);
  }
  for (size_t i = 0; i < QUERIES; i++) {
    Clause* q = random.below(3) == 0 ? random.instanceOf(s.stored[random.below(static_cast<unsigned>(storedCount))])
                                     : random.clause(25, false);
    bool subsumed = firstSubsumerByCodeTree(s, q);
    if (subsumed != firstSubsumerByLiteralIndex(s, q)) {
      std::fprintf(stderr, "the two routes disagree on %s\n", q->literalsToString().c_str());
      std::abort();
    }
    s.queries[0].push_back(q);
    s.queries[subsumed ? 1 : 2].push_back(q);
  }
  s.subsumedShare = static_cast<double>(s.queries[1].size()) / static_cast<double>(QUERIES);
  return s;
}

// Arguments: the number of stored clauses, and which queries: 0 all, 1
// the subsumed ones, 2 the others.
template <bool (*Query)(Setup&, Clause*)>
void run(benchmark::State& state) {
  Setup& s = setup(static_cast<size_t>(state.range(0)));
  const std::vector<Clause*>& queries = s.queries[state.range(1)];
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Query(s, queries[next]));
    next = next + 1 == queries.size() ? 0 : next + 1;
  }
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["subsumed"] = s.subsumedShare;
}

void CodeTree(benchmark::State& state) { run<firstSubsumerByCodeTree>(state); }
void LiteralIndex(benchmark::State& state) { run<firstSubsumerByLiteralIndex>(state); }

} // namespace

BENCHMARK(CodeTree)->ArgsProduct({{10000, 100000}, {0, 1, 2}})->ArgNames({"stored", "queries"})->Unit(benchmark::kMicrosecond);
BENCHMARK(LiteralIndex)->ArgsProduct({{10000, 100000}, {0, 1, 2}})->ArgNames({"stored", "queries"})->Unit(benchmark::kMicrosecond);

PAIRED_BENCHMARK_MAIN("CodeTree", "LiteralIndex")
