#ifndef INDEXING_GENERATING_LITERAL_INDEX_HPP
#define INDEXING_GENERATING_LITERAL_INDEX_HPP

#include "Indexing/LiteralIndex.hpp"

namespace Indexing {

// The selected literals of every clause (they stand first in the clause);
// a clause with no selected literal adds nothing. Binary resolution looks
// for its partners here.
class GeneratingLiteralIndex : public LiteralIndex {
public:
  using LiteralIndex::LiteralIndex;

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
