#ifndef INDEXING_SUPERPOSITION_SUBTERM_INDEX_HPP
#define INDEXING_SUPERPOSITION_SUBTERM_INDEX_HPP

#include "Indexing/TermIndex.hpp"
#include "Indexing/TermIndexingStructure.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// The subterms of the selected literals at which an equality may rewrite
// (EqHelper::rewritableSubterms), each with its literal: the places into
// which superposition rewrites.
class SuperpositionSubtermIndex : public TermIndex {
public:
  // Takes over is.
  explicit SuperpositionSubtermIndex(TermIndexingStructure* is) : TermIndex(is) {}

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
