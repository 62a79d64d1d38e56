/*
 * Gives monomials a sorting order and writes a single monomial back as a term, in the shortest
 * form its coefficient allows. Polynomial::toTerm uses both, the first to sort and the second for
 * each summand.
 */
#include "Kernel/Algebra/Monomial.hpp"

#include "Kernel/Interpretation.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"

namespace Kernel {
namespace Algebra {

int Monomial::compare(const Monomial& a, const Monomial& b) {
  TermList s = a.term;
  TermList t = b.term;
  if (s.isEmpty() || t.isEmpty()) {
    return s.isEmpty() == t.isEmpty() ? 0 : (s.isEmpty() ? -1 : 1);
  }
  if (s.isVar() != t.isVar()) {
    return s.isVar() ? 1 : -1;
  }
  if (s.isVar()) {
    return s.var() < t.var() ? -1 : (s.var() > t.var() ? 1 : 0);
  }
  Ordering* ordering = Ordering::globalInstance();
  int r = ordering->compareFunctionSymbols(s.term()->functor(), t.term()->functor());
  if (r != 0) {
    return r;
  }
  switch (ordering->compareTerms(s, t)) {
  case Ordering::GREATER:
  case Ordering::GREATER_EQ:
    return 1;
  case Ordering::LESS:
  case Ordering::LESS_EQ:
    return -1;
  default:
    // Reached for equal or incomparable terms; the result is 0 only for the same word, so two
    // different words still get a definite order.
    return s.content() < t.content() ? -1 : (s.content() > t.content() ? 1 : 0);
  }
}

TermList Monomial::toTerm() const {
  Theory* th = Theory::instance();
  if (term.isEmpty()) {
    return TermList(th->representConstant(coefficient));
  }
  if (coefficient == 0) {
    return TermList(th->zero());
  }
  if (coefficient == 1) {
    return term;
  }
  if (coefficient == -1) {
    return TermList(th->unaryApplication(Interpretation::INT_UNARY_MINUS, term));
  }
  // The numeral goes first, where Polynomial::addTerm looks first for a constant factor.
  TermList args[2] = {TermList(th->representConstant(coefficient)), term};
  return TermList(Term::create(th->getFunctionNumber(Interpretation::INT_PRODUCT), 2, args));
}

} // namespace Algebra
} // namespace Kernel
