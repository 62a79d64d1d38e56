/*
 * Checks a map that gives variables consecutive numbers in order of first occurrence, and the
 * terms rebuilt through it. The numbering is state that grows: asking for a number, normalizing
 * and applying can each add variables, so the order of calls within a test decides the expected
 * numbers. Shared terms with equal structure are the same object, so comparing pointers compares
 * whole terms.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

class VariableNumberingTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }

  // The number of var in n; fails the test when var has none.
  static unsigned numberOf(const VariableNumbering& n, unsigned var) {
    // EXPECT_TRUE does not leave the function, so the start value is returned when the lookup
    // fails; it differs from the numbers the callers expect, so their comparison fails too.
    unsigned number = ~0u;
    EXPECT_TRUE(n.find(var, number)) << "X" << var << " has no number";
    return number;
  }
};

} // namespace

TEST_F(VariableNumberingTest, NumberForIsStableAndCountsNewVariablesOnce) {
  VariableNumbering n;
  EXPECT_EQ(n.numberFor(9), 0u);
  EXPECT_EQ(n.numberFor(9), 0u);
  EXPECT_EQ(n.nextFree(), 1u);
  // Only a variable not seen before moves the next free number: X9 took 0, X4 takes 1, and asking
  // for X9 again still gives 0.
  EXPECT_EQ(n.numberFor(4), 1u);
  EXPECT_EQ(n.numberFor(9), 0u);
  EXPECT_EQ(n.nextFree(), 2u);
  EXPECT_EQ(n.size(), 2u);
}

TEST_F(VariableNumberingTest, NormalizeRenumbersInFirstOccurrenceOrder) {
  struct Case {
    TermList input;
    TermList expected;
  };
  // In the first case X5 is met first and becomes X0, X2 becomes X1, and the second X5 reuses 0.
  std::vector<Case> cases = {
      {app("f", {var(5), app("g", {var(2), var(5)})}), app("f", {var(0), app("g", {var(1), var(0)})})},
      // Pre-order: the nested variable of the first argument comes first.
      {app("f", {app("g", {var(3), var(8)}), var(1)}), app("f", {app("g", {var(0), var(1)}), var(2)})},
      // Ground arguments are kept and do not disturb the order.
      {app("h", {app("c"), var(7), app("g", {app("c"), var(6)})}),
       app("h", {app("c"), var(0), app("g", {app("c"), var(1)})})},
  };
  for (const Case& c : cases) {
    Term* result = VariableNumbering::normalize(c.input.term());
    EXPECT_EQ(result, c.expected.term()) << c.input << " gave " << result->toString();
    EXPECT_TRUE(result->shared());
  }
}

TEST_F(VariableNumberingTest, NormalizeReturnsTheSameObjectWhenNothingChanges) {
  TermList ground = app("f", {app("c"), app("g", {app("c")})});
  EXPECT_EQ(VariableNumbering::normalize(ground.term()), ground.term());
  // X0 and X1 first occur in that order, so each maps to itself.
  TermList normal = app("f", {var(0), app("g", {var(1), var(0)})});
  EXPECT_EQ(VariableNumbering::normalize(normal.term()), normal.term());
}

TEST_F(VariableNumberingTest, NormalizeKeepsLiteralHeader) {
  Literal* negative = lit(false, "p", {var(4), app("g", {var(2)})});
  Literal* result = static_cast<Literal*>(VariableNumbering::normalize(negative));
  // Pointer equality covers sign, predicate and arguments at once: X4 becomes X0 and X2 becomes
  // X1.
  EXPECT_EQ(result, lit(false, "p", {var(0), app("g", {var(1)})}));
  EXPECT_TRUE(result->isLiteral());
  EXPECT_FALSE(result->polarity());
  EXPECT_EQ(result->header(), negative->header());
}

TEST_F(VariableNumberingTest, ClauseNumberingRunsAcrossLiterals) {
  // p(X4, X9) | ~q(X9, X1): one numbering for both literals.
  Literal* first = lit(true, "p", {var(4), var(9)});
  Literal* second = lit(false, "q", {var(9), var(1)});
  VariableNumbering n;
  // These two calls are made for the numbers they record: p gives X4 and X9 the numbers 0 and 1,
  // and q adds only X1 as 2.
  n.normalizeTerm(first);
  n.normalizeTerm(second);
  EXPECT_EQ(n.nextFree(), 3u);
  EXPECT_EQ(numberOf(n, 4), 0u);
  EXPECT_EQ(numberOf(n, 9), 1u);
  EXPECT_EQ(numberOf(n, 1), 2u);
  EXPECT_EQ(n.applyToLiteral(first), lit(true, "p", {var(0), var(1)}));
  EXPECT_EQ(n.applyToLiteral(second), lit(false, "q", {var(1), var(2)}));
  // Applying added nothing, since both literals' variables were already numbered.
  EXPECT_EQ(n.nextFree(), 3u);
}

TEST_F(VariableNumberingTest, ApplyNumbersUnseenVariablesInWalkOrder) {
  VariableNumbering n;
  EXPECT_EQ(n.numberFor(6), 0u);
  TermList t = app("f", {var(3), app("g", {var(6), var(2)})});
  // X6 already holds 0, so the walk gives 1 to X3, keeps 0 for X6 and gives 2 to X2.
  EXPECT_EQ(n.applyToTerm(t.term()), app("f", {var(1), app("g", {var(0), var(2)})}).term());
  EXPECT_EQ(n.nextFree(), 3u);
}

TEST_F(VariableNumberingTest, ApplyToTermListHandlesEveryKindOfWord) {
  VariableNumbering n;
  // A special variable passes through unchanged and takes no number.
  EXPECT_EQ(n.applyToTermList(special(5)), special(5));
  EXPECT_EQ(n.nextFree(), 0u);
  n.normalizeTermList(special(5));
  n.normalizeTermList(TermList::empty());
  EXPECT_EQ(n.nextFree(), 0u);

  EXPECT_EQ(n.applyToTermList(var(8)), var(0));
  // X8 got 0 from the previous call, so X3 gets 1 although it comes first in this term.
  EXPECT_EQ(n.applyToTermList(app("g", {var(3), var(8)})), app("g", {var(1), var(0)}));
  TermList ground = app("c");
  EXPECT_EQ(n.applyToTermList(ground), ground);
  EXPECT_EQ(n.nextFree(), 2u);
}

TEST_F(VariableNumberingTest, NonSharedInputIsSharedOnlyWhenItCanBe) {
  // No special variables: the rebuilt term is shared.
  Term* plain = nonShared("f", {var(3), app("g", {var(3)})});
  VariableNumbering n1;
  Term* sharedResult = n1.applyToTerm(plain);
  EXPECT_EQ(sharedResult, app("f", {var(0), app("g", {var(0)})}).term());

  // A special variable keeps the result non-shared and untouched there.
  Term* withSpecial = nonShared("f", {special(2), var(7)});
  VariableNumbering n2;
  Term* result = n2.applyToTerm(withSpecial);
  // A distinct result matters for the cleanup too: if it were the input itself, the calls below
  // would destroy one term twice.
  ASSERT_NE(result, withSpecial);
  EXPECT_FALSE(result->shared());
  EXPECT_EQ(*result->nthArgument(0), special(2));
  EXPECT_EQ(*result->nthArgument(1), var(0));
  EXPECT_EQ(n2.nextFree(), 1u);

  // Non-shared terms are destroyed by hand; sharedResult is a shared term and is left alone.
  result->destroy();
  withSpecial->destroy();
  plain->destroy();
}

TEST_F(VariableNumberingTest, InverseRestoresTheOriginal) {
  TermList original = app("f", {var(7), app("g", {var(3), var(7)}), var(12)});
  VariableNumbering n;
  n.normalizeTermList(original);
  TermList normal = n.applyToTermList(original);
  EXPECT_EQ(normal, app("f", {var(0), app("g", {var(1), var(0)}), var(2)}));

  VariableNumbering inverse;
  inverse.makeInverse(n);
  EXPECT_EQ(numberOf(inverse, 0), 7u);
  EXPECT_EQ(numberOf(inverse, 1), 3u);
  EXPECT_EQ(numberOf(inverse, 2), 12u);
  // The next free number is one above the largest restored variable, 12, so a variable numbered
  // later cannot clash with an original one.
  EXPECT_EQ(inverse.nextFree(), 13u);
  EXPECT_EQ(inverse.applyToTermList(normal), original);
  // Everything was numbered already: nothing new was added.
  EXPECT_EQ(inverse.size(), 3u);
  EXPECT_EQ(inverse.nextFree(), 13u);
}

TEST_F(VariableNumberingTest, InverseKeepsNextAboveEveryVariableAndReplacesEntries) {
  VariableNumbering n;
  n.numberFor(7);
  n.numberFor(3);
  VariableNumbering inverse;
  inverse.makeInverse(n);
  EXPECT_EQ(numberOf(inverse, 0), 7u);
  EXPECT_EQ(numberOf(inverse, 1), 3u);
  EXPECT_EQ(inverse.nextFree(), 8u);

  // An entry for the same number is replaced, next only ever grows.
  VariableNumbering other;
  other.numberFor(2);
  // The other numbering maps X2 to 0, so the inverse entry for 0 changes from 7 to 2 while 1 still
  // gives 3. The next free number stays 8 instead of dropping to 3.
  inverse.makeInverse(other);
  EXPECT_EQ(numberOf(inverse, 0), 2u);
  EXPECT_EQ(inverse.size(), 2u);
  EXPECT_EQ(inverse.nextFree(), 8u);
}

TEST_F(VariableNumberingTest, ResetAndIdentity) {
  VariableNumbering n;
  EXPECT_TRUE(n.isIdentity());
  n.numberFor(0);
  n.numberFor(1);
  EXPECT_TRUE(n.isIdentity());
  // X5 receives 2, the first number here that differs from its variable.
  n.numberFor(5);
  EXPECT_FALSE(n.isIdentity());

  n.reset();
  EXPECT_EQ(n.size(), 0u);
  EXPECT_EQ(n.nextFree(), 0u);
  unsigned number;
  // The variable may stay uninitialized because the lookup is expected to fail and its value is
  // not read.
  EXPECT_FALSE(n.find(5, number));
  EXPECT_EQ(n.numberFor(5), 0u);
}

TEST_F(VariableNumberingTest, ManyVariablesAndDeepTerms) {
  // Enough variables to grow the map, nested deeply enough to grow the
  // walk's stacks.
  const unsigned count = 200;
  TermList t = app("c");
  for (unsigned i = 0; i < count; i++) {
    // Each round wraps the term built so far, so the last variable, X801, is outermost and
    // numbered 0, while X1000 is innermost and gets 199.
    t = app("f", {var(1000 - i), t});
  }
  VariableNumbering n;
  TermList result = n.applyToTermList(t);
  EXPECT_EQ(n.nextFree(), count);
  TermList expected = app("c");
  for (unsigned i = 0; i < count; i++) {
    expected = app("f", {var(count - 1 - i), expected});
  }
  EXPECT_EQ(result, expected);
  for (unsigned i = 0; i < count; i++) {
    EXPECT_EQ(numberOf(n, 1000 - i), count - 1 - i);
  }
}
