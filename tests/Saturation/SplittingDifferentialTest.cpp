#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Stopwatch.hpp"
#include "Saturation/BSplitter.hpp"
#include "Saturation/SWBSplitterWithBDDs.hpp"
#include "Saturation/SWBSplitterWithoutBDDs.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Saturation::SaturationAlgorithm;
using SaturationTestSupport::GroundClause;
using SaturationTestSupport::Variant;

namespace {

// Function-free clause sets over the constants a and b, the variables X0 to
// X2 and predicates p0, p1 (arity 0), q0, q1 (arity 1) and r0, r1 (arity 2).
// An argument is 0 for a, 1 for b, 2 + k for Xk.
struct RandomLiteral {
  unsigned arity;
  unsigned predicate;
  unsigned args[2];
  bool positive;
};
typedef std::vector<RandomLiteral> RandomClause;
typedef std::vector<RandomClause> RandomSet;

const unsigned kAtoms = 2 + 2 * 2 + 2 * 4;

RandomSet randomSet(std::mt19937& random) {
  RandomSet set(5 + random() % 8);
  for (RandomClause& c : set) {
    c.resize(1 + random() % 3);
    for (RandomLiteral& l : c) {
      l.arity = random() % 3;
      l.predicate = random() % 2;
      l.args[0] = random() % 5;
      l.args[1] = random() % 5;
      l.positive = random() % 2 == 0;
    }
  }
  return set;
}

// The atom number of a ground instance; `binding` gives each variable's
// constant.
unsigned atomOf(const RandomLiteral& l, const unsigned binding[3]) {
  auto value = [&](unsigned arg) { return arg < 2 ? arg : binding[arg - 2]; };
  switch (l.arity) {
  case 0:
    return l.predicate;
  case 1:
    return 2 + l.predicate * 2 + value(l.args[0]);
  default:
    return 6 + l.predicate * 4 + value(l.args[0]) * 2 + value(l.args[1]);
  }
}

// The grounding over {a, b} (all eight bindings of X0..X2; repeats do no
// harm) is satisfiable exactly when the set is.
bool satisfiable(const RandomSet& set) {
  std::vector<GroundClause> ground;
  for (const RandomClause& c : set) {
    for (unsigned b = 0; b < 8; b++) {
      const unsigned binding[3] = {b & 1u, (b >> 1) & 1u, (b >> 2) & 1u};
      GroundClause g;
      for (const RandomLiteral& l : c) {
        g.push_back({atomOf(l, binding), l.positive});
      }
      ground.push_back(g);
    }
  }
  return SaturationTestSupport::satisfiable(ground, kAtoms);
}

Literal* literalOf(const RandomLiteral& l) {
  static const char* const names[3][2] = {{"p0", "p1"}, {"q0", "q1"}, {"r0", "r1"}};
  auto arg = [](unsigned a) { return a < 2 ? TermTestSupport::app(a == 0 ? "a" : "b") : TermTestSupport::var(a - 2); };
  const char* name = names[l.arity][l.predicate];
  switch (l.arity) {
  case 0:
    return TermTestSupport::lit(l.positive, name);
  case 1:
    return TermTestSupport::lit(l.positive, name, {arg(l.args[0])});
  default:
    return TermTestSupport::lit(l.positive, name, {arg(l.args[0]), arg(l.args[1])});
  }
}

// One splitting mode: its options and the splitter it makes.
struct Mode {
  const char* name;
  std::vector<std::pair<const char*, const char*>> options;
  Saturation::Splitter* (*make)();
};

Saturation::Splitter* noSplitter() { return nullptr; }
Saturation::Splitter* withBDDs() { return new Saturation::SWBSplitterWithBDDs(); }
Saturation::Splitter* withoutBDDs() { return new Saturation::SWBSplitterWithoutBDDs(); }
Saturation::Splitter* backtracking() { return new Saturation::BSplitter(); }

class SplittingDifferentialTest : public OrderingTestSupport::FreshSignatureTest {};

// Every splitting mode under Otter and Discount, each set with a short time
// limit: REFUTATION only on sets whose grounding is unsatisfiable,
// SATISFIABLE only on the others; most sets must get an answer.
TEST_F(SplittingDifferentialTest, AnswersAgreeWithTheGrounding) {
  const unsigned kSets = 250;
  std::mt19937 random(20261215);
  std::vector<RandomSet> sets;
  std::vector<bool> sat;
  unsigned satCount = 0;
  for (unsigned i = 0; i < kSets; i++) {
    sets.push_back(randomSet(random));
    sat.push_back(satisfiable(sets.back()));
    satCount += sat.back();
  }
  ASSERT_GT(satCount, kSets / 5);
  ASSERT_LT(satCount, kSets * 4 / 5);

  const std::vector<Mode> modes = {
      {"off", {{"splitting", "off"}}, noSplitter},
      {"nobacktracking/bdds", {{"propositional_to_bdd", "on"}}, withBDDs},
      {"nobacktracking/names", {{"propositional_to_bdd", "off"}}, withoutBDDs},
      {"backtracking", {}, backtracking},
      {"backtracking/positive", {{"split_positive", "on"}}, backtracking},
      {"backtracking/no ground negation", {{"split_add_ground_negation", "off"}}, backtracking},
      {"backtracking/positive, no ground negation",
       {{"split_positive", "on"}, {"split_add_ground_negation", "off"}},
       backtracking},
      {"backtracking/no bdds", {{"propositional_to_bdd", "off"}}, backtracking},
  };
  for (Variant v : {Variant::OTTER, Variant::DISCOUNT}) {
    for (const Mode& mode : modes) {
      std::string out = SaturationTestSupport::forked([&]() {
        set("split_input_only", "off");
        for (const auto& option : mode.options) {
          set(option.first, option.second);
        }
        Kernel::Ordering::createGlobal(false);
        std::string failures;
        unsigned unanswered = 0;
        for (unsigned i = 0; i < kSets; i++) {
          std::vector<Clause*> inputs;
          for (const RandomClause& c : sets[i]) {
            std::vector<Literal*> literals;
            for (const RandomLiteral& l : c) {
              literals.push_back(literalOf(l));
            }
            inputs.push_back(ClauseMatchingTestSupport::clauseOf(literals));
          }
          Kernel::Unit::onPreprocessingEnd();
          // A limit of 0.2 to 0.3 seconds from now (the limit counts from
          // the start of the process).
          char limit[32];
          std::snprintf(limit, sizeof limit, "%.1f",
                        static_cast<double>(Lib::globalContext.runTimer->elapsedMilliseconds() / 100 + 3) / 10);
          set("time_limit", limit);
          SaturationAlgorithm* salg = SaturationTestSupport::algorithm(v);
          salg->setSplitter(mode.make());
          for (Clause* c : inputs) {
            salg->addInputClause(c);
          }
          Shell::Statistics::TerminationReason reason = salg->saturate().first;
          delete salg;
          if (reason == Shell::Statistics::REFUTATION || reason == Shell::Statistics::SATISFIABLE) {
            if ((reason == Shell::Statistics::SATISFIABLE) != sat[i]) {
              failures += "set " + std::to_string(i) + ": " + SaturationTestSupport::reasonName(reason) + "\n";
            }
          } else {
            unanswered++;
          }
        }
        // The splitting statistics of the whole sample, so that the check
        // is known to have met splits and refuted splits.
        const Shell::Statistics& stats = *Lib::globalContext.statistics;
        return std::to_string(unanswered) + " " + std::to_string(stats.splitClauses + stats.backtrackingSplits) + " " +
               std::to_string(stats.backtrackingSplitsRefuted) + "\n" + failures;
      });
      std::istringstream lines(out);
      unsigned unanswered = kSets, splits = 0, refuted = 0;
      lines >> unanswered >> splits >> refuted;
      std::string failures = out.substr(out.find('\n') + 1);
      EXPECT_EQ("", failures) << nameOf(v) << " " << mode.name;
      EXPECT_LE(unanswered, kSets / 10) << nameOf(v) << " " << mode.name << ": " << out;
      if (mode.make != noSplitter) {
        EXPECT_GT(splits, kSets / 10) << nameOf(v) << " " << mode.name;
      }
      if (mode.make == backtracking) {
        EXPECT_GT(refuted, kSets / 10) << nameOf(v) << " " << mode.name;
      }
      std::printf("%s %s: %u of %u unanswered, %u splits, %u refuted\n", nameOf(v), mode.name, unanswered, kSets,
                  splits, refuted);
    }
  }
}

// p | q(X) | r(Y), ~q(Z), ~r(Z) has a model (p true). With p in the BDD
// part, the split of r(Y) is refuted; the remainder q(X) must keep p, or
// it meets ~q(Z) in a false refutation.
TEST_F(SplittingDifferentialTest, RefutedSplitKeepsThePropositionalPart) {
  for (Variant v : {Variant::OTTER, Variant::DISCOUNT}) {
    for (const char* bdd : {"on", "off"}) {
      std::string out = SaturationTestSupport::forked([&]() {
        set("split_input_only", "off");
        set("propositional_to_bdd", bdd);
        Kernel::Ordering::createGlobal(false);
        TermList x = TermTestSupport::var(0), y = TermTestSupport::var(1);
        std::vector<Clause*> inputs = {
            ClauseMatchingTestSupport::clauseOf(
                {TermTestSupport::lit(true, "p"), TermTestSupport::lit(true, "q", {x}), TermTestSupport::lit(true, "r", {y})}),
            ClauseMatchingTestSupport::clauseOf({TermTestSupport::lit(false, "q", {x})}),
            ClauseMatchingTestSupport::clauseOf({TermTestSupport::lit(false, "r", {x})}),
        };
        Kernel::Unit::onPreprocessingEnd();
        SaturationAlgorithm* salg = SaturationTestSupport::algorithm(v);
        salg->setSplitter(new Saturation::BSplitter());
        for (Clause* c : inputs) {
          salg->addInputClause(c);
        }
        Shell::Statistics::TerminationReason reason = salg->saturate().first;
        delete salg;
        bool refuted = Lib::globalContext.statistics->backtrackingSplitsRefuted > 0;
        return std::string(SaturationTestSupport::reasonName(reason)) + (refuted ? " after a refuted split" : "");
      });
      EXPECT_EQ("satisfiable after a refuted split", out) << nameOf(v) << " propositional_to_bdd=" << bdd;
    }
  }
}

} // namespace
