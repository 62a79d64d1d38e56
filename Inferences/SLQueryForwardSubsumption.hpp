#ifndef INFERENCES_SL_QUERY_FORWARD_SUBSUMPTION_HPP
#define INFERENCES_SL_QUERY_FORWARD_SUBSUMPTION_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Indexing {
class SimplifyingLiteralIndex;
}

namespace Inferences {

// Forward subsumption through literal queries: a new clause C is deleted
// when a kept clause D, no longer than C, maps onto it by one substitution
// (literals of D may share a literal of C). The candidates are the clauses
// of the literals in the simplifying literal index that generalise a
// literal of C; a unit candidate is reported at once, a longer one once it
// has gathered at least one generalised literal per literal and the clause
// matcher confirms it. Each report names D alone and no replacement and
// counts in "Forward subsumptions".
class SLQueryForwardSubsumption : public ForwardSimplificationEngine {
public:
  SLQueryForwardSubsumption() : _index(nullptr) {}

  // Requests the simplifying literal index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

private:
  Indexing::SimplifyingLiteralIndex* _index;
};

} // namespace Inferences

#endif
