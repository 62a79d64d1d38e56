#ifndef INDEXING_CLAUSE_SUBSUMPTION_INDEX_HPP
#define INDEXING_CLAUSE_SUBSUMPTION_INDEX_HPP

#include "Indexing/Index.hpp"
#include "Indexing/QueryResults.hpp"
#include "Lib/Exception.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// An index of clauses that answers which of them subsume a query clause
// and, with subsumptionResolution, which remove one of its literals by
// subsumption resolution.
class ClauseSubsumptionIndex : public Index {
public:
  virtual ClauseSResResultIterator getSubsumingOrSResolvingClauses(Kernel::Clause*,
                                                                   bool /*subsumptionResolution*/) {
    throw Lib::NotImplementedException("Indexing/Index", 115);
  }
};

} // namespace Indexing

#endif
