#ifndef LIB_ARRAY_HPP
#define LIB_ARRAY_HPP

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// An array over pool storage that grows when a cell beyond its capacity is
// indexed: to max(2 * capacity, index + 1) cells, keeping the old cells.
// The cells are plain storage: growth hands the cells it adds to
// fillInterval, which leaves them as they are here and lets subclasses
// initialise them (ZIArray zeroes them). Elements are therefore copied
// bytewise and must be trivially copyable.
// Invariants: _array holds _capacity cells and is null exactly when
// _capacity is 0.
template <typename T>
class Array {
  static_assert(std::is_trivially_copyable<T>::value, "Array cells are copied bytewise");

public:
  USE_POOL_ALLOCATOR(Array)

  explicit Array(size_t initialCapacity = 0)
      : _capacity(initialCapacity), _array(allocate(initialCapacity)) {}
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

protected:
  // Initialises the cells [from, to) that growth has just added.
  virtual void fillInterval(size_t /*from*/, size_t /*to*/) {}

public:
  virtual ~Array() { release(_array, _capacity); }

  T& operator[](size_t i) {
    if (i >= _capacity) {
      expandToFit(i);
    }
    return _array[i];
  }

  size_t capacity() const { return _capacity; }

  // Grows the array so that index i is a cell.
  void expandToFit(size_t i) {
    size_t oldCapacity = _capacity;
    size_t newCapacity = 2 * oldCapacity > i + 1 ? 2 * oldCapacity : i + 1;
    T* fresh = allocate(newCapacity);
    if (oldCapacity) {
      std::memcpy(static_cast<void*>(fresh), _array, oldCapacity * sizeof(T));
    }
    release(_array, oldCapacity);
    _array = fresh;
    _capacity = newCapacity;
    fillInterval(oldCapacity, newCapacity);
  }

protected:
  size_t _capacity;
  T* _array;

private:
  static T* allocate(size_t n) {
    return n ? static_cast<T*>(PoolAllocator::allocateSized(n * sizeof(T))) : nullptr;
  }

  static void release(T* array, size_t n) {
    if (array) {
      PoolAllocator::releaseSized(array, n * sizeof(T));
    }
  }
};

} // namespace Lib

#endif
