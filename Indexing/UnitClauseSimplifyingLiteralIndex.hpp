#ifndef INDEXING_UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX_HPP
#define INDEXING_UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX_HPP

#include "Indexing/LiteralIndex.hpp"

namespace Indexing {

// The literal of every unit clause; empty and longer clauses add nothing.
class UnitClauseSimplifyingLiteralIndex : public LiteralIndex {
public:
  using LiteralIndex::LiteralIndex;

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
