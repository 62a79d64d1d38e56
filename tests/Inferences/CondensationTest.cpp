#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/CondensationTestSupport.hpp"
#include "Inferences/Condensation.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"

using namespace InferenceTestSupport;
using namespace CondensationTestSupport;
using ClauseMatchingTestSupport::subsumes;
using Inferences::Condensation;
using Kernel::Inference;

namespace {

class CondensationTest : public EngineTest {
protected:
  Condensation engine;
};

TEST_F(CondensationTest, UnifiedLiteralsCollapseIntoTheInstance) {
  Literal* pa = lit(true, "p", {app("a")});
  Clause* premise = clause({lit(true, "p", {var(0)}), pa}, 0, 7, Kernel::Unit::CONJECTURE);
  unsigned before = stats().condensations;

  Clause* result = engine.simplify(premise);

  ASSERT_NE(premise, result);
  ASSERT_EQ(1u, result->length());
  EXPECT_EQ(pa, (*result)[0]);
  expectDerivedFrom(result, premise, Inference::CONDENSATION, "condensation", 7, Kernel::Unit::CONJECTURE);
  EXPECT_EQ(before + 1, stats().condensations);
}

// The first pair whose unifier gives a subsuming candidate wins; the
// candidate is L_i sigma followed by the other literals under sigma.
TEST_F(CondensationTest, CondensedClauses) {
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  TermList fx = app("f", {x});
  struct Case {
    std::string name;
    std::vector<Literal*> premise;
    std::vector<Literal*> expected;
  };
  std::vector<Case> cases = {
      {"shared variable kept", {lit(true, "p", {x}), lit(true, "p", {y}), lit(true, "q", {x})},
       {lit(true, "p", {x}), lit(true, "q", {x})}},
      {"two-argument instance", {lit(true, "r", {x, y}), lit(true, "r", {x, a})}, {lit(true, "r", {x, a})}},
      {"non-unified literal instantiated",
       {lit(false, "r", {x, y}), lit(false, "r", {x, fx}), lit(true, "p", {y}), lit(true, "p", {fx})},
       {lit(false, "r", {x, fx}), lit(true, "p", {fx}), lit(true, "p", {fx})}},
      // Only the crosswise order unifies f(x) = g(y) with g(a) = f(b).
      {"equalities crosswise", {eq(true, fx, app("g", {y})), eq(true, app("g", {a}), app("f", {b}))},
       {eq(true, app("f", {b}), app("g", {a}))}},
      // g(a) = y maps onto b = g(a) only with its sides exchanged (sharing
      // puts the constant b first); missing that, the pair (2, 3) would
      // give a different condensation.
      {"equality instance crosswise",
       {lit(true, "p", {x}), lit(true, "p", {a}), eq(true, app("g", {x}), y), eq(true, b, app("g", {a}))},
       {lit(true, "p", {a}), eq(true, app("g", {a}), y), eq(true, b, app("g", {a}))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clause* premise = clause(c.premise, 0);
    Clause* result = engine.simplify(premise);
    ASSERT_NE(premise, result);
    EXPECT_TRUE(VariantCheck::same(result, c.expected)) << text(literalsOf(result));
  }
}

// Nothing to condense: the premise comes back and no clause is made (no
// unit number is used up).
TEST_F(CondensationTest, ClausesLeftAlone) {
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  struct Case {
    std::string name;
    std::vector<Literal*> premise;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"unit", {lit(true, "p", {x})}},
      {"opposite polarities", {lit(true, "p", {x}), lit(false, "p", {a})}},
      {"different predicates", {lit(true, "p", {x}), lit(true, "q", {a})}},
      // p(x, x) is no instance-side subset of the premise.
      {"unifier does not subsume", {lit(true, "r", {x, y}), lit(true, "r", {y, x})}},
      // p(a) | q(a) would need q(a) in the premise.
      {"instance needed elsewhere", {lit(true, "p", {x}), lit(true, "q", {x}), lit(true, "p", {a})}},
      {"ground", {lit(true, "p", {a}), lit(true, "p", {app("b")})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectLeftAlone(engine, clause(c.premise, 0), &Shell::Statistics::condensations);
  }
}

// A clause longer than the scratch arrays' first capacity condenses too.
TEST_F(CondensationTest, LongClause) {
  std::vector<Literal*> premise = {lit(true, "p", {var(0)})};
  std::vector<Literal*> expected;
  for (unsigned k = 0; k < 40; k++) {
    Literal* l = lit(true, "q", {app("c" + std::to_string(k))});
    premise.push_back(l);
  }
  premise.push_back(lit(true, "p", {app("a")}));
  expected.assign(premise.begin() + 1, premise.end());
  expected.insert(expected.begin(), expected.back());
  expected.pop_back();

  Clause* result = engine.simplify(clause(premise, 0));

  EXPECT_TRUE(VariantCheck::same(result, expected)) << text(literalsOf(result));
}

// The condensation that the rule prescribes, recomputed with a plain
// unifier and a plain subsumption check: the first pair (i, j) and
// argument order whose candidate subsumes c. Empty `found` when none does.
Literals expectedCondensation(const Literals& c, bool& found) {
  found = false;
  for (size_t i = 0; i + 1 < c.size(); i++) {
    for (size_t j = i + 1; j < c.size(); j++) {
      Literal* x = c[i];
      Literal* y = c[j];
      if (x->predicate() != y->predicate() || x->polarity() != y->polarity()) {
        continue;
      }
      for (const ReferenceUnifier& sigma : unifyArguments(x, y)) {
        Literals candidate = {sigma.apply(x)};
        for (size_t k = 0; k < c.size(); k++) {
          if (k != i && k != j) {
            candidate.push_back(sigma.apply(c[k]));
          }
        }
        if (subsumes(candidate, c)) {
          found = true;
          return candidate;
        }
      }
    }
  }
  return {};
}

// Random small clauses: the engine condenses exactly when the rule finds a
// condensation, gives the one prescribed (up to renaming), and every result
// is equivalent to its premise: the premise maps into it (so it follows
// from the premise) and it maps into the premise (so it subsumes it).
TEST_F(CondensationTest, RandomClausesAgreeWithThePlainRule) {
  RandomClauses random(20240611);
  unsigned condensed = 0;
  for (unsigned round = 0; round < 3000; round++) {
    Literals literals = random.clause(5);
    SCOPED_TRACE(text(literals));
    bool found;
    Literals expected = expectedCondensation(literals, found);
    Clause* premise = clause(literals, 0);
    unsigned before = stats().condensations;

    Clause* result = engine.simplify(premise);

    if (!found) {
      EXPECT_EQ(premise, result);
      EXPECT_EQ(before, stats().condensations);
      continue;
    }
    ASSERT_NE(premise, result);
    condensed++;
    Literals got = literalsOf(result);
    ASSERT_EQ(literals.size() - 1, got.size());
    EXPECT_TRUE(VariantCheck::same(result, expected)) << "got " << text(got) << ", expected " << text(expected);
    EXPECT_TRUE(subsumes(got, literals)) << text(got);
    EXPECT_TRUE(subsumes(literals, got)) << text(got);
    EXPECT_EQ(before + 1, stats().condensations);
  }
  EXPECT_GT(condensed, 150u);
}

} // namespace
