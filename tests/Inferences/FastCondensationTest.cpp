#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Inferences/CondensationTestSupport.hpp"
#include "Inferences/FastCondensation.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/VariableIterator.hpp"

using namespace InferenceTestSupport;
using namespace CondensationTestSupport;
using Inferences::FastCondensation;
using Kernel::Inference;

namespace {

class FastCondensationTest : public EngineTest {
protected:
  FastCondensation engine;
};

TEST_F(FastCondensationTest, LocalVariableMatchedAway) {
  TermList x = var(0);
  Literal* kept = lit(true, "p", {x, app("a")});
  Clause* premise = clause({lit(true, "p", {x, var(1)}), kept}, 0, 4, Kernel::Unit::HYPOTHESIS);
  unsigned before = stats().condensations;

  Clause* result = engine.simplify(premise);

  ASSERT_NE(premise, result);
  ASSERT_EQ(1u, result->length());
  EXPECT_EQ(kept, (*result)[0]);
  expectDerivedFrom(result, premise, Inference::CONDENSATION, "condensation", 4, Kernel::Unit::HYPOTHESIS);
  EXPECT_EQ(before + 1, stats().condensations);
}

// Which position goes (-1: the premise comes back unchanged, and no clause
// is made).
TEST_F(FastCondensationTest, RemovedLiteral) {
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  struct Case {
    std::string name;
    std::vector<Literal*> premise;
    int removed;
  };
  std::vector<Case> cases = {
      {"empty", {}, -1},
      {"unit", {lit(true, "p", {x})}, -1},
      {"local variable onto constant", {lit(true, "p", {x}), lit(true, "p", {a})}, 0},
      {"variable shared with another literal", {lit(true, "p", {x}), lit(true, "p", {a}), lit(true, "q", {x})}, -1},
      {"opposite polarity", {lit(true, "p", {x}), lit(false, "p", {a})}, -1},
      {"different predicates", {lit(true, "p", {x}), lit(true, "q", {a})}, -1},
      {"all ground", {lit(true, "p", {a}), lit(true, "p", {b}), lit(true, "r", {a, b})}, -1},
      // Variants onto each other: the smaller position goes.
      {"variants", {lit(true, "q", {a}), lit(true, "p", {x}), lit(true, "p", {y})}, 1},
      // Both p(x) and p(y) could go; only the first one does.
      {"one per call", {lit(true, "p", {x}), lit(true, "p", {y}), lit(true, "p", {a})}, 0},
      // A ground literal is never the one removed, even if it is an instance.
      {"ground literal stays", {lit(true, "p", {a}), lit(true, "p", {x})}, 1},
      // r(x, y) onto r(x, a): x maps to itself although shared.
      {"shared variable maps to itself", {lit(true, "r", {x, y}), lit(true, "q", {x}), lit(true, "r", {x, a})}, 0},
      // r(x, y) onto r(a, y)? x is shared with q(x), so it may not be bound.
      {"shared variable not bound", {lit(true, "r", {x, y}), lit(true, "q", {x}), lit(true, "r", {a, y})}, -1},
      // x occurs twice in r(x, x), so it must meet the same term twice.
      {"repeated local variable", {lit(true, "r", {x, x}), lit(true, "r", {a, b})}, -1},
      {"repeated local variable agreeing", {lit(true, "r", {x, x}), lit(true, "r", {a, a})}, 0},
      // Sharing puts the constant first in b = g(y) and the variable last
      // in g(x) = z, so the two match only crosswise.
      {"equality crosswise", {eq(true, app("g", {x}), var(2)), lit(true, "q", {y}), eq(true, b, app("g", {y}))}, 0},
      {"equality against non-instance", {eq(true, app("g", {x}), a), eq(true, b, app("g", {y}))}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clause* premise = clause(c.premise, 0);
    if (c.removed < 0) {
      expectLeftAlone(engine, premise, &Shell::Statistics::condensations);
      continue;
    }
    Clause* result = engine.simplify(premise);
    std::vector<Literal*> expected = c.premise;
    expected.erase(expected.begin() + c.removed);
    ASSERT_NE(premise, result);
    EXPECT_EQ(text(expected), text(literalsOf(result)));
  }
}

// The matcher with a binder of its own: bindings carry over from one call
// to the next until the binder is reset.
TEST_F(FastCondensationTest, MatchArgsKeepsBindings) {
  TermList x = var(0);
  FastCondensation::LocalityMap locality;
  locality.insert(0, 0);
  FastCondensation::LocalVariableBinder binder;
  binder.setLocality(&locality);
  Literal* base = lit(true, "p", {x});

  EXPECT_TRUE(FastCondensation::matchArgs(base, lit(true, "p", {app("a")}), binder));
  EXPECT_FALSE(FastCondensation::matchArgs(base, lit(true, "p", {app("b")}), binder));
  binder.reset();
  EXPECT_TRUE(FastCondensation::matchArgs(base, lit(true, "p", {app("b")}), binder));
}

// The position that the rule removes, recomputed with a plain matcher in
// which every variable that occurs outside the base literal is fixed; -1
// when none can go.
int expectedRemoval(const Literals& c) {
  for (size_t i = 0; i < c.size(); i++) {
    std::set<unsigned> elsewhere;
    for (size_t k = 0; k < c.size(); k++) {
      Kernel::VariableIterator variables(c[k]);
      while (k != i && variables.hasNext()) {
        elsewhere.insert(variables.next().var());
      }
    }
    if (c[i]->ground()) {
      continue;
    }
    auto fixed = [&elsewhere](unsigned v) { return elsewhere.count(v) > 0; };
    for (size_t j = 0; j < c.size(); j++) {
      if (j != i && ClauseMatchingTestSupport::matches(c[i], c[j], fixed)) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// Random small clauses: the engine removes exactly the literal that the
// rule prescribes, and the result is implied by the premise (the premise
// maps into it under one substitution) and subsumes it (it is a subset).
TEST_F(FastCondensationTest, RandomClausesAgreeWithThePlainRule) {
  RandomClauses random(7031);
  unsigned condensed = 0;
  for (unsigned round = 0; round < 3000; round++) {
    Literals literals = random.clause(5);
    SCOPED_TRACE(text(literals));
    int removed = expectedRemoval(literals);
    Clause* premise = clause(literals, 0);

    Clause* result = engine.simplify(premise);

    if (removed < 0) {
      EXPECT_EQ(premise, result);
      continue;
    }
    condensed++;
    ASSERT_NE(premise, result);
    Literals expected = literals;
    expected.erase(expected.begin() + removed);
    Literals got = literalsOf(result);
    EXPECT_EQ(expected, got);
    EXPECT_TRUE(ClauseMatchingTestSupport::subsumes(literals, got)) << text(got);
  }
  EXPECT_GT(condensed, 150u);
}

} // namespace
