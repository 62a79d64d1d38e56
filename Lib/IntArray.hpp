#ifndef LIB_INT_ARRAY_HPP
#define LIB_INT_ARRAY_HPP

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// A growable array of ints over pool storage; cells that growth adds are 0.
// Invariants: _cells is null exactly when _capacity is 0, and otherwise
// points to _capacity ints. Indexing does not grow the array: call
// expandToFit first.
class IntArray {
public:
  USE_POOL_ALLOCATOR(IntArray)

  IntArray() : _capacity(0), _cells(nullptr) {}
  IntArray(const IntArray&) = delete;
  IntArray& operator=(const IntArray&) = delete;
  ~IntArray() { free(); }

  // Makes index a valid cell, growing to max(2 * capacity, index + 1).
  void expandToFit(int index);

  int& operator[](int index) { return _cells[index]; }
  int operator[](int index) const { return _cells[index]; }

  int capacity() const { return _capacity; }

  // Releases the cells; the array is empty afterwards and may grow again.
  void free();

private:
  int _capacity;
  int* _cells;
};

} // namespace Lib

#endif
