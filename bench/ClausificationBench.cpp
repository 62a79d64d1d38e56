// Clausification throughput. Generated: random first-order formulas of
// about 10^2, 10^3 and 10^4 nodes (fixed seed) go through the per-unit
// chain (rectification, true/false elimination, flattening, ENNF, naming
// with threshold 9, NNF, Skolemisation, clausification); reported: clauses
// per second. Problems: the five largest first-order problems of the shared
// benchmark folder, parsed, profiled and preprocessed the same way, once
// each; reported: the time and the number of clauses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Clausifier.hpp"
#include "Shell/FormulaFlattener.hpp"
#include "Shell/NegationNormalForm.hpp"
#include "Shell/Options.hpp"
#include "Shell/Property.hpp"
#include "Shell/Rectify.hpp"
#include "Shell/Skolemiser.hpp"
#include "Shell/SubformulaNaming.hpp"
#include "Shell/TptpParser.hpp"
#include "Shell/TrueFalseEliminator.hpp"

namespace {

using namespace Kernel;

// Creates only what is absent, so each benchmark can call it first. Nothing is reset: a later
// benchmark goes on with the same signature and sharing store.
void ensureGlobals() {
  if (!Lib::globalContext.options) {
    Lib::globalContext.options = new Shell::Options();
  }
  if (!Lib::globalContext.signature) {
    Lib::globalContext.signature = new Signature();
  }
  if (!Lib::globalContext.sharing) {
    Lib::globalContext.sharing = new Indexing::TermSharing();
  }
}

// The clauses of one formula unit, pushed onto `out`.
void clausify(FormulaUnit* unit, Shell::Clausifier& clausifier, Lib::Stack<Clause*>& out) {
  FormulaUnit* u = Shell::Rectify::rectifyUnit(unit);
  u = Shell::TrueFalseEliminator::simplifyUnit(u);
  u = Shell::FormulaFlattener::flattenUnit(u);
  u = Shell::NegationNormalForm::ennfUnit(u);
  // Pushing negations inward can put a conjunction directly under another conjunction, or a
  // disjunction under a disjunction, so the formula is flattened a second time.
  u = Shell::FormulaFlattener::flattenUnit(u);
  Shell::SubformulaNaming naming(8);
  Shell::SubformulaNaming::UnitList* definitions;
  u = naming.apply(u, definitions);
  Lib::Stack<FormulaUnit*> parts;
  // The definitions introduced by naming are formulas themselves and need the rest of the chain as
  // much as the reduced unit does. An empty list adds nothing, and `u` is then the only part.
  for (; definitions; definitions = definitions->tail()) {
    parts.push(static_cast<FormulaUnit*>(definitions->head()));
  }
  parts.push(u);
  for (FormulaUnit* part : parts) {
    // Skolemisation needs to know which quantifiers are existential once all negations are taken
    // into account, so negation normal form has to come before it.
    FormulaUnit* v = Shell::NegationNormalForm::nnfUnit(part);
    v = Shell::FormulaFlattener::flattenUnit(v);
    v = Shell::Skolemiser::skolemiseUnit(v);
    clausifier.clausify(v, out);
  }
}

class FormulaGenerator {
public:
  // The signature must exist already, so ensureGlobals has to run before a generator is made.
  // Three predicates and three functions are added for each arity 0, 1 and 2.
  explicit FormulaGenerator(uint32_t seed) : _random(seed) {
    Signature* s = Lib::globalContext.signature;
    for (unsigned arity = 0; arity < 3; arity++) {
      for (unsigned i = 0; i < 3; i++) {
        std::string suffix = std::to_string(arity) + "_" + std::to_string(i);
        _predicates.push_back(s->addPredicate("bp" + suffix, arity));
        _functions[arity].push_back(s->addFunction("bf" + suffix, arity));
      }
    }
  }

  // A formula of about `nodes` formula nodes.
  Formula* formula(unsigned nodes) {
    if (nodes <= 1) {
      return new AtomicFormula(literal());
    }
    // Of the ten rolls, 0 and 1 give a quantifier, 2 a negation, 3 and 4 a binary connective, 5 to
    // 7 a conjunction, and 8 and 9 a disjunction.
    unsigned roll = _random() % 10;
    if (roll < 2) {
      // The variable is one of the same six that `term` uses. A quantifier may therefore bind one
      // that is already bound further out or does not occur below it, and other variables may stay
      // free.
      Formula::VarList* vars = Formula::VarList::cons(static_cast<int>(_random() % 6), nullptr);
      return new QuantifiedFormula(_random() % 2 ? FORALL : EXISTS, vars, formula(nodes - 1));
    }
    if (roll < 3) {
      return new NegatedFormula(formula(nodes - 1));
    }
    // `nodes` is at least 2 here, so the modulus is not zero. The right side gets what is left
    // after this node and the left side, but at least 1. With 10 nodes, a left side of 4 leaves 5,
    // which adds up to 10; a left side of 9 still gets a right side of 1, which makes 11. That is
    // why the size is only approximate.
    unsigned left = 1 + static_cast<unsigned>(_random() % (nodes - 1));
    unsigned right = nodes - left > 1 ? nodes - 1 - left : 1;
    if (roll < 5) {
      static const Connective binaries[] = {IMP, IFF, XOR};
      return new BinaryFormula(binaries[_random() % 3], formula(left), formula(right));
    }
    FormulaList* args = FormulaList::cons(formula(left), FormulaList::cons(formula(right), nullptr));
    return new JunctionFormula(roll < 8 ? AND : OR, args);
  }

private:
  TermList term(unsigned depth) {
    // A leaf is taken at depth 0, and one time in three above it; it is a variable or a constant
    // with equal chance.
    if (depth == 0 || _random() % 3 == 0) {
      return _random() % 2 ? TermList(static_cast<unsigned>(_random() % 6), false)
                           : TermList(Term::create(_functions[0][_random() % 3], 0, nullptr));
    }
    unsigned arity = 1 + static_cast<unsigned>(_random() % 2);
    // Both arguments are drawn even for a unary function, which uses only the first.
    TermList args[2] = {term(depth - 1), term(depth - 1)};
    return TermList(Term::create(_functions[arity][_random() % 3], arity, args));
  }

  Literal* literal() {
    unsigned arity = static_cast<unsigned>(_random() % 3);
    TermList args[2] = {term(2), term(2)};
    // The predicates lie in one vector, three to an arity: arity 2 starts at index 6, so a draw of
    // 1 picks index 7, bp2_1. With arity 0 neither argument is used.
    return Literal::create(_predicates[3 * arity + _random() % 3], arity, _random() % 2, false,
                           args);
  }

  std::mt19937 _random;
  std::vector<unsigned> _predicates;
  std::vector<unsigned> _functions[3];
};

void BM_GeneratedFormulas(benchmark::State& state) {
  ensureGlobals();
  unsigned nodes = static_cast<unsigned>(state.range(0));
  // The seed is the same for every size, so a repeated run meets the same formulas.
  FormulaGenerator generator(20261215);
  // Enough formulas for the iterations, made before the clock runs.
  std::vector<FormulaUnit*> units;
  for (int64_t i = 0; i < state.max_iterations; i++) {
    units.push_back(new FormulaUnit(generator.formula(nodes), new Inference(Inference::INPUT),
                                    Unit::AXIOM));
  }
  Shell::Clausifier clausifier;
  Lib::Stack<Clause*> out;
  // The loop runs max_iterations times and one unit was made for each, so `next` stays inside
  // `units`.
  size_t next = 0;
  int64_t clauses = 0;
  for (auto _ : state) {
    // Emptied each time, so that the size read below counts the clauses of this formula alone.
    out.reset();
    clausify(units[next++], clausifier, out);
    clauses += static_cast<int64_t>(out.size());
  }
  // The rate flag makes the library divide the total by the measured time; the second counter is a
  // plain average per formula.
  state.counters["clauses"] = benchmark::Counter(static_cast<double>(clauses),
                                                 benchmark::Counter::kIsRate);
  state.counters["clauses/formula"] =
      static_cast<double>(clauses) / static_cast<double>(state.iterations());
}
// Units made during preprocessing are never freed, so the iteration counts
// are fixed to keep memory in bounds.
BENCHMARK(BM_GeneratedFormulas)->Arg(100)->Iterations(2000)->Unit(benchmark::kMicrosecond);
// The iteration count falls as the size grows: 100 nodes by 2000 makes 200000 nodes in all, this
// line and the next 100000 each.
BENCHMARK(BM_GeneratedFormulas)->Arg(1000)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratedFormulas)->Arg(10000)->Iterations(10)->Unit(benchmark::kMicrosecond);

void BM_Problem(benchmark::State& state, const char* name) {
  ensureGlobals();
  std::string path = std::string(TALVORO_BENCH_DIR) + "/problems/" + name + ".p";
  // A missing problem file is reported as an error of this benchmark alone, and the others still
  // run.
  if (!std::ifstream(path)) {
    state.SkipWithError(("no " + path).c_str());
    return;
  }
  int64_t clauses = 0;
  for (auto _ : state) {
    bool conjecture;
    Lib::List<Unit*>* units = Shell::TptpParser::parseFile(path, conjecture);
    // The profile is not used further on; the scan is here because its time belongs to the
    // measurement.
    Shell::Property property;
    property.scan(units);
    Shell::Clausifier clausifier;
    Lib::Stack<Clause*> out;
    for (Lib::List<Unit*>* l = units; l; l = l->tail()) {
      // Units that are clauses already skip the chain and are only counted. The test also decides
      // which of the two casts is valid.
      if (l->head()->isClause()) {
        out.push(static_cast<Clause*>(l->head()));
      } else {
        clausify(static_cast<FormulaUnit*>(l->head()), clausifier, out);
      }
    }
    // Assigned, not added up: the counter shows the clauses of one pass over the problem.
    clauses = static_cast<int64_t>(out.size());
  }
  state.counters["clauses"] = static_cast<double>(clauses);
}
// The second argument is the label shown after the benchmark's name, the third the problem's file
// name without its extension.
BENCHMARK_CAPTURE(BM_Problem, SWW314, "SWW314+1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Problem, PUZ073, "PUZ073+1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Problem, PRD003, "PRD003+1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Problem, NUM792, "NUM792+4")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Problem, SWW208, "SWW208+1")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
