#ifndef INDEXING_SIMPLIFYING_LITERAL_INDEX_HPP
#define INDEXING_SIMPLIFYING_LITERAL_INDEX_HPP

#include "Indexing/LiteralIndex.hpp"

namespace Indexing {

// Every literal of every clause, in clause order.
class SimplifyingLiteralIndex : public LiteralIndex {
public:
  using LiteralIndex::LiteralIndex;

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
