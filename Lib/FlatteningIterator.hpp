#ifndef LIB_FLATTENING_ITERATOR_HPP
#define LIB_FLATTENING_ITERATOR_HPP

#include <new>
#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The elements of every iterator that the outer iterator yields, one inner
// iterator after the other. An inner iterator is taken from the outer one
// only when the previous inner one has run out; before the first hasNext
// there is none. _storage holds the current inner iterator exactly while
// _hasCurrent is set (kept by hand rather than in std::optional, whose
// payload reads trip spurious uninitialised-use warnings).
template <class Outer>
class FlatteningIterator {
public:
  using Inner = ElementOf<Outer>;
  using Element = ElementOf<Inner>;

  explicit FlatteningIterator(Outer outer) : _outer(std::move(outer)), _hasCurrent(false) {}

  FlatteningIterator(const FlatteningIterator& other) : _outer(other._outer), _hasCurrent(false) {
    if (other._hasCurrent) {
      new (_storage) Inner(other.current());
      _hasCurrent = true;
    }
  }

  FlatteningIterator(FlatteningIterator&& other) : _outer(std::move(other._outer)), _hasCurrent(false) {
    if (other._hasCurrent) {
      new (_storage) Inner(std::move(other.current()));
      _hasCurrent = true;
    }
  }

  FlatteningIterator& operator=(const FlatteningIterator&) = delete;

  ~FlatteningIterator() { dropCurrent(); }

  bool hasNext() {
    while (!_hasCurrent || !current().hasNext()) {
      if (!_outer.hasNext()) {
        return false;
      }
      Inner next = _outer.next();
      dropCurrent();
      new (_storage) Inner(std::move(next));
      _hasCurrent = true;
    }
    return true;
  }

  Element next() { return current().next(); }

private:
  Inner& current() { return *std::launder(reinterpret_cast<Inner*>(_storage)); }
  const Inner& current() const { return *std::launder(reinterpret_cast<const Inner*>(_storage)); }

  void dropCurrent() {
    if (_hasCurrent) {
      current().~Inner();
      _hasCurrent = false;
    }
  }

  Outer _outer;
  bool _hasCurrent;
  alignas(Inner) unsigned char _storage[sizeof(Inner)];
};

} // namespace Lib

#endif
