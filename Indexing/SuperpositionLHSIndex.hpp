#ifndef INDEXING_SUPERPOSITION_LHS_INDEX_HPP
#define INDEXING_SUPERPOSITION_LHS_INDEX_HPP

#include "Indexing/TermIndex.hpp"
#include "Indexing/TermIndexingStructure.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// The sides of the selected positive equalities that may rewrite
// (EqHelper::superpositionLhsSides), each with its literal: the left-hand
// sides superposition rewrites with.
class SuperpositionLHSIndex : public TermIndex {
public:
  // Takes over is.
  explicit SuperpositionLHSIndex(TermIndexingStructure* is) : TermIndex(is) {}

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
