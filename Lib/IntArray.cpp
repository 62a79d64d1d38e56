/*
 * Grows the array by moving its cells into a larger pool block, at least doubling so that repeated
 * small extensions copy seldom.
 */
#include "Lib/IntArray.hpp"

#include <cstddef>

namespace Lib {

void IntArray::expandToFit(int index) {
  if (index < _capacity) {
    return;
  }
  int newCapacity = 2 * _capacity > index + 1 ? 2 * _capacity : index + 1;
  int* cells = static_cast<int*>(
      PoolAllocator::allocateSized(static_cast<size_t>(newCapacity) * sizeof(int)));
  for (int i = 0; i < _capacity; i++) {
    cells[i] = _cells[i];
  }
  for (int i = _capacity; i < newCapacity; i++) {
    cells[i] = 0;
  }
  // Must run after the copy and before _capacity changes, because the old block is released by its
  // old size.
  free();
  _cells = cells;
  _capacity = newCapacity;
}

void IntArray::free() {
  if (_cells) {
    PoolAllocator::releaseSized(_cells, static_cast<size_t>(_capacity) * sizeof(int));
    _cells = nullptr;
    _capacity = 0;
  }
}

} // namespace Lib
