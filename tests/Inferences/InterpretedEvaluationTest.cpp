/*
 * Pins down how arithmetic evaluation treats numerals, first on single literals through
 * evaluateLiteral and then on whole clauses through simplify. Each table row gives an input and
 * the exact term or literal expected back, so the comparisons rely on equal terms and literals
 * being shared. Results outside the int range, divisions by zero and inexact dvd quotients must
 * come back unchanged. The clause test measures a counter against a value read at its start, so
 * its steps depend on their order.
 */
#include "Inferences/InterpretedEvaluation.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/Inference.hpp"

using namespace ArithmeticTestSupport;
using Inferences::InterpretedEvaluation;
using InferenceTestSupport::clause;
using InferenceTestSupport::counted;
using Kernel::Clause;

namespace {

// Numerals are cached process-wide, so these tests use the global
// signature rather than a fresh one.
TermList f(TermList a) { return TermTestSupport::app("f", {a}); }
TermList c() { return TermTestSupport::app("c"); }
Literal* p(TermList a, TermList b) { return TermTestSupport::lit(true, "p", {a, b}); }

TEST(InterpretedEvaluationTest, FunctionsOverNumerals) {
  // idiv drops the fraction, so 7 over -2 and -7 over 2 both give -3, where rounding down would
  // give -4. dvd folds exact quotients alone: 6 over 3 gives 2 but 7 over 2 stays. INT_MIN over -1
  // stays because its negation does not fit an int.
  struct Case {
    TermList term;
    TermList value;  // the term itself when it has none
  } cases[] = {
      {plus(num(2), num(3)), num(5)},
      {plus(num(INT_MAX), num(1)), plus(num(INT_MAX), num(1))},
      {minus(num(INT_MIN), num(1)), minus(num(INT_MIN), num(1))},
      {mul(num(65536), num(65536)), mul(num(65536), num(65536))},
      {mul(num(-3), num(7)), num(-21)},
      {neg(num(INT_MIN)), neg(num(INT_MIN))},
      {succ(num(INT_MAX)), succ(num(INT_MAX))},
      {succ(num(-1)), num(0)},
      {dvd(num(7), num(2)), dvd(num(7), num(2))},
      {dvd(num(1), num(0)), dvd(num(1), num(0))},
      {dvd(num(6), num(3)), num(2)},
      {dvd(num(INT_MIN), num(-1)), dvd(num(INT_MIN), num(-1))},
      {idiv(num(1), num(0)), idiv(num(1), num(0))},
      {idiv(num(7), num(-2)), num(-3)},
      {idiv(num(-7), num(2)), num(-3)},
      {idiv(num(INT_MIN), num(-1)), idiv(num(INT_MIN), num(-1))},
      {plus(succ(num(1)), mul(num(2), num(3))), num(8)},
      {succ(var(0)), succ(var(0))},
      {plus(var(0), num(0)), plus(var(0), num(0))},
  };
  for (const Case& k : cases) {
    // The term sits under the uninterpreted p next to a variable, so the literal cannot be decided
    // and the rewritten term can be read off the result.
    Literal* l = p(k.term, var(1));
    bool constant;
    bool value;
    Literal* result;
    bool changed = InterpretedEvaluation::evaluateLiteral(l, constant, value, result);
    EXPECT_FALSE(constant) << k.term.toString();
    // A row whose two terms are equal expects no reported change, yet result must still be set, to
    // the input literal.
    EXPECT_EQ(k.term != k.value, changed) << k.term.toString();
    EXPECT_EQ(p(k.value, var(1)), result) << k.term.toString() << " gives " << result->toString();
  }
}

TEST(InterpretedEvaluationTest, ComparisonsAreDecidedOrWrittenAsGreater) {
  TermList x = var(0);
  TermList fy = f(var(1));
  TermList a = c();
  TermList b = TermTestSupport::app("d");
  struct Case {
    Literal* literal;
    int constant;  // -1: not constant, else the value
    // Null in decided rows, where the truth value is checked instead. Other comparisons become
    // greater by swapping sides, flipping the polarity or both: a >= b turns into not b > a, and
    // not x <= f(X1) into x > f(X1). The INT_ forms turn into INT_GREATER, not GREATER.
    Literal* result;
  } cases[] = {
      {eq(true, plus(num(2), num(3)), num(5)), 1, nullptr},
      {eq(true, num(3), num(4)), 0, nullptr},
      {eq(false, num(3), num(4)), 1, nullptr},
      {pred(Interpretation::GREATER, true, num(3), num(4)), 0, nullptr},
      {pred(Interpretation::INT_LESS_EQUAL, true, num(4), num(4)), 1, nullptr},
      {pred(Interpretation::GREATER_EQUAL, false, num(2), num(4)), 1, nullptr},
      {pred(Interpretation::LESS, true, x, num(3)), -1, gt(true, num(3), x)},
      {pred(Interpretation::LESS_EQUAL, false, x, fy), -1, gt(true, x, fy)},
      {pred(Interpretation::GREATER_EQUAL, true, a, b), -1, gt(false, b, a)},
      {pred(Interpretation::INT_LESS, false, x, a), -1, pred(Interpretation::INT_GREATER, false, a, x)},
      {pred(Interpretation::INT_GREATER_EQUAL, true, plus(num(1), num(1)), x), -1,
       pred(Interpretation::INT_GREATER, false, x, num(2))},
      {pred(Interpretation::INT_LESS_EQUAL, true, x, a), -1, pred(Interpretation::INT_GREATER, false, x, a)},
      {eq(true, f(plus(num(1), num(2))), x), -1, eq(true, f(num(3)), x)},
  };
  for (const Case& k : cases) {
    bool constant;
    bool value = false;
    Literal* result;
    EXPECT_TRUE(InterpretedEvaluation::evaluateLiteral(k.literal, constant, value, result)) << k.literal->toString();
    EXPECT_EQ(k.constant >= 0, constant) << k.literal->toString();
    if (k.constant >= 0) {
      EXPECT_EQ(k.constant == 1, value) << k.literal->toString();
    } else {
      EXPECT_EQ(k.result, result) << k.literal->toString() << " gives " << result->toString();
    }
  }
}

TEST(InterpretedEvaluationTest, ClauseResults) {
  InterpretedEvaluation engine;
  // The checks below use differences from this value, so evaluations counted by earlier tests do
  // not disturb them.
  uint32_t before = counted(&Shell::Statistics::evaluations);

  Clause* plain = clause({p(var(0), c()), eq(false, var(0), c())}, 0);
  EXPECT_EQ(plain, engine.simplify(plain));
  EXPECT_EQ(before, counted(&Shell::Statistics::evaluations));

  // 2 + 3 = 5 is true and makes the whole clause true; null stands for a deletion, which counts as
  // one evaluation.
  Clause* tautology = clause({p(var(0), c()), eq(true, plus(num(2), num(3)), num(5))}, 0);
  EXPECT_EQ(nullptr, engine.simplify(tautology));
  EXPECT_EQ(before + 1, counted(&Shell::Statistics::evaluations));

  // Both literals are false, so the empty clause is left, with the age 6 and the conjecture type
  // of its premise.
  Clause* allFalse = clause({eq(true, num(3), num(4)), gt(true, num(1), num(2))}, 0, 6, Kernel::Unit::CONJECTURE);
  Clause* empty = engine.simplify(allFalse);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, empty->length());
  InferenceTestSupport::expectInferredFrom(empty, {allFalse}, Kernel::Inference::EVALUATION, 6,
                                           Kernel::Unit::CONJECTURE);
  EXPECT_EQ("[evaluation " + std::to_string(allFalse->number()) + "]", empty->inferenceAsString());
  EXPECT_EQ(before + 2, counted(&Shell::Statistics::evaluations));

  Literal* kept = p(var(0), c());
  // 3 = 4 is dropped, X0 < 1 becomes 1 > X0 and p(1 + 1, X0) becomes p(2, X0). The survivors keep
  // their order, which the indexed checks below depend on.
  Clause* mixed = clause({eq(true, num(3), num(4)), kept, pred(Interpretation::LESS, true, var(0), num(1)),
                          p(plus(num(1), num(1)), var(0))},
                         0, 2);
  Clause* result = engine.simplify(mixed);
  ASSERT_NE(nullptr, result);
  ASSERT_EQ(3u, result->length());
  EXPECT_EQ(kept, (*result)[0]);
  EXPECT_EQ(gt(true, num(1), var(0)), (*result)[1]);
  EXPECT_EQ(p(num(2), var(0)), (*result)[2]);
  EXPECT_EQ(2, result->age());
}

} // namespace
