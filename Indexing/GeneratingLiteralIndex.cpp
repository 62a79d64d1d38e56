/*
 * Inserts or removes one pair for each selected literal of a clause.
 */
#include "Indexing/GeneratingLiteralIndex.hpp"

#include "Kernel/Clause.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

void GeneratingLiteralIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters counter(Lib::TimeCounters::BINARY_RESOLUTION_INDEX_MAINTENANCE);
  // Read afresh on removal, so the selection must stay unchanged while c is indexed.
  unsigned selected = c->selected();
  for (unsigned i = 0; i < selected; i++) {
    updateLiteral((*c)[i], c, adding);
  }
}

} // namespace Indexing
