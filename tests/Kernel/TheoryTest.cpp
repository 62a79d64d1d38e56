/*
 * Checks how the theory object connects interpreted symbols and integer numerals with the
 * signature. One test compares the fixed table of names, arities and kinds and needs no globals.
 * The others build terms and literals through the theory and the signature, then ask the theory to
 * classify them and to map them back to interpretations or integers. Numerals and symbols persist
 * between these tests, so they check that repeated requests give the same record or number rather
 * than how many exist.
 */
#include "Kernel/Theory.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/GlobalContext.hpp"

using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Kernel::Theory;

namespace {

// Turns a table index into an interpretation, so the caller has to keep n below
// INTERPRETATION_COUNT.
Interpretation itp(unsigned n) { return static_cast<Interpretation>(n); }

// The theory caches terms for the whole process, so its tests work on the
// global signature and sharing store.
class TheoryTest : public ::testing::Test {
protected:
  // Creates the globals only when they are absent. Replacing them for each test would leave the
  // theory holding terms that belong to an earlier store.
  void SetUp() override {
    if (!Lib::globalContext.signature) {
      Lib::globalContext.signature = new Kernel::Signature();
    }
    if (!Lib::globalContext.sharing) {
      Lib::globalContext.sharing = new Indexing::TermSharing();
    }
  }
  Kernel::Signature& sig() { return *Lib::globalContext.signature; }
  // An arity of 0 means that no argument is read, hence the null array. The signature must exist
  // already, which SetUp() ensures.
  Term* constant(const char* name) { return Term::create(sig().addFunction(name, 0), 0, nullptr); }
};

} // namespace

TEST(TheoryStaticTest, InterpretationTable) {
  struct Row {
    const char* builtIn;
    const char* word;
    unsigned arity;
    bool function;
  };
  // The row index is the numeric value of the interpretation, so the order of the rows matters.
  // With more interpretations than rows the remaining names would be null and fail the comparison;
  // with fewer, the table would not compile.
  const Row rows[Kernel::INTERPRETATION_COUNT] = {
      {"=", "", 2, false},
      {"$greater", "greater", 2, false},
      {"$geq", "greater_equal", 2, false},
      {"$less", "less", 2, false},
      {"$leq", "less_equal", 2, false},
      {"$igreater", "integer_greater", 2, false},
      {"$igeq", "integer_greater_equal", 2, false},
      {"$iless", "integer_less", 2, false},
      {"$ileq", "integer_less_equal", 2, false},
      {"$s", "successor", 1, true},
      {"$uminus", "integer_unary_minus", 1, true},
      {"$plus", "integer_plus", 2, true},
      {"$minus", "integer_minus", 2, true},
      {"$mul", "integer_product", 2, true},
      {"$div", "division", 2, true},
      {"$idiv", "integer_division", 2, true},
  };
  for (unsigned i = 0; i < Kernel::INTERPRETATION_COUNT; ++i) {
    const Row& r = rows[i];
    EXPECT_STREQ(Theory::builtInName(itp(i)), r.builtIn) << i;
    EXPECT_STREQ(Theory::directiveWord(itp(i)), r.word) << i;
    EXPECT_EQ(Theory::getArity(itp(i)), r.arity) << i;
    EXPECT_EQ(Theory::isFunction(itp(i)), r.function) << i;
    Interpretation found = Interpretation::EQUAL;
    // Lookup by word starts at row 1. As found begins as EQUAL, a lookup that returned true
    // without writing its result would fail the next check.
    if (i > 0) {
      ASSERT_TRUE(Theory::interpretationOfDirectiveWord(r.word, found)) << r.word;
      EXPECT_EQ(found, itp(i));
    }
  }
  Interpretation untouched = Interpretation::GREATER;
  // Built-in names, other capitalisation and mere prefixes must not match a directive word. A
  // failed lookup also has to leave the output alone, which the check after the loop confirms.
  for (const char* word : {"", "equal", "=", "$less", "Less", "integer_"}) {
    EXPECT_FALSE(Theory::interpretationOfDirectiveWord(word, untouched)) << word;
  }
  EXPECT_EQ(untouched, Interpretation::GREATER);
}

TEST_F(TheoryTest, OneInstance) {
  EXPECT_NE(Kernel::theory, nullptr);
  EXPECT_EQ(Kernel::theory, Theory::instance());
}

TEST_F(TheoryTest, NumeralTermsAreCached) {
  Theory* th = Theory::instance();
  Term* five = th->representConstant(5);
  EXPECT_EQ(th->representConstant(5), five);
  EXPECT_TRUE(five->shared());
  EXPECT_EQ(five->arity(), 0u);
  // Adding the numeral again returns the number it already has, so the cached term and the
  // signature must agree on the symbol.
  EXPECT_EQ(five->functor(), sig().addNumeralConstant(5));
  EXPECT_EQ(five->functionName(), "5");
  EXPECT_NE(th->representConstant(-5), five);
  EXPECT_EQ(th->representConstant(-5)->functionName(), "-5");

  EXPECT_EQ(th->zero(), th->representConstant(0));
  EXPECT_EQ(th->one(), th->representConstant(1));
  EXPECT_EQ(th->minusOne(), th->representConstant(-1));
  EXPECT_EQ(th->zero(), th->zero());
  EXPECT_EQ(th->interpretConstant(th->minusOne()), -1);
  EXPECT_EQ(th->interpretConstant(TermList(th->one())), 1);
  // The smallest int is written as a subtraction because 2147483648 does not fit into an int, so
  // negating that literal would not be an int expression.
  EXPECT_EQ(th->interpretConstant(th->representConstant(-2147483647 - 1)), -2147483647 - 1);
}

TEST_F(TheoryTest, ClassifiesTerms) {
  Theory* th = Theory::instance();
  Term* numeral = th->representConstant(42);
  Term* a = constant("a");
  TermList x(3, false);
  TermList plusArgs[2] = {TermList(numeral), x};
  Term* plus = Term::create(th->getFunctionNumber(Interpretation::INT_PLUS), 2, plusArgs);
  Term* minus = th->unaryApplication(Interpretation::INT_UNARY_MINUS, TermList(a));
  TermList fArgs[1] = {TermList(numeral)};
  Term* f = Term::create(sig().addFunction("f", 1), 1, fArgs);

  struct Case {
    const char* what;
    TermList t;
    bool constant;
    bool function;
  };
  // Only the top symbol decides. A numeral is a constant and not a function, and f(42) is neither,
  // although its argument is interpreted.
  const Case cases[] = {
      {"42", TermList(numeral), true, false},
      {"a", TermList(a), false, false},
      {"X3", x, false, false},
      {"$plus(42,X3)", TermList(plus), false, true},
      {"$uminus(a)", TermList(minus), false, true},
      {"f(42)", TermList(f), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(th->isInterpretedConstant(c.t), c.constant) << c.what;
    EXPECT_EQ(th->isInterpretedFunction(c.t), c.function) << c.what;
    // The overloads on Term pointers must give the same answers, but a variable such as X3 has no
    // term to pass to them.
    if (c.t.isTerm()) {
      EXPECT_EQ(th->isInterpretedConstant(c.t.term()), c.constant) << c.what;
      EXPECT_EQ(th->isInterpretedFunction(c.t.term()), c.function) << c.what;
    }
  }
  EXPECT_TRUE(th->isInterpretedFunction(plus, Interpretation::INT_PLUS));
  EXPECT_FALSE(th->isInterpretedFunction(plus, Interpretation::INT_MINUS));
  EXPECT_TRUE(th->isInterpretedFunction(TermList(minus), Interpretation::INT_UNARY_MINUS));
  // A variable and a numeral must give a plain false here, even when the interpretation asked for
  // is a predicate such as EQUAL.
  EXPECT_FALSE(th->isInterpretedFunction(x, Interpretation::INT_PLUS));
  EXPECT_FALSE(th->isInterpretedFunction(TermList(numeral), Interpretation::EQUAL));
  EXPECT_EQ(th->interpretFunction(plus), Interpretation::INT_PLUS);
  EXPECT_EQ(th->interpretFunction(TermList(minus)), Interpretation::INT_UNARY_MINUS);

  EXPECT_EQ(minus->arity(), 1u);
  EXPECT_EQ(*minus->nthArgument(0), TermList(a));
  // The application is shared, so building $uminus(a) twice returns the same record.
  EXPECT_EQ(th->unaryApplication(Interpretation::INT_UNARY_MINUS, TermList(a)), minus);
  // The signature gives the name back in quotes, although builtInName() returns it as $s.
  EXPECT_EQ(th->unaryApplication(Interpretation::SUCCESSOR, x)->functionName(), "'$s'");
}

TEST_F(TheoryTest, ClassifiesLiterals) {
  Theory* th = Theory::instance();
  TermList args[2] = {TermList(th->one()), TermList(2, false)};
  unsigned leq = th->getPredicateNumber(Interpretation::LESS_EQUAL);
  // The first request registers the predicate if needed; a later one must return the same number
  // and not add a second symbol.
  EXPECT_EQ(th->getPredicateNumber(Interpretation::LESS_EQUAL), leq);
  EXPECT_EQ(sig().predicateName(leq), "'$leq'");
  EXPECT_EQ(sig().predicateArity(leq), 2u);

  // This literal is negative, yet it is still recognised as LESS_EQUAL: the classification goes by
  // the predicate and ignores the sign.
  Literal* le = Literal::create(leq, 2, false, false, args);
  Literal* eq = Literal::createEquality(true, args[0], args[1]);
  // p has the same arguments as the other two literals, so only its uninterpreted predicate can
  // account for the different answers.
  Literal* p = Literal::create(sig().addPredicate("p", 2), 2, true, false, args);

  EXPECT_TRUE(th->isInterpretedPredicate(le));
  EXPECT_TRUE(th->isInterpretedPredicate(le, Interpretation::LESS_EQUAL));
  EXPECT_FALSE(th->isInterpretedPredicate(le, Interpretation::LESS));
  EXPECT_EQ(th->interpretPredicate(le), Interpretation::LESS_EQUAL);
  EXPECT_TRUE(th->isInterpretedPredicate(eq, Interpretation::EQUAL));
  EXPECT_EQ(th->interpretPredicate(eq), Interpretation::EQUAL);
  EXPECT_FALSE(th->isInterpretedPredicate(p));
  EXPECT_FALSE(th->isInterpretedPredicate(p, Interpretation::EQUAL));
}
