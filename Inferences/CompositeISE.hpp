#ifndef INFERENCES_COMPOSITE_ISE_HPP
#define INFERENCES_COMPOSITE_ISE_HPP

#include "Inferences/EngineMembers.hpp"
#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

// A list of immediate simplification engines seen as one. The members are
// asked in list order, head first; addFront puts an engine at the head, so
// they are asked in the reverse order of the calls.
class CompositeISE : public ImmediateSimplificationEngine {
public:
  typedef EngineMembers<ImmediateSimplificationEngine>::Handle EngineHandle;

  void addFront(const EngineHandle& engine) { _members.addFront(engine); }
  // The members, the one run first at the head.
  const EngineMembers<ImmediateSimplificationEngine>& members() const { return _members; }

  // Store the algorithm, then attach every member, head first.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  // Detach every member, head first, then forget the algorithm.
  void detach() override;

  // The first member result that differs from cl (a new clause, or null);
  // cl when no member changes it; null for a null cl. One pass: a result is
  // not offered to the members again.
  Kernel::Clause* simplify(Kernel::Clause* cl) override;

private:
  EngineMembers<ImmediateSimplificationEngine> _members;
};

} // namespace Inferences

#endif
