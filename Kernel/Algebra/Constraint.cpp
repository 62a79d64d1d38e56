/*
 * Turns a literal into a polynomial compared with zero: the sides are subtracted, like monomials
 * merged, the common divisor taken out, and the sign turned last where the relation needs it.
 */
#include "Kernel/Algebra/Constraint.hpp"

#include "Kernel/Literal.hpp"
#include "Kernel/Theory.hpp"

namespace Kernel {
namespace Algebra {

namespace {

bool isZero(TermList t) { return t == TermList(Theory::instance()->zero()); }

} // namespace

Constraint::Constraint(Literal* l)
    : comparison(l->predicate() != 0),
      nonStrict(!l->polarity()),
      integer(Theory::instance()->isInterpretedPredicate(l, Interpretation::INT_GREATER)),
      changed(false) {
  TermList lhs = *l->nthArgument(0);
  TermList rhs = *l->nthArgument(1);
  bool lhsZero = isZero(lhs);
  if (lhsZero) {
    polynomial.addTerm(rhs);
  } else {
    polynomial.addTerm(lhs);
    if (!isZero(rhs)) {
      polynomial.subtract(Polynomial(rhs));
    }
  }
  bool merged = polynomial.mergeMonomials();
  bool divided = polynomial.divideByGcd();
  changed = merged || divided;
  // A negated lhs > rhs means rhs - lhs >= 0, so the sign flips; with 0 on the left the polynomial
  // is already rhs and the cases swap. Not x > 3 gives x - 3, then 3 - x >= 0.
  if (comparison && nonStrict != lhsZero && !polynomial.negate()) {
    // A smallest-int coefficient has no int negation, so the minus goes around the whole term and
    // addTerm distributes it as far as it fits.
    TermList t = polynomial.toTerm();
    polynomial.clear();
    polynomial.addTerm(TermList(Theory::instance()->unaryApplication(Interpretation::INT_UNARY_MINUS, t)));
  }
}

bool Constraint::fitsLiteral(Literal* l) {
  Theory* th = Theory::instance();
  return l->predicate() == 0 || th->isInterpretedPredicate(l, Interpretation::GREATER) ||
         th->isInterpretedPredicate(l, Interpretation::INT_GREATER);
}

bool Constraint::normalizeSingleMonomial() {
  if (comparison || polynomial.size() != 1 || polynomial[0].coefficient == 0) {
    return false;
  }
  // -1 * t = 0 holds exactly when t = 0; under a comparison the sign would matter.
  polynomial[0].coefficient = 1;
  changed = true;
  return true;
}

} // namespace Algebra
} // namespace Kernel
