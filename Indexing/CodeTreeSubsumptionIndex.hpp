#ifndef INDEXING_CODE_TREE_SUBSUMPTION_INDEX_HPP
#define INDEXING_CODE_TREE_SUBSUMPTION_INDEX_HPP

#include "Indexing/ClauseCodeTree.hpp"
#include "Indexing/ClauseSubsumptionIndex.hpp"
#include "Indexing/QueryResults.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// The clauses of the followed container in a clause code tree, for
// forward subsumption and subsumption resolution.
//
// A query holds the tree's one clause search: at most one query iterator
// may be live at a time, and the container must not change while it is.
class CodeTreeSubsumptionIndex : public ClauseSubsumptionIndex {
public:
  // Inserts c when adding, removes it otherwise (which throws
  // Lib::InvalidOperationException when c is not stored).
  void handleClause(Kernel::Clause* c, bool adding) override;

  // The stored clauses that subsume query and, with resolution, those that
  // subsume it once one of its literals is complemented, in the tree's
  // order. A clause may be reported more than once.
  ClauseSResResultIterator getSubsumingOrSResolvingClauses(Kernel::Clause* query, bool resolution) override;

private:
  class ClauseSResIterator;

  ClauseCodeTree _tree;
};

} // namespace Indexing

#endif
