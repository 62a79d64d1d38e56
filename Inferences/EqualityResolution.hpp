#ifndef INFERENCES_EQUALITY_RESOLUTION_HPP
#define INFERENCES_EQUALITY_RESOLUTION_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Kernel {
class Literal;
}

namespace Inferences {

// Equality resolution: from s != t | C, where s != t is selected and s and
// t have a most general unifier theta, derive C theta. No ordering test.
//
// Each conclusion has the premise's input type, its age plus 1, no
// propositional part, and is counted in "Equality resolution". The
// unification of every literal starts from an empty scratch substitution
// (one for the process), so the result functor is not re-entrant.
class EqualityResolution : public GeneratingInferenceEngine {
public:
  // The resolvents of the premise's selected negative equalities, in the
  // order of the literals, built as the caller draws them.
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

  struct IsNegativeEqualityFn {
    bool operator()(Kernel::Literal* l) const;
  };

  // The resolvent on one literal of the premise, null when its sides do not
  // unify.
  struct ResultFn {
    ResultFn(Kernel::Clause* premise);
    Kernel::Clause* operator()(Kernel::Literal* lit) const;

    Kernel::Clause* premise;
    unsigned length;
  };
};

} // namespace Inferences

#endif
