/*
 * Stores pushed values by row and counts each (row, value) pair beside them. push checks no range:
 * its row must come from addRow, whose growth moves the stacks and so invalidates Row views taken
 * earlier.
 */
#include "Lib/StackRows.hpp"

#include <algorithm>
#include <new>

namespace Lib {

StackRows::~StackRows() {
  // Spare stacks past _rowCount are constructed too.
  for (size_t i = 0; i < _capacity; i++) {
    _rows[i].~Stack<int>();
  }
  if (_rows) {
    PoolAllocator::releaseSized(_rows, _capacity * sizeof(Stack<int>));
  }
}

size_t StackRows::addRow() {
  if (_rowCount == _capacity) {
    // Doubling 0 gives 0, so the second term makes the first capacity 1; then come 2, 4, 8.
    size_t newCapacity = std::max(2 * _capacity, _rowCount + 1);
    Stack<int>* newRows =
        static_cast<Stack<int>*>(PoolAllocator::allocateSized(newCapacity * sizeof(Stack<int>)));
    // Copying a stack sizes the copy to its elements (8 when empty).
    for (size_t i = 0; i < _capacity; i++) {
      new (newRows + i) Stack<int>(_rows[i]);
      _rows[i].~Stack<int>();
    }
    for (size_t i = _capacity; i < newCapacity; i++) {
      new (newRows + i) Stack<int>(8);
    }
    if (_rows) {
      PoolAllocator::releaseSized(_rows, _capacity * sizeof(Stack<int>));
    }
    _rows = newRows;
    _capacity = newCapacity;
  }
  return _rowCount++;
}

void StackRows::push(size_t row, int value) {
  _rows[row].push(value);
  _pairs.insert(pairOf(row, value));
}

} // namespace Lib
