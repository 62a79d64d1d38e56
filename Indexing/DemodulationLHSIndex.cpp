/*
 * Passes the literal of a unit clause to updateTerms, with the function that picks its sides, for
 * insertion or removal.
 */
#include "Indexing/DemodulationLHSIndex.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void DemodulationLHSIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters tc(Lib::TimeCounters::FW_DEMODULATION_INDEX_MAINTENANCE);
  if (c->length() == 1) {
    updateTerms(&Kernel::EqHelper::demodulationLhsSides, (*c)[0], c, adding);
  }
}

} // namespace Indexing
