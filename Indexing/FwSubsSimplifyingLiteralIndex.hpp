#ifndef INDEXING_FW_SUBS_SIMPLIFYING_LITERAL_INDEX_HPP
#define INDEXING_FW_SUBS_SIMPLIFYING_LITERAL_INDEX_HPP

#include "Indexing/LiteralIndex.hpp"

namespace Indexing {

// One literal of every clause of two or more literals: the most specific
// one, the greatest in weight minus number of distinct variables, which
// generalises the fewest query literals. Unit and empty clauses add
// nothing.
class FwSubsSimplifyingLiteralIndex : public LiteralIndex {
public:
  using LiteralIndex::LiteralIndex;

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
