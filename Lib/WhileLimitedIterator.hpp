#ifndef LIB_WHILE_LIMITED_ITERATOR_HPP
#define LIB_WHILE_LIMITED_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The longest prefix of the inner sequence whose elements all satisfy the
// predicate. The first element that fails is consumed and ends the
// sequence for good: later calls do not look past it. _element holds the
// next element exactly while _ready is set. Elements must be
// default-constructible.
template <class Inner, class Predicate>
class WhileLimitedIterator {
public:
  using Element = ElementOf<Inner>;

  WhileLimitedIterator(Inner inner, Predicate predicate)
      : _inner(std::move(inner)), _predicate(std::move(predicate)), _ready(false), _ended(false), _element() {}

  bool hasNext() {
    if (_ready) {
      return true;
    }
    if (_ended || !_inner.hasNext()) {
      return false;
    }
    _element = _inner.next();
    if (!_predicate(_element)) {
      _ended = true;
      return false;
    }
    _ready = true;
    return true;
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
  bool _ended;
  Element _element;
};

} // namespace Lib

#endif
