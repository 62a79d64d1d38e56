#ifndef KERNEL_ALGEBRA_CONSTRAINT_HPP
#define KERNEL_ALGEBRA_CONSTRAINT_HPP

#include "Kernel/Algebra/Polynomial.hpp"

namespace Kernel {

class Literal;

namespace Algebra {

// A linear constraint read off an equality, $greater or $igreater literal:
// polynomial = 0 (positive equality), != 0 (negative equality), > 0
// (positive comparison) or >= 0 (negative comparison). The polynomial has
// its like monomials merged and its common divisor taken out.
class Constraint {
public:
  explicit Constraint(Literal* l);

  // l is an equality, a $greater or a $igreater literal.
  static bool fitsLiteral(Literal* l);

  // For an equality constraint of one monomial with a non-zero
  // coefficient: the coefficient becomes 1 and changed is set; true when
  // it did so.
  bool normalizeSingleMonomial();

  // The predicate is not equality.
  bool comparison;
  // The literal is negative.
  bool nonStrict;
  // The predicate is $igreater.
  bool integer;
  // Building merged monomials or divided by a common divisor.
  bool changed;
  Polynomial polynomial;
};

} // namespace Algebra
} // namespace Kernel

#endif
