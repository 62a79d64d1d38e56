/*
 * Checks the deletion of clauses that are true in every interpretation. A table of small clauses
 * fixes which are deleted, a second test fixes which statistics counter goes up, and a third
 * compares the engine with a brute-force pair search on random clauses. The engine's static sort
 * and comparison are checked on the same random literals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/TautologyDeletionISE.hpp"

using namespace InferenceTestSupport;
using Inferences::TautologyDeletionISE;

namespace {

class TautologyDeletionISETest : public EngineTest {
protected:
  TautologyDeletionISE engine;
};

TEST_F(TautologyDeletionISETest, WhatIsDeleted) {
  TermList a = app("a");
  TermList b = app("b");
  // Complementary literals must be identical up to sign: p(X0) | ~p(X1) could be unified but is
  // kept.
  struct Case {
    const char* what;
    std::vector<Literal*> literals;
    bool deleted;
  } cases[] = {
      {"empty clause", {}, false},
      {"unit", {lit(true, "p", {a})}, false},
      {"one polarity", {lit(true, "p", {a}), lit(true, "q"), lit(true, "p", {b})}, false},
      {"a != a is left to trivial inequality removal", {eq(false, a, a), lit(true, "q")}, false},
      {"different variables", {lit(true, "p", {var(0)}), lit(false, "p", {var(1)})}, false},
      {"complementary pair", {lit(true, "q"), lit(true, "p", {a}), lit(false, "p", {a})}, true},
      {"propositional pair", {lit(true, "p"), lit(true, "q"), lit(false, "q")}, true},
      {"a = b | b != a", {eq(true, a, b), eq(false, b, a)}, true},
      {"self-equality", {lit(false, "q"), eq(true, var(0), var(0))}, true},
  };
  for (const Case& test : cases) {
    Clause* c = clause(test.literals, 0);
    // Null means deleted; otherwise the very same clause object must come back, not a copy.
    EXPECT_EQ(test.deleted ? nullptr : c, engine.simplify(c)) << test.what;
  }
}

// The equational test comes first and ends the call.
TEST_F(TautologyDeletionISETest, CountsTheFirstReason) {
  // Counts are compared with these starting values. The first clause has both reasons, p | ~p and
  // a = a, yet raises only the equational count.
  unsigned equational = stats().equationalTautologies;
  unsigned simple = stats().simpleTautologies;
  EXPECT_EQ(nullptr, engine.simplify(clause({lit(true, "p"), lit(false, "p"), eq(true, app("a"), app("a"))}, 0)));
  EXPECT_EQ(equational + 1, stats().equationalTautologies);
  EXPECT_EQ(simple, stats().simpleTautologies);
  EXPECT_EQ(nullptr, engine.simplify(clause({lit(true, "p"), lit(false, "p")}, 0)));
  EXPECT_EQ(simple + 1, stats().simpleTautologies);
}

// Against a test of all pairs, on long random clauses (beyond the first
// scratch capacity); the sort orders its input.
TEST_F(TautologyDeletionISETest, AgreesWithThePairTest) {
  std::vector<Literal*> atoms;
  for (unsigned i = 0; i < 40; i++) {
    // Indices 20 apart give the same atom, such as p(c3) for 3 and 23, so there are 20 distinct
    // atoms.
    atoms.push_back(lit(true, i % 2 ? "p" : "q", {app("c" + std::to_string(i % 20))}));
  }
  // A fixed seed, with plain remainders, repeats the same clauses on each run.
  std::mt19937 random(11);
  for (unsigned round = 0; round < 200; round++) {
    std::vector<Literal*> literals;
    unsigned length = 1 + random() % 60;
    for (unsigned k = 0; k < length; k++) {
      Literal* atom = atoms[random() % atoms.size()];
      literals.push_back(random() % 8 == 0 ? Literal::complementary(atom) : atom);
    }
    bool pair = false;
    for (Literal* l : literals) {
      // This compares pointers, so it relies on equal literals being one shared object.
      pair = pair || std::find(literals.begin(), literals.end(), Literal::complementary(l)) != literals.end();
    }
    Clause* c = clause(literals, 0);
    EXPECT_EQ(pair ? nullptr : c, engine.simplify(c)) << c->toString();

    std::vector<Literal*> sorted(literals);
    if (sorted.size() > 1) {
      TautologyDeletionISE::sortLiterals(sorted.data(), static_cast<unsigned>(sorted.size()));
    }
    for (size_t k = 1; k < sorted.size(); k++) {
      // Equality is allowed because the random literals may repeat.
      EXPECT_LE(TautologyDeletionISE::compareLiterals(sorted[k - 1], sorted[k]), 0);
    }
  }
}

} // namespace
