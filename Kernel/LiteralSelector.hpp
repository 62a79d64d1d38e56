#ifndef KERNEL_LITERALSELECTOR_HPP
#define KERNEL_LITERALSELECTOR_HPP

namespace Kernel {

class Clause;
class Literal;

// Chooses the literals of a clause that generating inferences may use.
// `select` moves the literals of the highest priority to the front; when
// more than one has it, the subclass's selectEligible picks among them.
// After selection the selected literals stand first in the clause, their
// number is the clause's `selected`, and the literal-position map is up to
// date.
class LiteralSelector {
public:
  virtual ~LiteralSelector() = default;

  // The selector of the given selection number, owned by the caller; sets
  // polarityReversed to (selection < 0) first. Throws
  // Lib::InvalidOperationException for a number without a selector.
  static LiteralSelector* createSelector(int selection);

  void select(Clause* c);

  // -1 for split names (unless positive under splitting with blocking,
  // then 1) and claim literals, 0 for the rest.
  static int literalPriority(Literal* l);

  // Negative literals, or with polarityReversed negative equalities and
  // positive literals of the other predicates.
  static bool countsAsNegative(Literal* l);

  // Set by every createSelector call: selection by reversed polarity.
  static bool polarityReversed;

protected:
  // Chooses among the first n (at least 2) literals of c: reorders them,
  // sets `selected` and updates the literal positions.
  virtual void selectEligible(Clause* c, unsigned n) = 0;

  // In a coloured clause whose selection holds no coloured literal, the
  // first coloured literal among the first n joins the selection.
  static void selectColoredIfNone(Clause* c, unsigned n);
};

} // namespace Kernel

#endif
