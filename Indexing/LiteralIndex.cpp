/*
 * Stores or withdraws single pairs in the owned structure, which is deleted with the index.
 */
#include "Indexing/LiteralIndex.hpp"

namespace Indexing {

LiteralIndex::~LiteralIndex() { delete _is; }

void LiteralIndex::updateLiteral(Kernel::Literal* lit, Kernel::Clause* c, bool adding) {
  if (adding) {
    _is->insert(lit, c);
  } else {
    _is->remove(lit, c);
  }
}

} // namespace Indexing
