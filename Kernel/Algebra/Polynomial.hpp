#ifndef KERNEL_ALGEBRA_POLYNOMIAL_HPP
#define KERNEL_ALGEBRA_POLYNOMIAL_HPP

#include "Kernel/Algebra/Monomial.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
namespace Algebra {

// A sum of monomials read off an integer term through the built-in
// functions $s, $uminus, $plus, $minus and $mul by a numeral; anything else
// ($div, $idiv, products of two non-numerals, variables, uninterpreted
// terms) is an opaque monomial term.
//
// The polynomial denotes the sum of its monomials and nothing more: several
// monomials may share a term until mergeMonomials, coefficients may be 0,
// and the order carries no meaning (toTerm sorts first). Every coefficient
// operation is overflow-checked; where one would overflow, the part stays
// opaque, unmerged or unchanged, so the denoted value never changes.
//
// The routines share function-local static work storage and are not
// re-entrant.
class Polynomial {
public:
  Polynomial() : _monomials(8) {}
  explicit Polynomial(TermList t);

  // Adds t with coefficient 1, expanding the built-in functions.
  void addTerm(TermList t);
  // Adds the negation of every monomial of q.
  void subtract(const Polynomial& q);
  // Combines the monomials over the same term; true when at least two were
  // added together.
  bool mergeMonomials();
  // Divides every coefficient by their common divisor; true when it was
  // neither 0 nor 1.
  bool divideByGcd();
  // Negates every coefficient; false, changing nothing, when one of them
  // is the smallest int.
  bool negate();
  // The canonical term: the monomials sorted by Monomial::compare (in
  // place), m1 < m2 < ... < mk giving $plus(mk, ... $plus(m2, m1)).
  TermList toTerm();
  void clear() { _monomials.reset(); }
  // Every monomial is a constant or a non-variable term of arity 0.
  bool isConstantOnly() const;
  // Product of two polynomials: not available.
  void multiply(const Polynomial& q);

  size_t size() const { return _monomials.size(); }
  const Monomial& operator[](size_t i) const { return _monomials[i]; }
  Monomial& operator[](size_t i) { return _monomials[i]; }
  // Appends a monomial as it is.
  void add(const Monomial& m) { _monomials.push(m); }

private:
  // Takes monomial i out; the last one moves into its place.
  void removeAt(size_t i);

  Lib::Stack<Monomial> _monomials;
};

} // namespace Algebra
} // namespace Kernel

#endif
