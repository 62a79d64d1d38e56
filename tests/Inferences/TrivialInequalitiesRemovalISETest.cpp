/*
 * Checks a simplification that deletes inequalities whose two sides are the same term. The outcome
 * is read through pointers: getting the premise back means nothing was removed, and any other
 * result is a new clause holding the remaining literals. The tests cover which literals count, the
 * order of the survivors, the recorded inference, the statistics counter and clauses that stay as
 * they are.
 */
#include <gtest/gtest.h>

#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"

using namespace InferenceTestSupport;
using Inferences::TrivialInequalitiesRemovalISE;
using Kernel::Inference;

namespace {

class TrivialInequalitiesRemovalISETest : public EngineTest {
protected:
  TrivialInequalitiesRemovalISE engine;
};

TEST_F(TrivialInequalitiesRemovalISETest, WhichLiteralsAreTrivial) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  TermList fa = app("f", {a});
  TermList fX = app("f", {X});
  // f(X) and f(a) become equal only after binding X to a, so their inequality has to stay.
  struct Case {
    const char* name;
    Literal* literal;
    bool trivial;
  } cases[] = {
      {"variable with itself", eq(false, X, X), true},
      {"term with itself", eq(false, fa, fa), true},
      {"constant with itself", eq(false, a, a), true},
      {"two different variables", eq(false, X, Y), false},
      {"positive equality of a term with itself", eq(true, fa, fa), false},
      {"different terms that unify", eq(false, fX, fa), false},
      {"not an equality", lit(false, "p", {X}), false},
  };
  Literal* other = lit(true, "q", {X});
  for (const Case& c : cases) {
    Clause* premise = clause({other, c.literal}, 0);
    Clause* result = engine.simplify(premise);
    if (c.trivial) {
      ASSERT_NE(premise, result) << c.name;
      // Asserted rather than expected, so that a result without literals ends the test before
      // element 0 is read.
      ASSERT_EQ(1u, result->length()) << c.name;
      EXPECT_EQ(other, (*result)[0]) << c.name;
    } else {
      EXPECT_EQ(premise, result) << c.name;
    }
  }
}

TEST_F(TrivialInequalitiesRemovalISETest, RemainingLiteralsKeepTheirOrder) {
  TermList X = var(0);
  TermList a = app("a");
  Literal* p = lit(true, "p", {X});
  Literal* q = lit(false, "q", {X});
  Literal* r = lit(true, "r");
  unsigned before = stats().trivialInequalities;
  // The inequalities to drop sit at 0, 2 and 5, so p, q and r must move from 1, 3 and 4 to 0, 1
  // and 2.
  Clause* premise = clause({eq(false, a, a), p, eq(false, X, X), q, r, eq(false, X, X)}, 0, 3, Kernel::Unit::LEMMA);

  Clause* result = engine.simplify(premise);

  ASSERT_EQ(3u, result->length());
  EXPECT_EQ(p, (*result)[0]);
  EXPECT_EQ(q, (*result)[1]);
  EXPECT_EQ(r, (*result)[2]);
  expectDerivedFrom(result, premise, Inference::TRIVIAL_INEQUALITY_REMOVAL, "trivial inequality removal", 3,
                    Kernel::Unit::LEMMA);
  // The counter goes up once per removed literal, not once per simplified clause.
  EXPECT_EQ(before + 3, stats().trivialInequalities);
}

TEST_F(TrivialInequalitiesRemovalISETest, OnlyTrivialInequalitiesGiveTheEmptyClause) {
  Clause* premise = clause({eq(false, app("a"), app("a"))}, 0);
  Clause* result = engine.simplify(premise);
  ASSERT_NE(premise, result);
  EXPECT_TRUE(result->isEmpty());
  EXPECT_EQ("[trivial inequality removal " + std::to_string(premise->number()) + "]", result->inferenceAsString());
}

TEST_F(TrivialInequalitiesRemovalISETest, UnchangedClauseMakesNothing) {
  expectLeftAlone(engine, clause({}, 0), &Shell::Statistics::trivialInequalities);
  expectLeftAlone(engine, clause({eq(false, var(0), var(1)), lit(true, "p")}, 0),
                  &Shell::Statistics::trivialInequalities);
}

} // namespace
