#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>

#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::DuplicateLiteralRemovalISE;
using Kernel::Inference;

namespace {

class DuplicateLiteralRemovalISETest : public EngineTest {
protected:
  DuplicateLiteralRemovalISE engine;
};

TEST_F(DuplicateLiteralRemovalISETest, ThreeEqualLiteralsBecomeOne) {
  Literal* p = lit(true, "p");
  unsigned before = stats().duplicateLiterals;
  Clause* premise = clause({p, p, p}, 0, 6, Kernel::Unit::CONJECTURE);

  Clause* result = engine.simplify(premise);

  ASSERT_NE(premise, result);
  ASSERT_EQ(1u, result->length());
  EXPECT_EQ(p, (*result)[0]);
  expectDerivedFrom(result, premise, Inference::DUPLICATE_LITERAL_REMOVAL, "duplicate literal removal", 6,
                    Kernel::Unit::CONJECTURE);
  EXPECT_EQ(before + 2, stats().duplicateLiterals);
}

// A clause without repeated literals comes back as it is and no clause is
// made (no unit number is used up).
TEST_F(DuplicateLiteralRemovalISETest, DistinctLiteralsAreKept) {
  Clause* premise = clause({lit(true, "p"), lit(false, "p"), lit(true, "q", {var(0)}), lit(true, "q", {var(1)})}, 0);
  expectLeftAlone(engine, premise, &Shell::Statistics::duplicateLiterals);
}

// Clauses of fewer than two literals are not sorted and draw no random
// number; longer ones draw at least one.
TEST_F(DuplicateLiteralRemovalISETest, RandomDrawsOnlyForTwoOrMoreLiterals) {
  Clause* none = clause({}, 0);
  Clause* one = clause({lit(true, "p")}, 0);
  Clause* two = clause({lit(true, "p"), lit(true, "q")}, 0);

  std::srand(17);
  int first = std::rand();
  std::srand(17);
  EXPECT_EQ(none, engine.simplify(none));
  EXPECT_EQ(one, engine.simplify(one));
  EXPECT_EQ(first, std::rand());

  std::srand(17);
  EXPECT_EQ(two, engine.simplify(two));
  EXPECT_NE(first, std::rand());
}

// Long clauses with many repetitions (beyond the first scratch capacity):
// every distinct literal stays once, in descending address order, and the
// count of removed occurrences is exact.
TEST_F(DuplicateLiteralRemovalISETest, ManyRepetitionsInLongClauses) {
  std::vector<Literal*> pool;
  for (unsigned i = 0; i < 20; i++) {
    pool.push_back(lit(true, "p", {app("c" + std::to_string(i))}));
  }
  std::mt19937 random(5);
  for (unsigned round = 0; round < 30; round++) {
    unsigned length = 2 + random() % 70;
    unsigned distinctCount = 1 + random() % pool.size();
    std::vector<Literal*> literals;
    for (unsigned k = 0; k < length; k++) {
      literals.push_back(pool[random() % distinctCount]);
    }
    std::set<Literal*> distinct(literals.begin(), literals.end());
    std::vector<Literal*> expected(distinct.begin(), distinct.end());
    std::sort(expected.begin(), expected.end(),
              [](Literal* x, Literal* y) { return reinterpret_cast<uintptr_t>(x) > reinterpret_cast<uintptr_t>(y); });

    unsigned before = stats().duplicateLiterals;
    Clause* premise = clause(literals, 0);
    Clause* result = engine.simplify(premise);
    if (expected.size() == literals.size()) {
      EXPECT_EQ(premise, result);
      continue;
    }
    ASSERT_NE(premise, result);
    EXPECT_EQ(expected, literalsOf(result)) << "round " << round;
    EXPECT_EQ(before + literals.size() - expected.size(), stats().duplicateLiterals);
  }
}

} // namespace
