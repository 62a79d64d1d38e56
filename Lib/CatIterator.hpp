#ifndef LIB_CAT_ITERATOR_HPP
#define LIB_CAT_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The elements of the first iterator, then those of the second. Once the
// first one has answered hasNext false it is not asked again. next expects
// a hasNext before it: that is what moves over to the second iterator.
template <class It1, class It2>
class CatIterator {
public:
  CatIterator(It1 first, It2 second) : _firstActive(true), _first(std::move(first)), _second(std::move(second)) {}

  bool hasNext() {
    if (_firstActive) {
      if (_first.hasNext()) {
        return true;
      }
      _firstActive = false;
    }
    return _second.hasNext();
  }

  ElementOf<It1> next() {
    if (_firstActive) {
      return _first.next();
    }
    return _second.next();
  }

private:
  bool _firstActive;
  It1 _first;
  It2 _second;
};

} // namespace Lib

#endif
