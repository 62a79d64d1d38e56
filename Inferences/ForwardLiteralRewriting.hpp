#ifndef INFERENCES_FORWARD_LITERAL_REWRITING_HPP
#define INFERENCES_FORWARD_LITERAL_REWRITING_HPP

#include "Inferences/InferenceEngine.hpp"

namespace Indexing {
class RewriteRuleIndex;
}

namespace Inferences {

// Forward literal rewriting: a kept pair of two-literal clauses R = L | M
// and its partner P that together state L <-> ~M (the rewrite rule index
// holds such rules) rewrites an instance L.theta in a new clause into
// ~M.theta (a complement ~L.theta into M.theta) when the result is smaller
// in the literal ordering. The rewritten literal goes first. A rule clause
// never rewrites itself or its partner.
//
// The rewritten clause records one premise besides the clause: P for a
// positive literal, R for a negative one; the performer is told of both
// rule clauses (one when R is its own partner).
class ForwardLiteralRewriting : public ForwardSimplificationEngine {
public:
  ForwardLiteralRewriting() : _index(nullptr) {}

  // Requests the rewrite rule index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

private:
  Indexing::RewriteRuleIndex* _index;
};

} // namespace Inferences

#endif
