#ifndef LIB_VIRTUAL_ITERATOR_HPP
#define LIB_VIRTUAL_ITERATOR_HPP

#include <cstddef>

#include "Lib/EmptyIterator.hpp"
#include "Lib/IteratorCore.hpp"

namespace Lib {

// A reference-counted handle to an IteratorCore; copies share the core and
// so share its position. A default-made handle has no core and must not be
// asked anything. The last handle to let go of a core deletes it.
template <typename T>
class VirtualIterator {
public:
  VirtualIterator() : _core(nullptr) {}
  explicit VirtualIterator(IteratorCore<T>* core) : _core(core) { acquire(core); }
  VirtualIterator(const VirtualIterator& other) : _core(other._core) { acquire(_core); }
  VirtualIterator(VirtualIterator&& other) noexcept : _core(other._core) { other._core = nullptr; }

  // Taking the new reference before dropping the old one keeps
  // self-assignment safe.
  VirtualIterator& operator=(const VirtualIterator& other) {
    acquire(other._core);
    release(_core);
    _core = other._core;
    return *this;
  }

  VirtualIterator& operator=(VirtualIterator&& other) noexcept {
    if (this != &other) {
      release(_core);
      _core = other._core;
      other._core = nullptr;
    }
    return *this;
  }

  ~VirtualIterator() { release(_core); }

  // A handle to the one empty core of this element type. The core is made
  // on first use and keeps a reference of its own, so it is never deleted.
  static VirtualIterator getEmpty() {
    static IteratorCore<T>* const empty = acquire(new EmptyIterator<T>());
    return VirtualIterator(empty);
  }

  bool hasNext() { return _core->hasNext(); }
  T next() { return _core->next(); }
  bool knowsSize() const { return _core->knowsSize(); }
  size_t size() const { return _core->size(); }

  IteratorCore<T>* core() const { return _core; }

private:
  static IteratorCore<T>* acquire(IteratorCore<T>* core) {
    if (core) {
      core->_refCount++;
    }
    return core;
  }

  static void release(IteratorCore<T>* core) {
    if (core && --core->_refCount == 0) {
      delete core;
    }
  }

  IteratorCore<T>* _core;
};

} // namespace Lib

#endif
