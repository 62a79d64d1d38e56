#include <gtest/gtest.h>

#include "Inferences/Factoring.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::Factoring;
using Kernel::Inference;
using Kernel::LiteralSelector;

namespace {

class FactoringTest : public AttachedEngineTest<Factoring> {
protected:
  std::vector<Clause*> factors(Clause* premise) { return drain(engine.generate(premise)); }
};

TEST_F(FactoringTest, MergesUnifiableLiteralsKeepingTheEarlierOne) {
  TermList X = var(0);
  TermList a = app("a");
  useOrdering();
  unsigned before = stats().factoring;
  Clause* premise =
      clause({lit(true, "p", {X}), lit(true, "p", {a}), lit(true, "q", {X})}, 1, 4, Kernel::Unit::CONJECTURE);

  std::vector<Clause*> result = factors(premise);

  ASSERT_EQ(1u, result.size());
  Clause* factor = result[0];
  ASSERT_EQ(2u, factor->length());
  EXPECT_EQ(lit(true, "p", {a}), (*factor)[0]);
  EXPECT_EQ(lit(true, "q", {a}), (*factor)[1]);
  expectDerivedFrom(factor, premise, Inference::FACTORING, "factoring", 5, Kernel::Unit::CONJECTURE);
  EXPECT_EQ(Clause::NONE, factor->store());
  EXPECT_EQ(0, factor->refCnt());
  EXPECT_EQ(before + 1, stats().factoring);
}

// Clauses that give nothing, with the reason in the name.
TEST_F(FactoringTest, CasesWithoutFactors) {
  TermList X = var(0);
  TermList a = app("a");
  TermList b = app("b");
  useOrdering();
  expectNoConclusions(
      engine,
      {
          {"empty clause", clause({}, 0)},
          {"unit clause", clause({lit(true, "p", {X})}, 1)},
          {"only selected literal negative", clause({lit(false, "p", {X}), lit(false, "p", {a})}, 1)},
          {"nothing selected", clause({lit(true, "p", {X}), lit(true, "p", {a})}, 0)},
          {"different predicates", clause({lit(true, "p", {X}), lit(true, "r", {a})}, 2)},
          {"different polarities", clause({lit(true, "p", {X}), lit(false, "p", {a})}, 2)},
          {"no unifier", clause({lit(true, "p", {a}), lit(true, "p", {b})}, 2)},
          {"pair of unselected literals only",
           clause({lit(true, "r", {X}), lit(true, "p", {X}), lit(true, "p", {a})}, 1)},
      },
      &Shell::Statistics::factoring);
}

// With reversed polarity a negative non-equality literal counts as
// positive and a positive one as negative; equalities keep their polarity.
TEST_F(FactoringTest, SingleSelectedLiteralPolarityUnderReversedSelection) {
  TermList X = var(0);
  TermList a = app("a");
  useOrdering();
  LiteralSelector::polarityReversed = true;
  EXPECT_EQ(1u, factors(clause({lit(false, "p", {X}), lit(false, "p", {a})}, 1)).size());
  EXPECT_TRUE(factors(clause({lit(true, "p", {X}), lit(true, "p", {a})}, 1)).empty());
  TermList fY = app("f", {var(1)});
  EXPECT_FALSE(factors(clause({eq(true, X, a), eq(true, fY, a)}, 1)).empty());
  EXPECT_TRUE(factors(clause({eq(false, X, a), eq(false, fY, a)}, 1)).empty());
}

TEST_F(FactoringTest, EqualitiesFactorOncePerUnifyingPairing) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  TermList fX = app("f", {X});
  TermList fb = app("f", {b});
  useOrdering();

  // f(X) = a against f(b) = Y: only the pairing f(X)/f(b), a/Y unifies.
  std::vector<Clause*> one = factors(clause({eq(true, fX, a), eq(true, fb, Y)}, 1));
  ASSERT_EQ(1u, one.size());
  EXPECT_TRUE(VariantCheck::same(one[0], {eq(true, fb, a)})) << one[0]->literalsToString();

  // X = Y against a = b unifies both ways, the straight pairing first.
  std::vector<Clause*> two = factors(clause({eq(true, X, Y), eq(true, a, b), lit(true, "p", {X})}, 1));
  ASSERT_EQ(2u, two.size());
  Literal* ab = eq(true, a, b);
  Literal* first = eq(true, X, Y);
  // Sharing may have put the sides of X = Y in either order; the straight
  // pairing sends the first side to the first side of a = b.
  TermList firstSide = *first->nthArgument(0);
  TermList straightX = firstSide == X ? *ab->nthArgument(0) : *ab->nthArgument(1);
  TermList swappedX = straightX == a ? b : a;
  EXPECT_EQ(ab, (*two[0])[0]);
  EXPECT_EQ(lit(true, "p", {straightX}), (*two[0])[1]);
  EXPECT_EQ(ab, (*two[1])[0]);
  EXPECT_EQ(lit(true, "p", {swappedX}), (*two[1])[1]);
}

// With two selected literals both pairs with the first literal and the
// pair of selected literals are tried; the later literal of each pair goes.
TEST_F(FactoringTest, PairsOfSelectedAndLaterLiterals) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  useOrdering();
  Literal* pX = lit(true, "p", {X});
  Literal* pY = lit(true, "p", {Y});
  Literal* pa = lit(true, "p", {a});
  std::vector<Clause*> result = factors(clause({pX, pY, pa}, 2));
  // (0, 1): p(X) | p(a); (0, 2): p(a) | p(Y); (1, 2): p(X) | p(a).
  ASSERT_EQ(3u, result.size());
  EXPECT_TRUE(VariantCheck::same(result[0], {pX, pa})) << result[0]->literalsToString();
  EXPECT_TRUE(VariantCheck::same(result[1], {pa, pY})) << result[1]->literalsToString();
  EXPECT_TRUE(VariantCheck::same(result[2], {pX, pa})) << result[2]->literalsToString();
}

// Conclusions are made only as they are drawn.
TEST_F(FactoringTest, ConclusionsAreBuiltLazily) {
  TermList X = var(0);
  useOrdering();
  Clause* premise = clause({lit(true, "p", {X}), lit(true, "p", {app("a")}), lit(true, "p", {app("b")})}, 1);
  unsigned before = stats().factoring;
  ClauseIterator it = engine.generate(premise);
  EXPECT_EQ(before, stats().factoring);
  ASSERT_TRUE(it.hasNext());
  it.next();
  EXPECT_EQ(before + 1, stats().factoring);
  ASSERT_TRUE(it.hasNext());
  it.next();
  EXPECT_FALSE(it.hasNext());
  EXPECT_EQ(before + 2, stats().factoring);
}

} // namespace
