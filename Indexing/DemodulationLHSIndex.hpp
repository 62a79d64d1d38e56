#ifndef INDEXING_DEMODULATION_LHS_INDEX_HPP
#define INDEXING_DEMODULATION_LHS_INDEX_HPP

#include "Indexing/TermIndex.hpp"
#include "Indexing/TermIndexingStructure.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// The sides of unit positive equalities usable as demodulator left-hand
// sides (EqHelper::demodulationLhsSides), each with its literal: what
// forward demodulation rewrites with. Clauses of any other length give
// nothing. The structure is normally a code tree (Indexing::CodeTreeTIS),
// which answers the generalisation queries of forward demodulation.
class DemodulationLHSIndex : public TermIndex {
public:
  // Takes over is.
  explicit DemodulationLHSIndex(TermIndexingStructure* is) : TermIndex(is) {}

  void handleClause(Kernel::Clause* c, bool adding) override;
};

} // namespace Indexing

#endif
