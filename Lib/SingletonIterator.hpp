/*
 * Yields one stored element: next() sets the flag that hasNext() reads and returns a copy, again
 * on any later call.
 */
#ifndef LIB_SINGLETON_ITERATOR_HPP
#define LIB_SINGLETON_ITERATOR_HPP

#include <utility>

namespace Lib {

// The sequence of one element.
template <typename T>
class SingletonIterator {
public:
  explicit SingletonIterator(T element) : _used(false), _element(std::move(element)) {}

  bool hasNext() const { return !_used; }
  T next() {
    _used = true;
    return _element;
  }

private:
  bool _used;
  T _element;
};

} // namespace Lib

#endif
