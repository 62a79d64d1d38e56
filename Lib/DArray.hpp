#ifndef LIB_DARRAY_HPP
#define LIB_DARRAY_HPP

#include <cstddef>
#include <new>
#include <utility>

#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"

namespace Lib {

// An array of a given size over pool storage, used mostly as scratch space
// that is refilled for every use.
// Invariants: _size <= _capacity; _array holds _capacity constructed cells
// and is null exactly when _capacity is 0.
// ensure(n) beyond the capacity replaces the array by exactly n fresh
// value-initialised cells and drops the old contents without copying them;
// within the capacity it keeps the array and only changes the size.
// expand(n) beyond the capacity instead moves every cell into a new array of
// max(n, 2 * capacity) cells, the added ones value-initialised; it is for
// arrays that grow while keeping their contents.
template <typename T>
class DArray {
public:
  USE_POOL_ALLOCATOR(DArray)

  explicit DArray(size_t size = 0) : _size(size), _capacity(size), _array(create(size)) {}
  DArray(const DArray&) = delete;
  DArray& operator=(const DArray&) = delete;
  ~DArray() { release(_array, _capacity); }

  void ensure(size_t n) {
    if (n > _capacity) {
      T* fresh = create(n);
      release(_array, _capacity);
      _array = fresh;
      _capacity = n;
    }
    _size = n;
  }

  void expand(size_t n) {
    if (n > _capacity) {
      size_t newCapacity = n > 2 * _capacity ? n : 2 * _capacity;
      T* fresh = create(newCapacity);
      for (size_t i = 0; i < _capacity; i++) {
        fresh[i] = std::move(_array[i]);
      }
      release(_array, _capacity);
      _array = fresh;
      _capacity = newCapacity;
    }
    _size = n;
  }

  T& operator[](size_t i) { return _array[i]; }
  const T& operator[](size_t i) const { return _array[i]; }

  size_t size() const { return _size; }

  T* begin() { return _array; }
  T* end() { return _array + _size; }
  const T* begin() const { return _array; }
  const T* end() const { return _array + _size; }

private:
  static T* create(size_t n) { return n == 0 ? nullptr : PoolArray::create<T>(n); }
  static void release(T* array, size_t n) { PoolArray::destroy(array, n); }

  size_t _size;
  size_t _capacity;
  T* _array;
};

} // namespace Lib

#endif
