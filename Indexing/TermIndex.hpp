#ifndef INDEXING_TERM_INDEX_HPP
#define INDEXING_TERM_INDEX_HPP

#include "Indexing/Index.hpp"
#include "Indexing/QueryResults.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// An index of (term, literal, clause) triples taken from the clauses of
// the followed container, kept in a term indexing structure that answers
// the queries. The subclasses decide which terms of a clause are indexed:
// handleClause inserts them when a clause enters the container and
// recomputes and removes the same triples when it leaves.
//
// The index owns its structure and deletes it with itself.
class TermIndex : public Index {
public:
  ~TermIndex() override;

  TermQueryResultIterator getUnifications(Kernel::TermList t, bool retrieveSubstitutions) {
    return _is->getUnifications(t, retrieveSubstitutions);
  }
  TermQueryResultIterator getGeneralizations(Kernel::TermList t, bool retrieveSubstitutions) {
    return _is->getGeneralizations(t, retrieveSubstitutions);
  }
  TermQueryResultIterator getInstances(Kernel::TermList t, bool retrieveSubstitutions) {
    return _is->getInstances(t, retrieveSubstitutions);
  }

protected:
  // Takes over is.
  explicit TermIndex(TermIndexingStructure* is) : _is(is) {}

  using TermsOfLiteral = Lib::VirtualIterator<Kernel::TermList> (*)(Kernel::Literal*);

  // Inserts the triple (t, l, c) when adding, removes it otherwise.
  void update(Kernel::TermList t, Kernel::Literal* l, Kernel::Clause* c, bool adding) {
    if (adding) {
      _is->insert(t, l, c);
    } else {
      _is->remove(t, l, c);
    }
  }
  // Updates (t, l, c) for every term t that termsOf gives for l.
  void updateTerms(TermsOfLiteral termsOf, Kernel::Literal* l, Kernel::Clause* c, bool adding);
  // updateTerms for each selected literal l of c, in order.
  void updateSelectedLiterals(TermsOfLiteral termsOf, Kernel::Clause* c, bool adding);

  TermIndexingStructure* _is;
};

} // namespace Indexing

#endif
