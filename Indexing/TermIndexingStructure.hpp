#ifndef INDEXING_TERM_INDEXING_STRUCTURE_HPP
#define INDEXING_TERM_INDEXING_STRUCTURE_HPP

#include "Indexing/QueryResults.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/Exception.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// What the term indexes store their (term, literal, clause) triples in.
// Without retrieveSubstitutions the answers carry no substitution. A
// structure raises Lib::NotImplementedException for a query it does not
// answer.
class TermIndexingStructure {
public:
  TermIndexingStructure() {}
  TermIndexingStructure(const TermIndexingStructure&) = delete;
  TermIndexingStructure& operator=(const TermIndexingStructure&) = delete;
  virtual ~TermIndexingStructure() {}

  virtual void insert(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cl) = 0;
  virtual void remove(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cl) = 0;

  virtual TermQueryResultIterator getUnifications(Kernel::TermList, bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/TermIndexingStructure", 22);
  }
  virtual TermQueryResultIterator getGeneralizations(Kernel::TermList, bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/TermIndexingStructure", 24);
  }
  virtual TermQueryResultIterator getInstances(Kernel::TermList, bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/TermIndexingStructure", 26);
  }
  virtual bool generalizationExists(Kernel::TermList) {
    throw Lib::NotImplementedException("Indexing/TermIndexingStructure", 28);
  }
};

} // namespace Indexing

#endif
