#include "Indexing/FwSubsSimplifyingLiteralIndex.hpp"

#include <cstdint>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

using Kernel::Literal;

namespace {

// Never negative: every distinct variable has an occurrence of weight 1.
unsigned specificity(Literal* l) { return l->weight() - l->distinctVars(); }

// The literal of greatest specificity; of equal ones the one at the
// greater address, so that the choice does not depend on the order of the
// literals.
Literal* bestLiteral(Kernel::Clause* c) {
  Literal* best = (*c)[0];
  unsigned bestValue = specificity(best);
  unsigned length = c->length();
  for (unsigned i = 1; i < length; i++) {
    Literal* l = (*c)[i];
    unsigned value = specificity(l);
    bool later = reinterpret_cast<uintptr_t>(l) > reinterpret_cast<uintptr_t>(best);
    if (value > bestValue || (value == bestValue && later)) {
      best = l;
      bestValue = value;
    }
  }
  return best;
}

} // namespace

void FwSubsSimplifyingLiteralIndex::handleClause(Kernel::Clause* c, bool adding) {
  if (c->length() < 2) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::FW_SUBSUMPTION_INDEX_MAINTENANCE);
  updateLiteral(bestLiteral(c), c, adding);
}

} // namespace Indexing
