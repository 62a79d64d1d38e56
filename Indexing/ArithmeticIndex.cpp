/*
 * Filters clauses down to unconditional units and hands their single literal to the constraint
 * database, with the adding flag telling entry from withdrawal.
 */
#include "Indexing/ArithmeticIndex.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"

namespace Indexing {

void ArithmeticIndex::handleClause(Kernel::Clause* c, bool adding) {
  if (c->length() != 1) {
    return;
  }
  Kernel::BDDNode* prop = c->prop();
  if (prop && !Kernel::BDDManager::instance()->isFalse(prop)) {
    return;
  }
  _database.addConstraint((*c)[0], adding, c, false);
}

} // namespace Indexing
