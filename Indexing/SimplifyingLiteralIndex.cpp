/*
 * Passes each literal of a clause to the inherited updateLiteral, one loop serving insertion and
 * removal; a repeated literal is passed repeatedly.
 */
#include "Indexing/SimplifyingLiteralIndex.hpp"

#include "Kernel/Clause.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void SimplifyingLiteralIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters counter(Lib::TimeCounters::BW_SUBSUMPTION_INDEX_MAINTENANCE);
  unsigned length = c->length();
  for (unsigned i = 0; i < length; i++) {
    updateLiteral((*c)[i], c, adding);
  }
}

} // namespace Indexing
