#ifndef SATURATION_DISCOUNT_HPP
#define SATURATION_DISCOUNT_HPP

#include "Saturation/SaturationAlgorithm.hpp"

namespace Saturation {

// The given-clause loop that simplifies with the active clauses only: the
// given clause is simplified forward once more just before its activation
// (and dropped when that retires it), then simplifies the active clauses
// backward.
class Discount : public SaturationAlgorithm {
public:
  Discount(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
      : SaturationAlgorithm(passive, selector) {}

  ClauseContainer* getSimplificationClauseContainer() override { return getActiveClauseContainer(); }
  ClauseContainer* getGenerationClauseContainer() override { return getActiveClauseContainer(); }

protected:
  bool handleClauseBeforeActivation(Kernel::Clause* c) override;
};

} // namespace Saturation

#endif
