#ifndef INDEXING_CODE_TREE_TIS_HPP
#define INDEXING_CODE_TREE_TIS_HPP

#include "Indexing/QueryResults.hpp"
#include "Indexing/TermCodeTree.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Kernel/TermList.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// (term, literal, clause) triples in a term code tree. It answers
// generalisation queries only; the other queries raise
// Lib::NotImplementedException.
//
// Several result iterators may be live at once, but the tree must not
// change while one is.
class CodeTreeTIS : public TermIndexingStructure {
public:
  void insert(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cl) override;
  // Throws Lib::InvalidOperationException when the triple is not stored.
  void remove(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cl) override;

  // With retrieveSubstitutions every result carries a substitution that
  // instantiates the stored side (Indexing::CodeTreeSubstitution), valid
  // until the iterator moves on.
  TermQueryResultIterator getGeneralizations(Kernel::TermList t, bool retrieveSubstitutions) override;
  bool generalizationExists(Kernel::TermList t) override;

private:
  class ResultIterator;

  TermCodeTree _tree;
};

} // namespace Indexing

#endif
