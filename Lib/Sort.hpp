#ifndef LIB_SORT_HPP
#define LIB_SORT_HPP

#include <cstddef>
#include <cstdlib>
#include <utility>

#include "Lib/DArray.hpp"

namespace Lib {

// Sorts array[0 .. n-1] in place so that no element is `before` an element
// in front of it; `before`(x, y) must be a strict order.
//
// Each partition step draws its pivot with one call of the C library's
// rand(), so every sort advances the process-wide random sequence (also for
// n = 1, which draws once); the sorted result does not depend on the draws
// when the order is total. Ranges still to be sorted wait on an explicit
// stack, a function-local static array per instantiation that grows to
// n - 1 entries when smaller and keeps its storage; so the sort is not
// re-entrant for one element type and order type.
template <typename T, typename Before>
void randomizedQuicksort(T* array, size_t n, Before before) {
  if (n == 0) {
    return;
  }
  struct Range {
    size_t lo;
    size_t hi;
  };
  static DArray<Range> pending;
  if (n - 1 > pending.size()) {
    pending.ensure(n - 1);
  }
  size_t waiting = 0;

  size_t lo = 0;
  size_t hi = n - 1;
  for (;;) {
    size_t p = lo + static_cast<size_t>(std::rand()) % (hi - lo + 1);
    T v = array[p];
    // Invariant of both scans: array[lo .. p-1] are not after v, array[p]
    // is v's slot, array[r+1 .. hi] are after v; array[p+1 .. r] (and, in
    // the left scan, array[i .. p-1]) are not yet looked at.
    size_t r = hi;
    for (size_t i = lo; i < p;) {
      if (!before(v, array[i])) {
        i++;
      } else if (p == r) {
        array[p] = array[i];
        p--;
        array[i] = array[p];
        array[p] = v;
        r = p;
      } else {
        std::swap(array[i], array[r]);
        r--;
      }
    }
    while (p < r) {
      if (before(v, array[p + 1])) {
        std::swap(array[p + 1], array[r]);
        r--;
      } else {
        array[p] = array[p + 1];
        array[p + 1] = v;
        p++;
      }
    }

    if (p + 1 < hi) {
      pending[waiting++] = Range{p + 1, hi};
    }
    // With p = 0 the subtraction wraps; the p != 0 test catches it.
    hi = p - 1;
    if (lo < hi && p != 0) {
      continue;
    }
    if (waiting == 0) {
      return;
    }
    waiting--;
    lo = pending[waiting].lo;
    hi = pending[waiting].hi;
  }
}

} // namespace Lib

#endif
