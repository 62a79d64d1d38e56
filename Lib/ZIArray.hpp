#ifndef LIB_ZIARRAY_HPP
#define LIB_ZIARRAY_HPP

#include <cstddef>

#include "Lib/Array.hpp"

namespace Lib {

// An Array whose cells start as zero (null): the initial cells and every
// cell that growth adds.
template <typename T>
class ZIArray : public Array<T> {
public:
  explicit ZIArray(size_t initialCapacity = 0) : Array<T>(initialCapacity) {
    fillInterval(0, initialCapacity);
  }

protected:
  void fillInterval(size_t from, size_t to) override {
    for (size_t i = from; i < to; i++) {
      this->_array[i] = T();
    }
  }
};

} // namespace Lib

#endif
