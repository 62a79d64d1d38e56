#ifndef INFERENCES_FORWARD_DEMODULATION_HPP
#define INFERENCES_FORWARD_DEMODULATION_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Indexing {
class DemodulationLHSIndex;
}

namespace Inferences {

// Forward demodulation: a kept unit equation l = r rewrites a new clause C
// at a subterm t = l.theta when t is greater than r.theta (always so when
// the equation is oriented), giving C with every occurrence of t in that
// one literal replaced by r.theta, the rewritten literal first. A rewrite
// into a trivial equation s = s deletes C instead ("Fw demodulations to
// eq. taut.").
//
// The subterms are tried literal by literal, pre-order inside a literal;
// each distinct subterm once per clause, and a subterm already tried is not
// entered again. With demodulation_redundancy_check on, a whole side t of
// an equation t = s in C is rewritten only when r.theta is below s or the
// instance of l = r is below some other literal of C. With
// forward_demodulation = preordered, unoriented equations are not used.
class ForwardDemodulation : public ForwardSimplificationEngine {
public:
  ForwardDemodulation() : _preorderedOnly(false), _index(nullptr) {}

  // Requests the demodulation left-hand-side index and reads the
  // preordered setting.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

private:
  bool _preorderedOnly;
  Indexing::DemodulationLHSIndex* _index;
};

} // namespace Inferences

#endif
