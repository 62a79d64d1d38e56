#ifndef KERNEL_ALGEBRA_MONOMIAL_HPP
#define KERNEL_ALGEBRA_MONOMIAL_HPP

#include "Kernel/TermList.hpp"

namespace Kernel {
namespace Algebra {

// coefficient * term, a plain pair copied by value. The empty TermList
// stands for 1, so that the monomial is the constant `coefficient`.
struct Monomial {
  Monomial() : coefficient(0), term(TermList::empty()) {}
  Monomial(int c, TermList t) : coefficient(c), term(t) {}

  // The order of monomials by their terms (coefficients play no part):
  // constants first, then non-variable terms by the symbol precedence and
  // the term ordering of the global ordering (ties broken by the shared
  // terms' addresses), variables last by number. Negative when a comes
  // first, 0 for the same term, positive when a comes after.
  static int compare(const Monomial& a, const Monomial& b);

  // The numeral c for a constant or c = 0, t for c = 1, $uminus(t) for
  // c = -1, $mul(c, t) otherwise.
  TermList toTerm() const;

  int coefficient;
  TermList term;
};

} // namespace Algebra
} // namespace Kernel

#endif
