#include <gtest/gtest.h>

#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::EqualityFactoring;
using Kernel::Inference;

namespace {

class EqualityFactoringTest : public EngineTest {
protected:
  std::vector<Clause*> factors(Clause* premise) { return drain(engine.generate(premise)); }

  EqualityFactoring engine;
};

// f(X) = a | f(Y) = b with f(X) = a selected: s1 = f(X) and s2 = f(Y) unify,
// a is not above f(...), and the factor is made unless b is above a.
// Constants declared later are the greater ones.
TEST_F(EqualityFactoringTest, ExampleWithBBelowA) {
  TermList b = app("b");
  TermList a = app("a");
  TermList X = var(0);
  TermList Y = var(1);
  TermList fX = app("f", {X});
  TermList fY = app("f", {Y});
  useOrdering();
  ASSERT_EQ(Kernel::Ordering::GREATER, Kernel::Ordering::globalInstance()->compareTerms(a, b));
  unsigned before = stats().equalityFactoring;
  Clause* premise = clause({eq(true, fX, a), eq(true, fY, b)}, 1, 7, Kernel::Unit::LEMMA);

  std::vector<Clause*> result = factors(premise);

  ASSERT_EQ(1u, result.size());
  Clause* factor = result[0];
  ASSERT_EQ(2u, factor->length());
  EXPECT_EQ(eq(false, a, b), (*factor)[0]);
  EXPECT_TRUE(VariantCheck::same(factor, {eq(false, a, b), eq(true, fY, a)})) << factor->literalsToString();
  expectDerivedFrom(factor, premise, Inference::EQUALITY_FACTORING, "equality factoring", 8, Kernel::Unit::LEMMA);
  EXPECT_EQ(before + 1, stats().equalityFactoring);
}

TEST_F(EqualityFactoringTest, ExampleWithBAboveAGivesNothing) {
  TermList a = app("a");
  TermList b = app("b");
  TermList fX = app("f", {var(0)});
  TermList fY = app("f", {var(1)});
  useOrdering();
  ASSERT_EQ(Kernel::Ordering::GREATER, Kernel::Ordering::globalInstance()->compareTerms(b, a));
  unsigned before = stats().equalityFactoring;
  EXPECT_TRUE(factors(clause({eq(true, fX, a), eq(true, fY, b)}, 1)).empty());
  EXPECT_EQ(before, stats().equalityFactoring);
}

TEST_F(EqualityFactoringTest, CasesWithoutFactors) {
  TermList X = var(0);
  TermList a = app("a");
  TermList b = app("b");
  TermList fX = app("f", {X});
  useOrdering();
  expectNoConclusions(engine,
                      {
                          {"empty clause", clause({}, 0)},
                          {"unit clause", clause({eq(true, fX, a)}, 1)},
                          {"no positive equality selected", clause({eq(false, fX, a), eq(true, X, b)}, 1)},
                          {"one positive equality", clause({eq(true, fX, a), lit(true, "p", {X})}, 1)},
                          {"sides ordered equal", clause({eq(true, fX, fX), eq(true, fX, a)}, 1)},
                          {"no unifier", clause({eq(true, app("g", {a}), a), eq(true, app("f", {b}), b)}, 1)},
                      },
                      &Shell::Statistics::equalityFactoring);
}

// The second equality may be unselected; it is left out, the selected one
// stays in its place behind the new inequality.
TEST_F(EqualityFactoringTest, SecondEqualityMayBeUnselected) {
  TermList b = app("b");
  TermList a = app("a");
  TermList fa = app("f", {a});
  TermList fX = app("f", {var(0)});
  useOrdering();
  Clause* premise = clause({eq(true, fX, a), lit(true, "p", {var(0)}), eq(true, fa, b)}, 1);
  std::vector<Clause*> result = factors(premise);
  ASSERT_EQ(1u, result.size());
  EXPECT_TRUE(VariantCheck::same(result[0], {eq(false, a, b), eq(true, fa, a), lit(true, "p", {a})}))
      << result[0]->literalsToString();
}

// With both equalities selected each takes the first role once, so the
// second equality may also stand before the first.
TEST_F(EqualityFactoringTest, BothSelectedGiveConclusionsPerRole) {
  TermList a = app("a");
  TermList c = app("c");
  TermList fX = app("f", {var(0)});
  TermList fY = app("f", {var(1)});
  useOrdering();
  std::vector<Clause*> result = factors(clause({eq(true, fX, a), eq(true, fY, c)}, 2));
  // First f(X) = a: needs c not above a, which fails (c declared later).
  // First f(Y) = c: a is below c, so the factor c != a | f(Z) = c is made.
  ASSERT_EQ(1u, result.size());
  EXPECT_TRUE(VariantCheck::same(result[0], {eq(false, c, a), eq(true, fY, c)})) << result[0]->literalsToString();
}

} // namespace
