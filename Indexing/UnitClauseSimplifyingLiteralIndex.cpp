/*
 * Passes the single literal of a one-literal clause to updateLiteral when the clause comes or
 * goes, and ignores other clauses.
 */
#include "Indexing/UnitClauseSimplifyingLiteralIndex.hpp"

#include "Kernel/Clause.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void UnitClauseSimplifyingLiteralIndex::handleClause(Kernel::Clause* c, bool adding) {
  if (c->length() != 1) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::SIMPLIFYING_UNIT_INDEX_MAINTENANCE);
  updateLiteral((*c)[0], c, adding);
}

} // namespace Indexing
