#ifndef KERNEL_EQ_HELPER_HPP
#define KERNEL_EQ_HELPER_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

// Static helpers shared by the equality inferences: the sides of an
// equality, replacement of a term throughout a literal, and the choice of
// the sides and subterms that superposition and demodulation may use.
//
// The side choices follow the global ordering through the order of the two
// sides cached in an equality literal's info word; it is computed on first
// use and written into the shared literal, and only for positive
// equalities.
class EqHelper {
public:
  // True for terms, false for variables.
  struct IsNonVariable {
    bool operator()(TermList t) const { return t.isTerm(); }
  };

  // The side of the equality that is not `side` (one of its two sides).
  static TermList otherSide(Literal* eq, TermList side);
  // The first side, then the second.
  static Lib::VirtualIterator<TermList> bothSides(Literal* eq);

  // The shared literal with every occurrence of `from` among l's arguments
  // and their subterms replaced by `to`; l itself when `from` does not
  // occur. Not re-entrant: the walk reuses static stacks.
  static Literal* replace(Literal* l, TermList from, TermList to);

  // The sides of a positive equality that are not below the other side:
  // none for sides ordered equal and for any other literal.
  static Lib::VirtualIterator<TermList> orientedSides(Literal* l);
  // orientedSides without the variable sides, unless the option
  // superposition_from_variables is on.
  static Lib::VirtualIterator<TermList> superpositionLhsSides(Literal* l);
  // The sides of a positive unit equality usable as rewrite-rule left-hand
  // sides.
  static Lib::VirtualIterator<TermList> demodulationLhsSides(Literal* l);
  // The distinct non-variable subterms of l at which an equality may
  // rewrite, the one met last by the walk first.
  static Lib::VirtualIterator<TermList> rewritableSubterms(Literal* l);

  // The order of an equality's two sides cached in the literal, computed
  // and cached when unknown.
  static Literal::ArgumentOrder sidesOrder(Literal* eq);

private:
  static bool isPositiveEquality(const Literal* l) { return l->isEquality() && l->polarity(); }
};

} // namespace Kernel

#endif
