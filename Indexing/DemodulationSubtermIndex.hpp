#ifndef INDEXING_DEMODULATION_SUBTERM_INDEX_HPP
#define INDEXING_DEMODULATION_SUBTERM_INDEX_HPP

#include "Indexing/TermIndex.hpp"
#include "Indexing/TermIndexingStructure.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// Every distinct non-variable subterm of each literal's arguments, once
// per literal: the places that backward demodulation may rewrite. A
// subterm that occurs in two literals of a clause is indexed with each.
class DemodulationSubtermIndex : public TermIndex {
public:
  // Takes over is.
  explicit DemodulationSubtermIndex(TermIndexingStructure* is) : TermIndex(is) {}

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
