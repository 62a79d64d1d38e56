#ifndef LIB_ITERATOR_CORE_HPP
#define LIB_ITERATOR_CORE_HPP

#include <cstddef>

#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Lib {

template <typename T>
class VirtualIterator;

// The polymorphic body behind a VirtualIterator. Only VirtualIterator
// handles change the reference count: it starts at 0, each handle holds one
// reference, and the handle that drops it from 1 to 0 deletes the core.
// Cores are deleted through the virtual destructor, so the pool cannot be
// told the dynamic size: they use unsized pool blocks.
template <typename T>
class IteratorCore {
public:
  USE_POOL_ALLOCATOR_UNSIZED(IteratorCore)

  IteratorCore() : _refCount(0) {}
  IteratorCore(const IteratorCore&) = delete;
  IteratorCore& operator=(const IteratorCore&) = delete;
  virtual ~IteratorCore() {}

  virtual bool hasNext() = 0;
  virtual T next() = 0;

  virtual bool knowsSize() const { return false; }
  virtual size_t size() const {
    throw InvalidOperationException("This iterator cannot retrieve its size.");
  }

  int refCount() const { return _refCount; }

private:
  friend class VirtualIterator<T>;
  int _refCount;
};

} // namespace Lib

#endif
