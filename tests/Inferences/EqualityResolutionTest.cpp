/*
 * Checks the rule that takes a selected inequality, unifies its two sides, and concludes the
 * remaining literals under that unifier. Each test builds a premise whose second argument says how
 * many leading literals are selected, drains the engine's iterator into a vector, and inspects the
 * clauses. Besides the literals, the tests cover the derivation data, the statistics counter and
 * the premises that must yield nothing.
 */
#include <gtest/gtest.h>

#include "Inferences/EqualityResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::EqualityResolution;
using Kernel::Inference;

namespace {

class EqualityResolutionTest : public EngineTest {
protected:
  // Draining runs the iterator to its end, so the number and order of conclusions can be checked
  // and the counter is read only after all of them are made.
  std::vector<Clause*> resolvents(Clause* premise) { return drain(engine.generate(premise)); }

  EqualityResolution engine;
};

TEST_F(EqualityResolutionTest, ResolvesSelectedInequality) {
  TermList X = var(0);
  TermList a = app("a");
  useOrdering();
  AlgorithmDouble algorithm;
  engine.attach(&algorithm);
  EXPECT_EQ(&algorithm, engine.salg());
  unsigned before = stats().equalityResolution;
  // Unifying f(X) with f(a) binds X to a; the inequality goes and p(X) becomes p(a). The premise's
  // 2 turns into 3 in the conclusion.
  Clause* premise =
      clause({eq(false, app("f", {X}), app("f", {a})), lit(true, "p", {X})}, 1, 2, Kernel::Unit::HYPOTHESIS);

  std::vector<Clause*> result = resolvents(premise);

  ASSERT_EQ(1u, result.size());
  ASSERT_EQ(1u, result[0]->length());
  // This compares pointers, which works because building an equal literal again yields the same
  // shared object.
  EXPECT_EQ(lit(true, "p", {a}), (*result[0])[0]);
  expectDerivedFrom(result[0], premise, Inference::EQUALITY_RESOLUTION, "equality resolution", 3,
                    Kernel::Unit::HYPOTHESIS);
  EXPECT_EQ(before + 1, stats().equalityResolution);
  engine.detach();
  EXPECT_EQ(nullptr, engine.salg());
}

TEST_F(EqualityResolutionTest, CasesWithoutResolvents) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  TermList fX = app("f", {X});
  useOrdering();
  // In the second case both literals are selected, but one is a positive equality and the other is
  // negative without being an equality. In the third the count 1 covers only p(X). In the last, X
  // would have to be bound to f(X), a term containing X itself.
  expectNoConclusions(engine,
                      {
                          {"empty clause", clause({}, 0)},
                          {"no negative equality selected", clause({eq(true, X, a), lit(false, "p", {X})}, 2)},
                          {"inequality not selected", clause({lit(true, "p", {X}), eq(false, X, a)}, 1)},
                          {"different tops", clause({eq(false, fX, app("g", {Y}))}, 1)},
                          {"occurs check", clause({eq(false, X, fX), lit(true, "p", {X})}, 1)},
                      },
                      &Shell::Statistics::equalityResolution);
}

TEST_F(EqualityResolutionTest, UnitInequalityGivesEmptyClause) {
  TermList X = var(0);
  useOrdering();
  std::vector<Clause*> result = resolvents(clause({eq(false, X, app("a"))}, 1));
  ASSERT_EQ(1u, result.size());
  EXPECT_TRUE(result[0]->isEmpty());
}

// Each selected inequality drops only its own literal, in literal order;
// the second resolvent does not see the first one's bindings.
TEST_F(EqualityResolutionTest, TwoSelectedInequalities) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  useOrdering();
  Literal* first = eq(false, X, a);
  Literal* second = eq(false, X, b);
  Literal* rest = lit(true, "q", {X, Y});
  // The count 2 selects both inequalities and leaves q(X, Y) out. Resolving the first binds X to
  // a, so X != b becomes a != b; resolving the second binds X to b and gives b != a. If the
  // binding to a were still in place, the second step would have to unify a with b and would fail,
  // leaving one clause.
  std::vector<Clause*> result = resolvents(clause({first, second, rest}, 2));
  ASSERT_EQ(2u, result.size());
  // Compared up to renaming, since the name of the unbound Y in the conclusion does not matter.
  EXPECT_TRUE(VariantCheck::same(result[0], {eq(false, a, b), lit(true, "q", {a, Y})}))
      << result[0]->literalsToString();
  EXPECT_TRUE(VariantCheck::same(result[1], {eq(false, b, a), lit(true, "q", {b, Y})}))
      << result[1]->literalsToString();
}

} // namespace
