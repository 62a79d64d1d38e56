/*
 * Halves the range [lo, hi) by strcmp until the name is met or the range is empty; indexOf turns
 * find's -1 into an exception.
 */
#include "Lib/SortedNameTable.hpp"

#include <cstring>

#include "Lib/Exception.hpp"

namespace Lib {

int SortedNameTable::find(const char* name) const {
  int lo = 0;
  int hi = _count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int comparison = std::strcmp(_names[mid], name);
    if (comparison < 0) {
      lo = mid + 1;
    } else if (comparison > 0) {
      // hi is exclusive, so this drops mid as well.
      hi = mid;
    } else {
      return mid;
    }
  }
  return -1;
}

int SortedNameTable::indexOf(const char* name) const {
  int index = find(name);
  if (index < 0) {
    throw ValueNotFoundException();
  }
  return index;
}

} // namespace Lib
