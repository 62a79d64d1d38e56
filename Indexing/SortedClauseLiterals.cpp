/*
 * Fills and sorts the table once, at construction, then answers lookups by binary search, which
 * relies on the sort having used the same order.
 */
#include "Indexing/SortedClauseLiterals.hpp"

#include <algorithm>

#include "Kernel/Clause.hpp"

namespace Indexing {

SortedClauseLiterals::SortedClauseLiterals(Kernel::Clause* c) : _length(c->length()), _entries(c->length() + 1) {
  fill(c->literals());
}

SortedClauseLiterals::SortedClauseLiterals(Kernel::Literal** lits, unsigned n) : _length(n), _entries(n + 1) {
  fill(lits);
}

void SortedClauseLiterals::fill(Kernel::Literal* const* lits) {
  for (unsigned i = 0; i < _length; i++) {
    _entries[i] = Entry{lits[i]->header(), lits[i]->weight(), lits[i]};
  }
  _entries[_length] = Entry{SENTINEL_HEADER, 0, nullptr};
  // The range excludes the sentinel, which therefore stays last.
  std::sort(&_entries[0], &_entries[0] + _length, before);
}

unsigned SortedClauseLiterals::lowerBound(unsigned header, unsigned weight) const {
  const Entry key{header, weight, nullptr};
  const Entry* first = &_entries[0];
  // With entries (4,2), (4,5), (8,3), key (4,3) gives 1 and key (9,0) gives 3, the sentinel.
  return static_cast<unsigned>(std::lower_bound(first, first + _length, key, before) - first);
}

} // namespace Indexing
