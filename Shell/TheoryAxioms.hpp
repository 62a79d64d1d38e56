#ifndef SHELL_THEORY_AXIOMS_HPP
#define SHELL_THEORY_AXIOMS_HPP

#include "Lib/List.hpp"
#include "Shell/AxiomGenerator.hpp"

namespace Kernel {
class Unit;
}

namespace Shell {

class Property;

namespace TheoryAxioms {

// Puts the arithmetic axioms that the problem needs in front of its units:
// the built-in symbols that occur in some unit, closed under what their
// axioms need. The axioms come newest first, the problem's units after
// them in their old order, and the property record is given the axioms to
// scan. Without interpreted symbols in use nothing changes.
void apply(Lib::List<Kernel::Unit*>*& units, Property& property);

// The axioms of the built-in integer arithmetic: $greater and $igreater as
// strict total orders, the other comparisons defined through them, and
// laws of $plus, $minus, $mul, $div and $idiv. collectSymbols adds what the
// axioms of the present interpretations need; generateAxioms builds the
// groups in a fixed order.
//
// Every axiom holds over the integers with the meaning evaluation gives
// the symbols. $idiv truncates toward zero; its shift law
// $idiv(m, n) + b = $idiv(m + n*b, n) is stated only where m and m + n*b
// have one sign, where it holds for truncation. $div is exact division,
// which evaluation leaves open when the divisor does not divide: such a
// quotient is some integer, so its law only says that n*q = m gives
// $div(m, n) = q. The numerals 0 and 1 are made only for the groups that
// hold them.
class Arithmetic : public AxiomGenerator {
public:
  Arithmetic() {}

protected:
  void generateAxioms() override;
  void collectSymbols() override;

private:
  void addComparisonDefinitions(Interpretation ge, Interpretation lt, Interpretation le, Interpretation gt);
  void addOrderAxioms(Interpretation greater, bool withSuccessor);
};

} // namespace TheoryAxioms
} // namespace Shell

#endif
