/*
 * Pins the exact text that the test notation gives to terms, literals, clauses and argument lists.
 */
#include <gtest/gtest.h>

#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Test/TestNotation.hpp"

using namespace InferenceTestSupport;
using TermTestSupport::special;

namespace {

class TestNotationTest : public EngineTest {};

TEST_F(TestNotationTest, TermsLiteralsAndClauses) {
  EXPECT_EQ(::Test::termTestString(var(0)), "X0");
  EXPECT_EQ(::Test::termTestString(special(3)), "S3");
  EXPECT_EQ(::Test::termTestString(app("a")), "a");
  EXPECT_EQ(::Test::termTestString(app("f", {app("g", {var(0)}), app("a")})), "f(g(X0),a)");
  EXPECT_EQ(::Test::termTestString(app("h", {app("f", {var(2), app("g", {app("b")})}), special(1)})),
            "h(f(X2,g(b)),S1)");
  EXPECT_EQ(::Test::literalTestString(lit(true, "r")), "r");
  EXPECT_EQ(::Test::literalTestString(lit(false, "q", {var(1), app("a")})), "~q(X1,a)");
  EXPECT_EQ(::Test::literalTestString(eq(true, var(0), var(1))), "e(X0,X1)");

  // The clause number is part of the printed text, so it is fixed at 12 before the clause is made.
  ClauseTestSupport::NumberGuard numbers(12);
  Clause* c = clause({lit(true, "p", {var(0)}), eq(false, var(1), app("a"))}, 0);
  // the shared store keeps the sides of an equality in its own order (here
  // the constant first); the notation writes them as stored
  const Kernel::Literal* e = c->literals()[1];
  // Confirms the stored order that the expected text relies on: if the variable came first, the
  // test would stop here rather than at a puzzling string mismatch.
  ASSERT_TRUE(e->nthArgument(0)->isTerm());
  EXPECT_EQ(::Test::clauseTestString(c), "c(12,[p(X0),~e(a,X1)])");
  EXPECT_EQ(::Test::argumentsTestString(c->literals()[0]->args()), "(X0)");
  // An empty argument list prints as nothing, not as a pair of parentheses.
  EXPECT_EQ(::Test::argumentsTestString(lit(true, "r")->args()), "");
}

} // namespace
