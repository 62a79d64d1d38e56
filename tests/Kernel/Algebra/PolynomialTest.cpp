/*
 * Tests the conversion of integer terms into lists of monomials and back, and the constraints read
 * from literals on top of it. Fixed cases compare the stored monomials as text, so order and
 * leftover zero coefficients are visible. Randomised tests instead compare values: a term and its
 * rearranged polynomial are evaluated under the same assignment, modulo 2^64 for equality and over
 * small numbers where signs matter.
 */
#include "Kernel/Algebra/Polynomial.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/Algebra/Constraint.hpp"
#include "Kernel/Algebra/Monomial.hpp"
#include "Lib/Exception.hpp"

using namespace ArithmeticTestSupport;
using Kernel::Algebra::Constraint;
using Kernel::Algebra::Monomial;
using Kernel::Algebra::Polynomial;

namespace {

// "c*t" per monomial in stored order, "c" for a constant.
std::string monomials(const Polynomial& p) {
  // Reads the monomials by index without sorting or dropping any, so a merged "0*X0" shows up and
  // differs from an empty polynomial.
  std::string out;
  for (size_t i = 0; i < p.size(); i++) {
    out += (i ? " " : "") + std::to_string(p[i].coefficient);
    if (!p[i].term.isEmpty()) {
      out += "*" + p[i].term.toString();
    }
  }
  return out;
}

TermList x() { return var(0); }
TermList y() { return var(1); }

TEST(PolynomialTest, ExpansionMergeAndCanonicalTerm) {
  struct Case {
    const char* name;
    TermList input;
    const char* expanded;  // before merging
    const char* merged;
    TermList canonical;
  };
  TermList minInt = num(INT_MIN);
  // Expansion puts the right operand first: x + 2x gives "2*X0 1*X0". The canonical term is built
  // from the other end, so "2 1*X0" becomes x + 2. Merging keeps a monomial whose coefficient
  // became 0, which is why x - x + 1 ends as 0 + 1. In the minint case the sign of -y cannot move
  // into the coefficient, as 2147483648 does not fit an int, so -y stays whole.
  const Case cases[] = {
      {"single variable", x(), "1*X0", "1*X0", x()},
      {"x + 2x", plus(x(), mul(num(2), x())), "2*X0 1*X0", "3*X0", mul(num(3), x())},
      {"x - x", minus(x(), x()), "-1*X0 1*X0", "0*X0", num(0)},
      {"0 * x", mul(num(0), x()), "", "", num(0)},
      {"x * y", mul(x(), y()), "1*'$mul'(X0,X1)", "1*'$mul'(X0,X1)", mul(x(), y())},
      {"s(s(x))", succ(succ(x())), "1 1 1*X0", "2 1*X0", plus(x(), num(2))},
      {"minint * -y", mul(minInt, neg(y())), "-2147483648*'$uminus'(X1)", "-2147483648*'$uminus'(X1)",
       mul(minInt, neg(y()))},
      {"-(-x)", neg(neg(x())), "1*X0", "1*X0", x()},
      {"x - x + 1", plus(minus(x(), x()), num(1)), "1 -1*X0 1*X0", "1 0*X0", plus(num(0), num(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polynomial p(c.input);
    EXPECT_EQ(c.expanded, monomials(p));
    p.mergeMonomials();
    EXPECT_EQ(c.merged, monomials(p));
    EXPECT_EQ(c.canonical, p.toTerm());
  }
}

TEST(PolynomialTest, MonomialTermsAndOrder) {
  EXPECT_EQ(num(0), Polynomial().toTerm());
  EXPECT_EQ(num(5), Monomial(5, TermList::empty()).toTerm());
  EXPECT_EQ(num(0), Monomial(0, TermList::empty()).toTerm());
  EXPECT_EQ(num(0), Monomial(0, x()).toTerm());
  EXPECT_EQ(neg(x()), Monomial(-1, x()).toTerm());
  EXPECT_EQ(mul(num(7), x()), Monomial(7, x()).toTerm());

  // Constants first and variables last, whatever the coefficients.
  TermList fy = TermTestSupport::app("f", {y()});
  Polynomial p;
  p.add(Monomial(9, var(2)));
  p.add(Monomial(-3, fy));
  p.add(Monomial(1, var(1)));
  p.add(Monomial(-8, TermList::empty()));
  // The returned term is ignored on purpose: the string below is read from p after the call and
  // checks the stored order, not the shape of the term.
  p.toTerm();
  EXPECT_EQ("-8 -3*f(X1) 1*X1 9*X2", monomials(p));
}

TEST(PolynomialTest, MergeOverflowKeepsBothMonomials) {
  Polynomial p(plus(mul(num(INT_MAX), x()), mul(num(2), x())));
  // INT_MAX + 2 does not fit a coefficient, so the merge reports failure and the sum must survive
  // unmerged.
  EXPECT_FALSE(p.mergeMonomials());
  EXPECT_EQ(2u, p.size());
  TermList t = p.toTerm();
  EXPECT_EQ(plus(mul(num(INT_MAX), x()), mul(num(2), x())), t) << t.toString();
}

TEST(PolynomialTest, DivideByGcdAndNegate) {
  // The constant takes part in the divisor: 4, 6 and -2 share 2, giving 2, 3 and -1.
  Polynomial p(plus(plus(mul(num(4), x()), mul(num(6), y())), num(-2)));
  EXPECT_TRUE(p.divideByGcd());
  EXPECT_EQ("-1 3*X1 2*X0", monomials(p));

  Polynomial q(plus(mul(num(3), x()), num(5)));
  EXPECT_FALSE(q.divideByGcd());
  EXPECT_EQ("5 3*X0", monomials(q));

  Polynomial zeros(plus(mul(num(0), x()), num(0)));
  zeros.add(Monomial(0, x()));
  EXPECT_FALSE(zeros.divideByGcd());

  // A lone smallest int divides to -1, zeros staying 0.
  Polynomial lone;
  // The divisor is 2^31 here, one more than INT_MAX, so it cannot be held in an int.
  lone.add(Monomial(INT_MIN, x()));
  lone.add(Monomial(0, y()));
  EXPECT_TRUE(lone.divideByGcd());
  EXPECT_EQ("-1*X0 0*X1", monomials(lone));

  Polynomial limit;
  limit.add(Monomial(3, x()));
  limit.add(Monomial(INT_MIN, y()));
  // Negation is all or nothing: INT_MIN has no int negation, so the 3 stored before it must keep
  // its sign too.
  EXPECT_FALSE(limit.negate());
  EXPECT_EQ("3*X0 -2147483648*X1", monomials(limit));
  EXPECT_TRUE(q.negate());
  EXPECT_EQ("-5 -3*X0", monomials(q));
}

TEST(PolynomialTest, UnimplementedProductReportsItsPlace) {
  Polynomial p(x());
  try {
    p.multiply(p);
    FAIL();
  } catch (const Lib::NotImplementedException& e) {
    EXPECT_STREQ("Kernel/Algebra/Polynomial", e.file());
    // Pinned to the position the exception reports, so moving the throwing statement to another
    // line means updating this number.
    EXPECT_EQ(295, e.line());
  }
}

// The polynomial of a random term denotes the term: after merging, after
// dividing by the common divisor (times that divisor), and after a
// subtraction, under random assignments, evaluated modulo 2^64.
TEST(PolynomialDifferentialTest, RearrangementKeepsTheValue) {
  RandomTerms random(20241215);
  for (unsigned round = 0; round < 400; round++) {
    TermList s = random.term(4);
    TermList t = random.term(3);
    SCOPED_TRACE(s.toString() + "  and  " + t.toString());

    Polynomial merged(s);
    // The result is ignored because a merge stopped by overflow must preserve the value as well.
    merged.mergeMonomials();
    TermList mergedTerm = merged.toTerm();

    Polynomial divided(s);
    divided.mergeMonomials();
    // divideByGcd only tells whether it divided, so the divisor is recovered from the coefficients
    // saved here. The first non-zero one gives it, for example 4 before and 2 after yield 2; zeros
    // are skipped to avoid 0 / 0. The second loop then checks that this one divisor explains each
    // coefficient, which relies on the division keeping their order.
    std::vector<int> before;
    for (size_t i = 0; i < divided.size(); i++) {
      before.push_back(divided[i].coefficient);
    }
    int64_t g = 1;
    if (divided.divideByGcd()) {
      for (size_t i = 0; i < divided.size(); i++) {
        if (divided[i].coefficient != 0) {
          g = static_cast<int64_t>(before[i]) / divided[i].coefficient;
          break;
        }
      }
      for (size_t i = 0; i < divided.size(); i++) {
        ASSERT_EQ(static_cast<int64_t>(before[i]), g * divided[i].coefficient);
      }
    }
    TermList dividedTerm = divided.toTerm();

    Polynomial difference(s);
    difference.subtract(Polynomial(t));
    difference.mergeMonomials();
    TermList differenceTerm = difference.toTerm();

    for (unsigned k = 0; k < 8; k++) {
      // Half of the rounds use values in -5 .. 5, half up to a billion either way, where products
      // can wrap around.
      Assignment a = random.assignment(k < 4 ? 5 : 1000000000);
      uint64_t vs = evalWrapped(s, a);
      EXPECT_EQ(vs, evalWrapped(mergedTerm, a)) << mergedTerm.toString();
      EXPECT_EQ(vs, static_cast<uint64_t>(g) * evalWrapped(dividedTerm, a)) << dividedTerm.toString();
      EXPECT_EQ(vs - evalWrapped(t, a), evalWrapped(differenceTerm, a)) << differenceTerm.toString();
    }
  }
}

// The sign a constraint states agrees with the literal it is read from, over
// small terms evaluated exactly.
TEST(PolynomialDifferentialTest, ConstraintSignsFollowTheLiteral) {
  // Wrap-around preserves sums and products but not order. Signs are compared here, so numerals
  // are limited to the small ones, variables to -4 .. 4 and opaque terms to the small range of
  // evalWrapped.
  RandomTerms random(77, true);
  for (unsigned round = 0; round < 300; round++) {
    TermList l = random.below(4) == 0 ? num(0) : random.term(3);
    TermList r = random.below(4) == 0 ? num(0) : random.term(3);
    bool polarity = random.below(2) == 0;
    unsigned kind = random.below(3);
    Literal* lit = kind == 0 ? eq(polarity, l, r)
                             : pred(kind == 1 ? Interpretation::GREATER : Interpretation::INT_GREATER, polarity, l, r);
    ASSERT_TRUE(Constraint::fitsLiteral(lit));
    Constraint c(lit);
    EXPECT_EQ(kind != 0, c.comparison);
    EXPECT_EQ(!polarity, c.nonStrict);
    EXPECT_EQ(kind == 2, c.integer);
    TermList p = c.polynomial.toTerm();
    SCOPED_TRACE(lit->toString() + "  gives  " + p.toString());
    for (unsigned k = 0; k < 10; k++) {
      Assignment a = random.assignment(4);
      int64_t lv = static_cast<int64_t>(evalWrapped(l, a, true));
      int64_t rv = static_cast<int64_t>(evalWrapped(r, a, true));
      int64_t pv = static_cast<int64_t>(evalWrapped(p, a, true));
      bool literalTrue = kind == 0 ? ((lv == rv) == polarity) : ((lv > rv) == polarity);
      // A negated equality sets nonStrict too and then means "not zero". A negated l > r is read
      // as r - l >= 0: with l = 2 and r = 3 the literal holds and the polynomial is 1.
      bool constraintTrue = !c.comparison ? ((pv == 0) != c.nonStrict) : (c.nonStrict ? pv >= 0 : pv > 0);
      EXPECT_EQ(literalTrue, constraintTrue) << lv << " " << rv << " " << pv;
    }
  }
}

TEST(ConstraintTest, SidesAndNormalisation) {
  Constraint strict(gt(true, x(), y()));
  EXPECT_EQ("1*X0 -1*X1", monomials(strict.polynomial));
  // Negating x > y swaps the sides, giving y - x >= 0 instead of x - y > 0.
  Constraint nonStrict(gt(false, x(), y()));
  EXPECT_EQ("-1*X0 1*X1", monomials(nonStrict.polynomial));
  Constraint zeroLeft(gt(true, num(0), y()));
  EXPECT_EQ("-1*X1", monomials(zeroLeft.polynomial));
  Constraint zeroLeftNegative(gt(false, num(0), y()));
  EXPECT_EQ("1*X1", monomials(zeroLeftNegative.polynomial));

  Constraint scaled(eq(true, mul(num(4), x()), num(0)));
  EXPECT_TRUE(scaled.changed);
  EXPECT_EQ("1*X0", monomials(scaled.polynomial));
  // Dividing by the common divisor leaves -x alone, so the constructor reports no change; the sign
  // is only flipped by normalizeSingleMonomial, which then sets the flag.
  Constraint single(eq(true, neg(x()), num(0)));
  EXPECT_FALSE(single.changed);
  EXPECT_TRUE(single.normalizeSingleMonomial());
  EXPECT_TRUE(single.changed);
  EXPECT_EQ("1*X0", monomials(single.polynomial));
  EXPECT_FALSE(strict.normalizeSingleMonomial());

  EXPECT_FALSE(Constraint::fitsLiteral(pred(Interpretation::LESS, true, x(), y())));
  EXPECT_FALSE(Constraint::fitsLiteral(TermTestSupport::lit(true, "p", {x(), y()})));
}

} // namespace
