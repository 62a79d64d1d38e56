#ifndef INFERENCES_CT_FW_SUBS_AND_RES_HPP
#define INFERENCES_CT_FW_SUBS_AND_RES_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Kernel {
class Clause;
}
namespace Indexing {
class ClauseSubsumptionIndex;
}
namespace Saturation {
class SaturationAlgorithm;
}

namespace Inferences {

class ForwardSimplificationPerformer;

// Forward subsumption, optionally with subsumption resolution, by the
// code-tree subsumption index: every kept clause that the index reports
// for a new clause cl is offered to the performer, as a subsumer (cl is
// deleted) or as a resolution partner (cl is replaced by the resolvent).
//
// Every premise is examined once per call, for its first report: a call
// starts a new clause aux pass (one counter increment, no clearing) and
// marks each premise it meets. perform therefore excludes every other user
// of the aux marks while it runs.
class CTFwSubsAndRes : public ForwardSimplificationEngine {
public:
  explicit CTFwSubsAndRes(bool subsumptionResolution)
      : _subsumptionResolution(subsumptionResolution), _index(nullptr) {}

  // Requests the code-tree subsumption index from salg's index manager.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  // Releases the index.
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;
  // Whether subsumption resolution is tried as well.
  bool subsumptionResolution() const { return _subsumptionResolution; }

  // cl without its literal at resolvedLiteral, by subsumption resolution of
  // cl with premise: premises cl then premise, the larger input type, cl's
  // age, no propositional part. Counts nothing.
  static Kernel::Clause* buildResolvent(Kernel::Clause* cl, unsigned resolvedLiteral, Kernel::Clause* premise);

protected:
  // Protected so that a subclass may work on an index it supplies itself
  // (the tests drive the engine with scripted indexes).
  bool _subsumptionResolution;
  // Owned by the index manager; null while detached.
  Indexing::ClauseSubsumptionIndex* _index;
};

} // namespace Inferences

#endif
