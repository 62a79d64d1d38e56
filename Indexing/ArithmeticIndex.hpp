#ifndef INDEXING_ARITHMETIC_INDEX_HPP
#define INDEXING_ARITHMETIC_INDEX_HPP

#include "Indexing/ConstraintDatabase.hpp"
#include "Indexing/Index.hpp"

namespace Indexing {

// The bounds stated by the unit comparison clauses of the followed
// container: a unit clause without a propositional part that enters adds
// its fact to the database, one that leaves withdraws it. Other clauses
// are ignored.
class ArithmeticIndex : public Index {
public:
  ArithmeticIndex() {}

  void handleClause(Kernel::Clause* c, bool adding) override;

  ConstraintDatabase& database() { return _database; }

private:
  ConstraintDatabase _database;
};

} // namespace Indexing

#endif
