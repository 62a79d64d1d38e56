#ifndef LIB_POOL_ARRAY_HPP
#define LIB_POOL_ARRAY_HPP

#include <cstddef>
#include <new>

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// Arrays of value-initialised objects in pool storage, the cell and element
// arrays of the containers. Release gives back exactly the size taken.
class PoolArray {
public:
  template <typename T>
  static T* create(size_t count) {
    T* cells = static_cast<T*>(PoolAllocator::allocateSized(count * sizeof(T)));
    for (size_t i = 0; i < count; i++) {
      new (cells + i) T();
    }
    return cells;
  }

  // Destroys and releases `count` objects; null is allowed.
  template <typename T>
  static void destroy(T* cells, size_t count) {
    if (!cells) {
      return;
    }
    for (size_t i = 0; i < count; i++) {
      cells[i].~T();
    }
    PoolAllocator::releaseSized(cells, count * sizeof(T));
  }
};

} // namespace Lib

#endif
