// Interpreted arithmetic on seeded clauses: evaluation (the immediate
// engine, numerals computed and comparisons rewritten) and normalisation
// (the interpreted simplifier's per-clause work with an empty arithmetic
// index), each against rebuilding every term of the same clauses bottom-up
// through term sharing. At exit the CPU time of each relative to the
// rebuild (CPU time, as the machine may be shared).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Indexing/ArithmeticIndex.hpp"
#include "Indexing/TermSharing.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InterpretedEvaluation.hpp"
#include "Inferences/InterpretedSimplifier.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"

namespace {

using Kernel::Clause;
using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Kernel::Theory;

constexpr unsigned CLAUSES = 2000;

// For binary interpretations only: Term::create is told the arity of `itp`, and `args` holds just
// two terms. The unary ones go through unaryApplication in `term`.
TermList apply(Interpretation itp, TermList a, TermList b) {
  TermList args[2] = {a, b};
  return TermList(Term::create(Theory::instance()->getFunctionNumber(itp), Theory::getArity(itp), args));
}

// Clauses of 1 to 4 comparison and equality literals over $plus, $minus,
// $mul, $uminus, $s and $idiv, numerals, X0 .. X3 and the constants a, b.
struct SeededClauses {
  std::vector<Clause*> clauses;

  SeededClauses() {
    // Globals that already exist are kept. Signature and sharing store have to stand before the
    // first Term::create below.
    if (!Lib::globalContext.signature) {
      Lib::globalContext.signature = new Kernel::Signature();
    }
    if (!Lib::globalContext.sharing) {
      Lib::globalContext.sharing = new Indexing::TermSharing();
    }
    Kernel::Signature& sig = *Lib::globalContext.signature;
    // `term` draws on these two constants, so they are made before the loop that generates the
    // clauses.
    constants[0] = TermList(Term::create(sig.addFunction("a", 0), 0, nullptr));
    constants[1] = TermList(Term::create(sig.addFunction("b", 0), 0, nullptr));
    Theory::instance()->zero();
    Kernel::Ordering::createGlobal(false);
    std::mt19937 random(20261215);
    for (unsigned i = 0; i < CLAUSES; i++) {
      Lib::Stack<Literal*> literals;
      // The remainder is 0 to 3, so no clause is empty.
      unsigned length = 1 + random() % 4;
      for (unsigned k = 0; k < length; k++) {
        literals.push(literal(random));
      }
      clauses.push_back(Clause::fromStack(literals, Kernel::Unit::AXIOM,
                                          new Kernel::Inference(Kernel::Inference::INPUT)));
    }
    // Clauses the engines make from here on are freed once unused.
    Kernel::Unit::preprocessingEndNumber = Kernel::Unit::lastNumber;
  }

  // Draws a random term with at most `depth` operators nested. At depth 0 only choices 0 to 2
  // remain, which are leaves, and that ends the recursion; above it a leaf comes up three times in
  // ten. $plus has two of the ten choices, each other operator one.
  TermList term(std::mt19937& random, unsigned depth) {
    unsigned choice = random() % (depth == 0 ? 3 : 10);
    switch (choice) {
    case 0:
      return TermList(static_cast<unsigned>(random() % 4), false);
    case 1:
      // The cast to int comes before the subtraction, which is therefore signed: the numerals run
      // from -10 to 10, and a remainder of 3 gives -7.
      return TermList(Theory::instance()->representConstant(static_cast<int>(random() % 21) - 10));
    case 2:
      return constants[random() % 2];
    case 3:
    case 4:
      return apply(Interpretation::INT_PLUS, term(random, depth - 1), term(random, depth - 1));
    case 5:
      return apply(Interpretation::INT_MINUS, term(random, depth - 1), term(random, depth - 1));
    case 6:
      return apply(Interpretation::INT_PRODUCT, term(random, depth - 1), term(random, depth - 1));
    case 7:
      return TermList(Theory::instance()->unaryApplication(Interpretation::INT_UNARY_MINUS, term(random, depth - 1)));
    case 8:
      return TermList(Theory::instance()->unaryApplication(Interpretation::SUCCESSOR, term(random, depth - 1)));
    default:
      // Choice 9. The divisor is always the numeral 2, so no generated division has a zero or a
      // variable below it.
      return apply(Interpretation::INT_DIVISION, term(random, depth - 1),
                   TermList(Theory::instance()->representConstant(2)));
    }
  }

  Literal* literal(std::mt19937& random) {
    static const Interpretation predicates[] = {Interpretation::EQUAL, Interpretation::GREATER,
                                                Interpretation::LESS_EQUAL, Interpretation::INT_GREATER,
                                                Interpretation::GREATER_EQUAL};
    Interpretation p = predicates[random() % 5];
    // Braced initialisers are evaluated left to right, so the left side takes its random numbers
    // before the right side does.
    TermList args[2] = {term(random, 3), term(random, 3)};
    bool polarity = random() % 2 == 0;
    // Equality has its own constructor, which needs no predicate number; the other four predicates
    // are looked up by interpretation.
    if (p == Interpretation::EQUAL) {
      return Literal::createEquality(polarity, args[0], args[1]);
    }
    return Literal::create(Theory::instance()->getPredicateNumber(p), 2, polarity, false, args);
  }

  TermList constants[2];
};

// The set is built on the first call and shared afterwards. Each benchmark calls this ahead of its
// loop, so all three work on the same clauses and none has their generation in its time.
SeededClauses& seeded() {
  static SeededClauses instance;
  return instance;
}

// Every non-variable subterm made again through the sharing store,
// bottom-up on an explicit stack: the cost of touching each term once.
TermList rebuild(TermList t) {
  // Variables and constants have no arguments to rebuild and are returned as they are.
  if (!t.isTerm() || t.term()->arity() == 0) {
    return t;
  }
  Term* s = t.term();
  // Two slots are enough because the generator makes only unary and binary functions; a larger
  // arity would write past the array. The recursion below goes no deeper than the term, which has
  // at most three operators nested.
  TermList args[2];
  for (unsigned i = 0; i < s->arity(); i++) {
    args[i] = rebuild(*s->nthArgument(i));
  }
  return TermList(Term::create(s, args));
}

void BM_Rebuild(benchmark::State& state) {
  SeededClauses& data = seeded();
  for (auto _ : state) {
    for (Clause* c : data.clauses) {
      for (unsigned i = 0; i < c->length(); i++) {
        Literal* l = (*c)[i];
        // Every generated literal is an equality or a comparison, so arguments 0 and 1 both exist.
        TermList args[2] = {rebuild(*l->nthArgument(0)), rebuild(*l->nthArgument(1))};
        benchmark::DoNotOptimize(Literal::create(l, args));
      }
    }
  }
  // An item is one clause, here and in the other two benchmarks, so their item rates can be
  // compared.
  state.SetItemsProcessed(state.iterations() * CLAUSES);
}

void BM_Evaluate(benchmark::State& state) {
  SeededClauses& data = seeded();
  Inferences::InterpretedEvaluation engine;
  for (auto _ : state) {
    for (Clause* c : data.clauses) {
      Clause* result = engine.simplify(c);
      // The engine may return null, the clause itself or a new one. Only a new one is given up:
      // `c` belongs to the seeded set and is needed again in the next iteration.
      if (result && result != c) {
        result->destroyIfUnused();
      }
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * CLAUSES);
}

// Takes the simplifier's results and drops them, and always answers that the clause is kept, so
// the seeded clauses stay in use from one iteration to the next.
class QuietPerformer : public Inferences::ForwardSimplificationPerformer {
public:
  void perform(Kernel::ClauseIterator, Clause*) override {}
  bool clauseKept() override { return true; }
};

void BM_Normalise(benchmark::State& state) {
  SeededClauses& data = seeded();
  Indexing::ArithmeticIndex index;
  // The global ordering is created by the constructor of the seeded set, so seeded() has to be
  // called before this line.
  Inferences::InterpretedSimplifier::ClauseSimplifier simplifier(&index, Kernel::Ordering::globalInstance());
  QuietPerformer performer;
  for (auto _ : state) {
    for (Clause* c : data.clauses) {
      benchmark::DoNotOptimize(simplifier.simplify(c, &performer));
    }
  }
  state.SetItemsProcessed(state.iterations() * CLAUSES);
}

BENCHMARK(BM_Rebuild);
BENCHMARK(BM_Evaluate);
BENCHMARK(BM_Normalise);

// Prints the usual console table and notes the CPU time per iteration under each benchmark's name;
// a later run of the same name replaces the earlier one. The ratios wait for Finalize, when all
// runs are in, so the order of registration does not matter.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      _times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto rebuild = _times.find("BM_Rebuild");
    // Without a rebuild time, for instance when a filter left that benchmark out, there is nothing
    // to divide by and no ratio is printed.
    if (rebuild == _times.end() || rebuild->second <= 0) {
      return;
    }
    for (const char* name : {"BM_Evaluate", "BM_Normalise"}) {
      auto measured = _times.find(name);
      if (measured != _times.end()) {
        // Both times are in the same default unit, so they divide directly: 30 against 20 prints
        // 1.50.
        std::printf("%s / BM_Rebuild: %.2f\n", name, measured->second / rebuild->second);
      }
    }
  }

private:
  std::map<std::string, double> _times;
};

} // namespace

// Written out in place of BENCHMARK_MAIN because the ratio reporter has to be passed to the run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
