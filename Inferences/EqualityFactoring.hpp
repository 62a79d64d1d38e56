#ifndef INFERENCES_EQUALITY_FACTORING_HPP
#define INFERENCES_EQUALITY_FACTORING_HPP

#include <utility>

#include "Inferences/InferenceEngine.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Literal;
}

namespace Inferences {

// Equality factoring: from a clause with a selected positive equality
// s1 = t1 and another positive equality s2 = t2 (selected or not, before or
// after it) where s1 and s2 have a most general unifier theta, derive
//   t1 theta != t2 theta | (the clause without s2 = t2) theta
// provided the global ordering puts neither t1 theta above s1 theta nor
// t2 theta above t1 theta. s1 ranges over the oriented sides of the first
// equality, s2 over both sides of the second.
//
// Each conclusion is as long as the premise, starts with the new
// inequality, has the premise's input type, its age plus 1, no
// propositional part, and is counted in "Equality factoring". The result
// functor unifies in one scratch substitution for the process, reset on
// every call, so it is not re-entrant.
class EqualityFactoring : public GeneratingInferenceEngine {
public:
  // An equality together with one of its sides.
  typedef std::pair<Kernel::Literal*, Kernel::TermList> LiteralSide;
  // The first equality with its side s1, the second with its side s2.
  typedef std::pair<LiteralSide, LiteralSide> Candidate;

  // The equality factors of the premise, built as the caller draws them.
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

  struct IsPositiveEqualityFn {
    bool operator()(Kernel::Literal* l) const;
  };

  // A positive equality other than `first` (by identity).
  struct IsDifferentPositiveEqualityFn {
    explicit IsDifferentPositiveEqualityFn(Kernel::Literal* first) : first(first) {}
    bool operator()(Kernel::Literal* l) const;
    Kernel::Literal* first;
  };

  // The candidates for one first equality and side: every other positive
  // equality of the premise, in clause order, each with its first side and
  // then its second.
  struct FactorablePairsFn {
    explicit FactorablePairsFn(Kernel::Clause* premise) : premise(premise) {}
    Lib::VirtualIterator<Candidate> operator()(LiteralSide first) const;
    Kernel::Clause* premise;
  };

  // The conclusion of one candidate, null when the sides do not unify or an
  // ordering condition fails.
  struct ResultFn {
    explicit ResultFn(Kernel::Clause* premise);
    Kernel::Clause* operator()(const Candidate& candidate) const;
    Kernel::Clause* premise;
    unsigned length;
  };
};

} // namespace Inferences

#endif
