#ifndef INDEXING_LITERAL_INDEX_HPP
#define INDEXING_LITERAL_INDEX_HPP

#include "Indexing/Index.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/QueryResults.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// An index of (literal, clause) pairs of the clauses of one container, kept
// in a literal indexing structure that it owns; the queries are forwarded
// to the structure unchanged. The subclasses decide in handleClause which
// literals of a clause are indexed.
class LiteralIndex : public Index {
public:
  // Takes over the structure.
  explicit LiteralIndex(LiteralIndexingStructure* is) : _is(is) {}
  ~LiteralIndex() override;

  SLQueryResultIterator getAll() { return _is->getAll(); }
  SLQueryResultIterator getUnifications(Kernel::Literal* lit, bool complementary, bool retrieveSubstitutions) {
    return _is->getUnifications(lit, complementary, retrieveSubstitutions);
  }
  SLQueryResultIterator getGeneralizations(Kernel::Literal* lit, bool complementary, bool retrieveSubstitutions) {
    return _is->getGeneralizations(lit, complementary, retrieveSubstitutions);
  }
  SLQueryResultIterator getInstances(Kernel::Literal* lit, bool complementary, bool retrieveSubstitutions) {
    return _is->getInstances(lit, complementary, retrieveSubstitutions);
  }

protected:
  // Inserts (adding) or removes the pair (lit, c).
  void updateLiteral(Kernel::Literal* lit, Kernel::Clause* c, bool adding);

  LiteralIndexingStructure* _is;
};

} // namespace Indexing

#endif
