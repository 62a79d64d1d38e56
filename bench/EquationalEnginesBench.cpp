// Forward demodulation against 1,000 kept unit equations and backward
// subsumption against 5,000 kept clauses, each engine beside a brute-force
// route that tries every kept equation or clause; and superposition
// conclusions per second. Fixed generated sets (seeded mt19937).
//
// Demodulation: each iteration rewrites one random clause once (the first
// rewrite, as the saturation performer takes it), the brute force by
// matching every equation's left-hand side against every subterm in the
// same order. Backward subsumption: each iteration finds every kept clause
// that one premise subsumes, the brute force by testing every kept clause
// with the clause matcher. After the run "ratio BruteForce/Engine" says how
// many times faster the engine is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Indexing/ResultSubstitution.hpp"
#include "Inferences/ConclusionLiterals.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/Superposition.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralMatcher.hpp"
#include "Kernel/Matcher.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "PairedReporter.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"

namespace {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

// Builds one generated clause set per inference on first use, keeps it in a function-local static,
// and times each route over it. Kept clauses reach an engine through the addedEvent of a container
// in its BenchAlgorithm, so the engine is attached before the first event fires. Both routes of a
// pair share one setup and walk its premises cyclically, so they meet the same clauses in the same
// order. The options, the memory limit and the global ordering are set before a setup is
// constructed.
constexpr size_t QUERIES = 2000;

// The algorithm the engines attach to: indexes follow two event-only
// containers.
class BenchAlgorithm : public Saturation::SaturationAlgorithm {
public:
  BenchAlgorithm() : SaturationAlgorithm(nullptr, nullptr) {}
  Saturation::ClauseContainer* getGenerationClauseContainer() override { return &generation; }
  Saturation::ClauseContainer* getSimplificationClauseContainer() override { return &simplification; }
  Saturation::ClauseContainer generation;
  Saturation::ClauseContainer simplification;
};

// Terms over f/1, h/1, g/2, k/2 and eight constants with the variables
// X0..X3; literals of p0..p5 (arities 1 and 2) and equality.
class Random {
public:
  explicit Random(uint32_t seed) : _random(seed) {
    Kernel::Signature* s = Lib::globalContext.signature;
    for (unsigned i = 0; i < 8; i++) {
      _constants.push_back(TermList(Term::create(s->addFunction("c" + std::to_string(i), 0), 0, nullptr)));
    }
    _unary = {s->addFunction("f", 1), s->addFunction("h", 1)};
    _binary = {s->addFunction("g", 2), s->addFunction("k", 2)};
    for (unsigned i = 0; i < 6; i++) {
      _predicates.push_back(s->addPredicate("p" + std::to_string(i), 1 + i % 2));
    }
  }

  // Uniform in 0..n-1. n must be at least 1, because n - 1 would wrap around at 0.
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_random); }

  // Stops with a leaf at depth 0, or by a one in four chance above it, so depth is an upper bound.
  // With variablePercent 0 every leaf is a constant and the term is ground.
  TermList term(unsigned depth, unsigned variablePercent) {
    if (depth == 0 || below(100) < 25) {
      return below(100) < variablePercent ? TermList(below(4), false) : _constants[below(8)];
    }
    if (below(2)) {
      TermList arg = term(depth - 1, variablePercent);
      return TermList(Term::create(_unary[below(2)], 1, &arg));
    }
    // A braced list is evaluated left to right, which fixes the order in which the two subterms
    // draw from the generator.
    TermList args[2] = {term(depth - 1, variablePercent), term(depth - 1, variablePercent)};
    return TermList(Term::create(_binary[below(2)], 2, args));
  }

  // k from 0 to 5 picks a predicate and 6 picks equality. The arity 1 + k % 2 has to agree with
  // the constructor: p2 is unary, p3 binary. Two arguments are drawn in either case, and a unary
  // predicate uses just the first.
  Literal* literal(unsigned variablePercent) {
    bool polarity = below(2) == 0;
    unsigned k = below(7);
    if (k == 6) {
      return Literal::createEquality(polarity, term(3, variablePercent), term(3, variablePercent));
    }
    TermList args[2] = {term(3, variablePercent), term(3, variablePercent)};
    return Literal::create(_predicates[k], 1 + k % 2, polarity, false, args);
  }

  // Redraws until length different literals are found, so the clause has exactly that many.
  // Literals are shared, so comparing pointers is enough to detect a duplicate.
  Clause* clause(unsigned length, unsigned variablePercent) {
    Lib::Stack<Literal*> literals;
    while (literals.size() < length) {
      Literal* l = literal(variablePercent);
      bool fresh = true;
      for (Literal* k : literals) {
        fresh = fresh && k != l;
      }
      if (fresh) {
        literals.push(l);
      }
    }
    return Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
  }

private:
  std::mt19937 _random;
  std::vector<TermList> _constants;
  std::vector<unsigned> _unary;
  std::vector<unsigned> _binary;
  std::vector<unsigned> _predicates;
};

// Takes the first report and gives the clause up.
class FirstReport : public Inferences::ForwardSimplificationPerformer {
public:
  void perform(Kernel::ClauseIterator, Clause* replacement) override {
    done = true;
    result = replacement;
  }
  // Turns false with the first report, which marks the clause as given up after a single rewrite.
  bool clauseKept() override { return !done; }
  bool done = false;
  // Stays null when nothing was reported; demodulate() then counts the clause as not rewritten.
  Clause* result = nullptr;
};

// Called by all three setups; the static flag lets the first call do the work and makes later ones
// return at once.
void setUpGlobals() {
  static bool done = false;
  if (!done) {
    Lib::globalContext.options->setByLongName("time_limit", "0");
    // The brute force makes the first rewrite without the check.
    Lib::globalContext.options->setByLongName("demodulation_redundancy_check", "off");
    // 3 GiB. The cast comes before the shift because 3 << 30 is 3,221,225,472, too large for a
    // 32-bit int.
    Lib::PoolAllocator::setMemoryLimit(uint64_t(3) << 30);
    Kernel::Ordering::createGlobal(false);
    done = true;
  }
}

// ----------------------------------------------------------- demodulation

struct DemodulationSetup {
  BenchAlgorithm algorithm;
  // Declared after algorithm and therefore destroyed before it, while the containers it was
  // attached to still exist.
  Inferences::ForwardDemodulation engine;
  // The kept equations' oriented sides.
  std::vector<std::pair<TermList, Clause*>> lhss;
  std::vector<Clause*> queries;
};

DemodulationSetup& demodulation() {
  static std::unique_ptr<DemodulationSetup> s;
  if (s) {
    return *s;
  }
  setUpGlobals();
  s.reset(new DemodulationSetup());
  // Has to precede the events below: an equation fired earlier would be in lhss but not in the
  // engine's index, and the two routes would work on different sets.
  s->engine.attach(&s->algorithm);
  Random random(7);
  // Counts accepted equations, since unorientable ones are skipped. Repeated equations are not
  // filtered out, so the 1,000 entries need not be distinct.
  while (s->lhss.size() < 1000) {
    // f(...)-rooted left-hand sides with variables, a constant or a
    // variable of the left side on the right.
    TermList inner = random.term(2, 40);
    TermList lhs(Term::create(Lib::globalContext.signature->addFunction("f", 1), 1, &inner));
    // Depth 0 with 0 percent variables gives a constant each time, so the right side never has a
    // variable that matching the left side leaves unbound.
    TermList rhs = random.term(0, 0);
    Literal* eq = Literal::createEquality(true, lhs, rhs);
    // Sharing may store the two sides either way round.
    Literal::ArgumentOrder order = Kernel::EqHelper::sidesOrder(eq);
    // Only a strictly ordered equation can be used as a rewrite rule without a further check on
    // each instance.
    if (order != Literal::ArgumentOrder::GREATER && order != Literal::ArgumentOrder::LESS) {
      continue;
    }
    Clause* c = new (1) Clause(1, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
    (*c)[0] = eq;
    c->incRefCnt();
    s->algorithm.simplification.addedEvent.fire(c);
    // Keeps lhs itself, because the position of a side inside the stored literal does not tell
    // which one is the larger.
    s->lhss.emplace_back(lhs, c);
  }
  for (size_t i = 0; i < QUERIES; i++) {
    Clause* q = random.clause(2 + random.below(2), 5);
    q->incRefCnt();
    s->queries.push_back(q);
  }
  return *s;
}

struct Binder {
  // The matcher's callback for a variable of the equation. getValuePtr returns true when it has
  // just made the entry, which is then filled; otherwise the old binding must equal term. Matching
  // f(g(X0,X0)) with f(g(c1,c2)) binds X0 to c1, then compares c1 with c2 and fails.
  bool bindOrCompare(unsigned var, TermList term) {
    TermList* bound;
    if (bindings.getValuePtr(var, bound)) {
      *bound = term;
      return true;
    }
    return *bound == term;
  }
  Lib::DHMap<unsigned, TermList> bindings;
};

// Applies the bindings recursively, leaving unbound variables as they are and returning ground
// terms unchanged. The constant right sides built by demodulation() return at the ground test.
TermList instantiate(TermList t, Binder& b) {
  if (t.isVar()) {
    TermList bound;
    return b.bindings.find(t.var(), bound) ? bound : t;
  }
  Term* term = t.term();
  if (term->ground()) {
    return t;
  }
  // Enough for the function symbols of Random, whose arity is at most 2; a symbol of higher arity
  // would need a larger array.
  TermList args[2];
  for (unsigned i = 0; i < term->arity(); i++) {
    args[i] = instantiate(*term->nthArgument(i), b);
  }
  return TermList(Term::create(term->functor(), term->arity(), args));
}

struct TermListHash {
  static unsigned hash(TermList t) { return Lib::Hash::hash(t.content()); }
};

// The first rewrite, trying every kept equation at every subterm.
Clause* bruteForceDemodulation(DemodulationSetup& s, Clause* cl) {
  // Static to reuse its storage between calls, and reset for each clause since the entries hold
  // for one clause only.
  static Lib::DHMap<TermList, bool, TermListHash, TermListHash> tried;
  tried.reset();
  for (unsigned i = 0; i < cl->length(); i++) {
    Literal* lit = (*cl)[i];
    Kernel::NonVariableIterator subterms(lit);
    while (subterms.hasNext()) {
      TermList trm = subterms.next();
      if (!tried.insert(trm, true)) {
        // This term was tried before without a rewrite, and so were the terms inside it, so the
        // iterator passes over the whole subterm.
        subterms.right();
        continue;
      }
      for (const std::pair<TermList, Clause*>& e : s.lhss) {
        // A fresh binder for each attempt, because a failed match can leave bindings behind that
        // would spoil the next one.
        Binder binder;
        // matchTermArgs looks at the arguments, so the top symbols are compared first. As each
        // left side starts with f, other subterms are dismissed here.
        if (e.first.term()->functor() != trm.term()->functor() ||
            !Kernel::Matcher::matchTermArgs(e.first.term(), trm.term(), binder)) {
          continue;
        }
        TermList rhs = instantiate(Kernel::EqHelper::otherSide((*e.second)[0], e.first), binder);
        Literal* resLit = Kernel::EqHelper::replace(lit, trm, rhs);
        return Inferences::withLiteralReplaced(
            cl, lit, resLit, new Kernel::Inference2(Kernel::Inference::FORWARD_DEMODULATION, cl, e.second),
            Kernel::Unit::AXIOM);
      }
    }
  }
  return nullptr;
}

Clause* engineDemodulation(DemodulationSetup& s, Clause* cl) {
  FirstReport performer;
  s.engine.perform(cl, &performer);
  return performer.result;
}

// The route is a template argument, so both benchmarks run the identical loop around it.
template <Clause* (*Rewrite)(DemodulationSetup&, Clause*)>
void demodulate(benchmark::State& state) {
  DemodulationSetup& s = demodulation();
  size_t next = 0;
  size_t rewritten = 0;
  for (auto _ : state) {
    Clause* r = Rewrite(s, s.queries[next]);
    rewritten += r != nullptr;
    if (r) {
      // The conclusion is freed inside the timed loop, which keeps memory bounded and charges both
      // routes for the same work.
      r->destroy();
    }
    next = next + 1 == s.queries.size() ? 0 : next + 1;
  }
  state.counters["clauses/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rewritten"] = static_cast<double>(rewritten) / static_cast<double>(state.iterations());
}

// ---------------------------------------------------- backward subsumption

struct SubsumptionSetup {
  BenchAlgorithm algorithm;
  Inferences::SLQueryBackwardSubsumption engine{false};
  std::vector<Clause*> kept;
  std::vector<Clause*> premises;
};

SubsumptionSetup& subsumption() {
  static std::unique_ptr<SubsumptionSetup> s;
  if (s) {
    return *s;
  }
  setUpGlobals();
  s.reset(new SubsumptionSetup());
  s->engine.attach(&s->algorithm);
  Random random(11);
  for (size_t i = 0; i < 5000; i++) {
    Clause* c = random.clause(2 + random.below(3), 10);
    c->incRefCnt();
    s->algorithm.simplification.addedEvent.fire(c);
    s->kept.push_back(c);
  }
  for (size_t i = 0; i < QUERIES; i++) {
    // Premises of one to three literals, variables often: some subsume.
    Clause* p = random.clause(1 + random.below(3), 60);
    p->incRefCnt();
    s->premises.push_back(p);
  }
  return *s;
}

size_t bruteForceSubsumed(SubsumptionSetup& s, Clause* premise) {
  size_t found = 0;
  unsigned n = premise->length();
  for (Clause* d : s.kept) {
    // Under multiset matching each premise literal needs a kept literal of its own, so a shorter
    // clause cannot be subsumed.
    if (d->length() < n) {
      continue;
    }
    Kernel::AlternativeLists alternatives(n);
    for (unsigned i = 0; i < n; i++) {
      for (unsigned k = 0; k < d->length(); k++) {
        if (Kernel::LiteralMatcher::matchLiterals((*premise)[i], (*d)[k], false)) {
          alternatives.add(i, (*d)[k]);
        }
      }
    }
    // An empty list already rules out a match and saves the matcher call. Full lists do not
    // suffice: for p0(X0) | p0(X1) against p0(c1) | p1(c2,c3), both lists hold p0(c1), but it may
    // serve only one of them.
    if (alternatives.allNonEmpty() &&
        Kernel::ClauseMatcher::findMatch(premise->literals(), n, d, alternatives.lists(), nullptr, true)) {
      found++;
    }
  }
  return found;
}

size_t engineSubsumed(SubsumptionSetup& s, Clause* premise) {
  Inferences::BwSimplificationRecordIterator records;
  s.engine.perform(premise, records);
  size_t found = 0;
  // Drains the iterator, so that the engine finds every subsumed clause, as the brute force does,
  // and not just the first.
  while (records.hasNext()) {
    records.next();
    found++;
  }
  return found;
}

template <size_t (*Subsumed)(SubsumptionSetup&, Clause*)>
void subsume(benchmark::State& state) {
  SubsumptionSetup& s = subsumption();
  size_t next = 0;
  size_t found = 0;
  for (auto _ : state) {
    found += Subsumed(s, s.premises[next]);
    next = next + 1 == s.premises.size() ? 0 : next + 1;
  }
  state.counters["premises/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The average number of clauses subsumed per premise, which can exceed 1, unlike the share
  // reported by demodulate().
  state.counters["subsumed"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// ----------------------------------------------------------- superposition

struct SuperpositionSetup {
  BenchAlgorithm algorithm;
  Inferences::Superposition engine;
  std::vector<Clause*> premises;
};

SuperpositionSetup& superposition() {
  static std::unique_ptr<SuperpositionSetup> s;
  if (s) {
    return *s;
  }
  setUpGlobals();
  s.reset(new SuperpositionSetup());
  s->engine.attach(&s->algorithm);
  Random random(13);
  // 300 active clauses, half of them led by a selected equation.
  for (size_t i = 0; i < 300 + QUERIES; i++) {
    Clause* c = random.clause(1 + random.below(3), 40);
    // For even i the first literal gives way to a positive equation and the others follow, less
    // any that equals it. The clause may thus end up one literal shorter.
    if (i % 2 == 0) {
      Literal* eq = Literal::createEquality(true, random.term(3, 40), random.term(1, 40));
      Lib::Stack<Literal*> literals;
      literals.push(eq);
      for (unsigned k = 1; k < c->length(); k++) {
        if ((*c)[k] != eq) {
          literals.push((*c)[k]);
        }
      }
      c = Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
    }
    // Selects the first literal, and does so before the event fires, because the indexes are
    // filled from the selected literals.
    c->setSelected(1);
    c->incRefCnt();
    // The first 300 clauses become active partners; the remaining 2,000 are only queried and never
    // enter the indexes.
    if (i < 300) {
      s->algorithm.generation.addedEvent.fire(c);
    } else {
      s->premises.push_back(c);
    }
  }
  return *s;
}

void Superposition(benchmark::State& state) {
  SuperpositionSetup& s = superposition();
  size_t next = 0;
  size_t conclusions = 0;
  for (auto _ : state) {
    Kernel::ClauseIterator it = s.engine.generate(s.premises[next]);
    while (it.hasNext()) {
      // Nothing holds a reference to a conclusion here, so it is freed as soon as it is counted.
      it.next()->destroyIfUnused();
      conclusions++;
    }
    next = next + 1 == s.premises.size() ? 0 : next + 1;
  }
  state.counters["conclusions/s"] = benchmark::Counter(static_cast<double>(conclusions), benchmark::Counter::kIsRate);
  state.counters["premises/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void EngineDemodulation(benchmark::State& state) { demodulate<engineDemodulation>(state); }
void BruteForceDemodulation(benchmark::State& state) { demodulate<bruteForceDemodulation>(state); }
void EngineBackwardSubsumption(benchmark::State& state) { subsume<engineSubsumed>(state); }
void BruteForceBackwardSubsumption(benchmark::State& state) { subsume<bruteForceSubsumed>(state); }

} // namespace

// The reporter pairs names by what follows the prefix: "Engine/Demodulation" leaves
// "/Demodulation" and is set against "BruteForce/Demodulation". Both names must keep the same
// ending.
BENCHMARK(EngineDemodulation)->Name("Engine/Demodulation")->Unit(benchmark::kMicrosecond);
BENCHMARK(BruteForceDemodulation)->Name("BruteForce/Demodulation")->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineBackwardSubsumption)->Name("Engine/BackwardSubsumption")->Unit(benchmark::kMicrosecond);
BENCHMARK(BruteForceBackwardSubsumption)->Name("BruteForce/BackwardSubsumption")->Unit(benchmark::kMicrosecond);
// Has no brute-force counterpart and so gets no ratio line.
BENCHMARK(Superposition)->Unit(benchmark::kMicrosecond);

PAIRED_BENCHMARK_MAIN("Engine", "BruteForce")
