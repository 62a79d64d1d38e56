#ifndef INFERENCES_FORWARD_SIMPLIFICATION_PERFORMER_HPP
#define INFERENCES_FORWARD_SIMPLIFICATION_PERFORMER_HPP

#include "Kernel/ClauseIterator.hpp"

namespace Kernel {
class Clause;
}

namespace Inferences {

// The receiver of the simplifications that forward engines find for one
// clause. An engine asks willPerform with the premise it would use, reports
// the step with perform (the premises and the replacement, or null when the
// clause is deleted) and stops as soon as clauseKept is false.
class ForwardSimplificationPerformer {
public:
  ForwardSimplificationPerformer() {}
  ForwardSimplificationPerformer(const ForwardSimplificationPerformer&) = delete;
  ForwardSimplificationPerformer& operator=(const ForwardSimplificationPerformer&) = delete;
  virtual ~ForwardSimplificationPerformer() {}

  virtual void perform(Kernel::ClauseIterator premises, Kernel::Clause* replacement) = 0;
  virtual bool willPerform(Kernel::Clause* premise);
  virtual bool clauseKept() = 0;

  // perform with the premises given one by one: premise then secondPremise,
  // premise alone when secondPremise is null, none when both are null.
  void performWithPremises(Kernel::Clause* premise, Kernel::Clause* replacement,
                           Kernel::Clause* secondPremise = nullptr);
};

} // namespace Inferences

#endif
