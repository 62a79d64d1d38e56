#ifndef LIB_EMPTY_ITERATOR_HPP
#define LIB_EMPTY_ITERATOR_HPP

#include <cstddef>

#include "Lib/Exception.hpp"
#include "Lib/IteratorCore.hpp"

namespace Lib {

// The sequence with no elements. VirtualIterator::getEmpty hands out one
// shared instance per element type.
template <typename T>
class EmptyIterator : public IteratorCore<T> {
public:
  bool hasNext() override { return false; }
  T next() override { throw InvalidOperationException("next() called on EmptyIterator object"); }
  bool knowsSize() const override { return true; }
  size_t size() const override { return 0; }
};

} // namespace Lib

#endif
