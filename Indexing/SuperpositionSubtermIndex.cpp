/*
 * Times each update, then passes rewritableSubterms to the base class, which inserts or removes
 * one triple per subterm.
 */
#include "Indexing/SuperpositionSubtermIndex.hpp"

#include "Kernel/EqHelper.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void SuperpositionSubtermIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters tc(Lib::TimeCounters::BW_SUPERPOSITION_INDEX_MAINTENANCE);
  updateSelectedLiterals(&Kernel::EqHelper::rewritableSubterms, c, adding);
}

} // namespace Indexing
