#ifndef KERNEL_LOOKAHEADLITERALSELECTOR_HPP
#define KERNEL_LOOKAHEADLITERALSELECTOR_HPP

#include "Kernel/LiteralSelector.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

class Clause;
class Literal;

// Selects the literal that would take part in the fewest generating
// inferences right now. For each candidate it opens a lazy iterator over
// its partners in the indexes of the running saturation algorithm
// (resolution partners, superposition from and into the literal, one
// equality resolution) and steps all of them in turn, one element each per
// pass; the candidates that run out first are the finalists, and a fixed
// literal comparison picks one of them. Without a running algorithm every
// candidate has no inferences and the comparison alone decides.
//
// The complete variant races the literals that count as negative (with the
// only maximal literal when that one counts as positive) and selects all
// maximal literals when none counts as negative; the incomplete variant
// races all eligible literals. Exactly one literal is selected otherwise.
//
// Scratch storage is function-local and static: selection is not
// re-entrant.
class LookaheadLiteralSelector final : public LiteralSelector {
public:
  explicit LookaheadLiteralSelector(bool complete) : _complete(complete) {}

  // Removes every candidate that repeats an earlier one: the same literal,
  // a variant of it, or (for equalities) a variant with the sides swapped.
  // A removed slot is filled with the last candidate, which is then
  // compared in its turn.
  static void dropDuplicateCandidates(Lib::Stack<Literal*>& candidates);

  // The inferences of l that the current algorithm's indexes offer, one
  // element each; the elements themselves mean nothing.
  static Lib::VirtualIterator<void> inferenceIterator(Literal* l);

  // The candidate with the fewest inferences; among those with equally few
  // the best by the selection comparison, of equal ones the latest. n >= 1.
  static Literal* pickFewestInferences(Literal* const* candidates, unsigned n);

protected:
  void selectEligible(Clause* c, unsigned eligible) override;

private:
  class GenIteratorIterator;

  bool _complete;
};

} // namespace Kernel

#endif
