#ifndef LIB_FILTERED_ITERATOR_HPP
#define LIB_FILTERED_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The elements of the inner iterator that satisfy the predicate. hasNext
// searches ahead and keeps the element it found until next hands it out;
// _element holds a found element exactly while _ready is set. Elements
// must be default-constructible.
template <class Inner, class Predicate>
class FilteredIterator {
public:
  using Element = ElementOf<Inner>;

  FilteredIterator(Inner inner, Predicate predicate)
      : _inner(std::move(inner)), _predicate(std::move(predicate)), _ready(false), _element() {}

  bool hasNext() {
    if (_ready) {
      return true;
    }
    while (_inner.hasNext()) {
      _element = _inner.next();
      if (_predicate(_element)) {
        _ready = true;
        return true;
      }
    }
    return false;
  }

  Element next() {
    if (!_ready) {
      hasNext();
    }
    _ready = false;
    return std::move(_element);
  }

private:
  Inner _inner;
  Predicate _predicate;
  bool _ready;
  Element _element;
};

} // namespace Lib

#endif
