#ifndef INFERENCES_CONDENSATION_HPP
#define INFERENCES_CONDENSATION_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

// Replaces a clause C by a condensation: a clause D of one literal less,
// made by unifying two literals of C (same predicate and polarity) and
// applying the unifier to C, such that D subsumes C, i.e. one substitution
// maps every literal of D onto some literal of C (several literals of D may
// map onto the same one). D is then equivalent to C and shorter.
//
// Pairs (i, j), i < j, are tried in lexicographic order, and for each pair
// every unifier (two for equalities: straight and with the arguments of L_j
// swapped). The first candidate that subsumes C is returned: literals
// L_i sigma, then L_k sigma for every k other than i and j in order; rule
// "condensation", C's age and input type, no propositional part, counted in
// "Condensations". C comes back when there is none. The whole call runs
// under the time counter "condensation".
//
// Not re-entrant: the candidate and its alternative lists live in
// function-local static arrays.
class Condensation : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;
};

} // namespace Inferences

#endif
