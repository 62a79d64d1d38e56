/*
 * Marks all n eligible literals as selected, then updates the clause's literal positions.
 */
#include "Kernel/TotalLiteralSelector.hpp"

#include "Kernel/Clause.hpp"

namespace Kernel {

void TotalLiteralSelector::selectEligible(Clause* c, unsigned n) {
  c->setSelected(n);
  c->updateLiteralPositions();
}

} // namespace Kernel
