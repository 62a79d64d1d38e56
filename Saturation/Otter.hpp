#ifndef SATURATION_OTTER_HPP
#define SATURATION_OTTER_HPP

#include "Saturation/SaturationAlgorithm.hpp"

namespace Saturation {

// The given-clause loop that simplifies with the passive and the active
// clauses together and simplifies backward as soon as a clause passes
// forward simplification.
//
// The simplifying indexes follow the FakeContainer, which holds nothing but
// announces the union of the passive and active clauses: a clause enters it
// when it enters the passive container (or, as a set-of-support axiom, the
// active one) and leaves it when it leaves both; a clause selected for
// activation stays, a reactivated clause is not announced twice.
class Otter : public SaturationAlgorithm {
public:
  // Announces clauses kept elsewhere: addClause only fires addedEvent.
  class FakeContainer : public ClauseContainer {};

  Otter(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
      : SaturationAlgorithm(passive, selector) {}

  ClauseContainer* getSimplificationClauseContainer() override { return &_fakeContainer; }
  ClauseContainer* getGenerationClauseContainer() override { return getActiveClauseContainer(); }

protected:
  void handleUnsuccessfulActivation(Kernel::Clause* c) override;
  void onActiveAdded(Kernel::Clause* c) override;
  void onActiveRemoved(Kernel::Clause* c) override;
  void onPassiveAdded(Kernel::Clause* c) override;
  void onPassiveRemoved(Kernel::Clause* c) override;
  void onClauseRetained(Kernel::Clause* c) override;

private:
  FakeContainer _fakeContainer;
};

} // namespace Saturation

#endif
