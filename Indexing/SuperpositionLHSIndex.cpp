/*
 * Times each update, then passes superpositionLhsSides to the base class, which inserts or removes
 * one triple per side.
 */
#include "Indexing/SuperpositionLHSIndex.hpp"

#include "Kernel/EqHelper.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void SuperpositionLHSIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters tc(Lib::TimeCounters::FW_SUPERPOSITION_INDEX_MAINTENANCE);
  updateSelectedLiterals(&Kernel::EqHelper::superpositionLhsSides, c, adding);
}

} // namespace Indexing
