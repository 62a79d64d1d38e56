#ifndef INFERENCES_REFUTATION_SEEKER_FSE_HPP
#define INFERENCES_REFUTATION_SEEKER_FSE_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Indexing {
class UnitClauseSimplifyingLiteralIndex;
}

namespace Inferences {

// Looks for an immediate refutation: a new unit clause whose literal
// unifies with the complement of a kept unit clause's literal resolves
// with it to the empty clause, which is offered to the performer as the
// new clause's replacement (counted in "Binary resolution"). Clauses of
// any other length are left alone.
class RefutationSeekerFSE : public ForwardSimplificationEngine {
public:
  RefutationSeekerFSE() : _index(nullptr) {}

  // Requests the unit clause index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

private:
  Indexing::UnitClauseSimplifyingLiteralIndex* _index;
};

} // namespace Inferences

#endif
