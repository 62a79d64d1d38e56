#ifndef LIB_CONTEXTUAL_ITERATOR_HPP
#define LIB_CONTEXTUAL_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The elements of an inner iterator, each offered only while a context
// object is entered for it. Context provides
//   bool enter(T element)   sets the element up; false skips the element
//   void leave(T element)   takes back what a successful enter did
// An element is left before the iterator looks for the next one, and when
// the iterator is destroyed while inside it.
//
// Invariant: _inside exactly when the context is entered for _current;
// _ready implies _inside and means that next() has not taken _current yet.
// The iterator may be moved only while it is not inside an element.
template <class Inner, class Context>
class ContextualIterator {
public:
  using T = ElementOf<Inner>;

  ContextualIterator(Inner inner, Context context)
      : _inner(std::move(inner)), _context(std::move(context)), _inside(false), _ready(false), _current() {}

  ContextualIterator(ContextualIterator&& other)
      : _inner(std::move(other._inner)),
        _context(std::move(other._context)),
        _inside(false),
        _ready(false),
        _current() {}
  ContextualIterator(const ContextualIterator&) = delete;
  ContextualIterator& operator=(const ContextualIterator&) = delete;

  ~ContextualIterator() { leaveCurrent(); }

  bool hasNext() {
    if (_ready) {
      return true;
    }
    leaveCurrent();
    while (_inner.hasNext()) {
      T element = _inner.next();
      if (_context.enter(element)) {
        _current = element;
        _inside = true;
        _ready = true;
        return true;
      }
    }
    return false;
  }

  T next() {
    hasNext();
    _ready = false;
    return _current;
  }

private:
  void leaveCurrent() {
    if (_inside) {
      _inside = false;
      _context.leave(_current);
    }
  }

  Inner _inner;
  Context _context;
  bool _inside;
  bool _ready;
  T _current;
};

template <class Inner, class Context>
ContextualIterator<Inner, Context> makeContextual(Inner inner, Context context) {
  return ContextualIterator<Inner, Context>(std::move(inner), std::move(context));
}

} // namespace Lib

#endif
