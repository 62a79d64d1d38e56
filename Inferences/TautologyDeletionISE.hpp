#ifndef INFERENCES_TAUTOLOGY_DELETION_ISE_HPP
#define INFERENCES_TAUTOLOGY_DELETION_ISE_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Kernel {
class Literal;
}

namespace Inferences {

// Deletes clauses true in every interpretation: one holding a positive
// equality of a term with itself ("Equational tautologies", tested first)
// or an atom together with its negation ("Simple tautologies"). It never
// builds a clause: simplify returns cl or null.
//
// The complementary-pair test sorts the positive and the negative literals
// in the literal order (predicate number, then the argument words first to
// last, polarity ignored) and merges the two in one pass. The arrays and
// the sort's bounds stack are function-local statics that only grow, so
// the engine is not re-entrant; every sort draws pivots from rand().
class TautologyDeletionISE : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;

  // Sorts lits[0 .. n) ascending in the literal order; n is at least 2.
  static void sortLiterals(Kernel::Literal** lits, unsigned n);
  // The literal order: negative, zero or positive as a is below, equal to
  // or above b.
  static int compareLiterals(Kernel::Literal* a, Kernel::Literal* b);
};

} // namespace Inferences

#endif
