#ifndef INFERENCES_COMPOSITE_GIE_HPP
#define INFERENCES_COMPOSITE_GIE_HPP

#include "Inferences/EngineMembers.hpp"
#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

// A list of generating engines seen as one. The members run in list order,
// head first; addFront puts an engine at the head, so they run in the
// reverse order of the calls.
class CompositeGIE : public GeneratingInferenceEngine {
public:
  typedef EngineMembers<GeneratingInferenceEngine>::Handle EngineHandle;

  void addFront(const EngineHandle& engine) { _members.addFront(engine); }
  // The members, the one run first at the head.
  const EngineMembers<GeneratingInferenceEngine>& members() const { return _members; }

  // Store the algorithm, then attach every member, head first.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  // Detach every member, head first, then forget the algorithm.
  void detach() override;

  // The conclusions of the head member, then those of the next member, and
  // so on. The head member is asked at once; each later member only when
  // the conclusions before it are used up. Nothing without members. The
  // composite must outlive the iterator.
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

private:
  EngineMembers<GeneratingInferenceEngine> _members;
};

} // namespace Inferences

#endif
