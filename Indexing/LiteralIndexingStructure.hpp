#ifndef INDEXING_LITERAL_INDEXING_STRUCTURE_HPP
#define INDEXING_LITERAL_INDEXING_STRUCTURE_HPP

#include "Indexing/QueryResults.hpp"
#include "Lib/Exception.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// What the literal indexes store their (literal, clause) pairs in. The
// queries compare argument lists under the query's header, or under the
// complementary one when `complementary` is set; without
// retrieveSubstitutions the answers carry no substitution. A structure
// raises Lib::NotImplementedException for a query it does not answer.
class LiteralIndexingStructure {
public:
  LiteralIndexingStructure() {}
  LiteralIndexingStructure(const LiteralIndexingStructure&) = delete;
  LiteralIndexingStructure& operator=(const LiteralIndexingStructure&) = delete;
  virtual ~LiteralIndexingStructure() {}

  virtual void insert(Kernel::Literal* lit, Kernel::Clause* cl) = 0;
  virtual void remove(Kernel::Literal* lit, Kernel::Clause* cl) = 0;

  virtual SLQueryResultIterator getAll() {
    throw Lib::NotImplementedException("Indexing/LiteralIndexingStructure", 22);
  }
  virtual SLQueryResultIterator getUnifications(Kernel::Literal*, bool /*complementary*/,
                                                bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/LiteralIndexingStructure", 24);
  }
  virtual SLQueryResultIterator getGeneralizations(Kernel::Literal*, bool /*complementary*/,
                                                   bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/LiteralIndexingStructure", 26);
  }
  virtual SLQueryResultIterator getInstances(Kernel::Literal*, bool /*complementary*/,
                                             bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/LiteralIndexingStructure", 28);
  }
  virtual SLQueryResultIterator getVariants(Kernel::Literal*, bool /*complementary*/,
                                            bool /*retrieveSubstitutions*/) {
    throw Lib::NotImplementedException("Indexing/LiteralIndexingStructure", 30);
  }
};

} // namespace Indexing

#endif
