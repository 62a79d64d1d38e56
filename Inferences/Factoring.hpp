#ifndef INFERENCES_FACTORING_HPP
#define INFERENCES_FACTORING_HPP

#include <utility>

#include "Inferences/InferenceEngine.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/SmartPtr.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Inferences {

// Factoring: from a clause in which a selected literal L_i and a later
// literal L_j (selected or not) have a most general unifier theta, derive
// the clause without L_j, theta applied to every literal; L_i theta keeps
// its place. Equalities unify straight and swapped, so a pair of equalities
// can give two factors. The selection is trusted: no ordering test.
//
// Each conclusion has the premise's input type, its age plus 1, no
// propositional part, and is counted in "Factoring". One substitution, held
// by the returned iterator, serves all pairs of a call: the unifier
// iterators take each unifier's bindings back as they move on, but the
// numbering of result variables carries on from one factor to the next.
class Factoring : public GeneratingInferenceEngine {
public:
  typedef Lib::SmartPtr<Kernel::RobSubstitution> SubstitutionHandle;
  // The literal to leave out, and the substitution carrying the unifier.
  typedef std::pair<Kernel::Literal*, Kernel::RobSubstitution*> Unification;

  // The factors of the premise, built as the caller draws them.
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

  // The unifiers of the pair of premise literals at positions (i, j), i < j,
  // each offered as (literal j, substitution) while its bindings hold.
  struct UnificationsFn {
    UnificationsFn(Kernel::Clause* premise, SubstitutionHandle subst) : premise(premise), subst(subst) {}
    Lib::VirtualIterator<Unification> operator()(std::pair<unsigned, unsigned> positions) const;
    Kernel::Clause* premise;
    SubstitutionHandle subst;
  };

  // The factor of one unification.
  struct ResultsFn {
    explicit ResultsFn(Kernel::Clause* premise);
    Kernel::Clause* operator()(const Unification& unification) const;
    Kernel::Clause* premise;
    unsigned length;
  };
};

} // namespace Inferences

#endif
