#ifndef LIB_MAPPING_ITERATOR_HPP
#define LIB_MAPPING_ITERATOR_HPP

#include <type_traits>
#include <utility>

#include "Lib/IteratorElement.hpp"

namespace Lib {

// The functor's result for each element of the inner iterator.
template <class Inner, class Functor>
class MappingIterator {
public:
  using Element = std::decay_t<std::invoke_result_t<Functor&, ElementOf<Inner>>>;

  MappingIterator(Inner inner, Functor functor) : _inner(std::move(inner)), _functor(std::move(functor)) {}

  bool hasNext() { return _inner.hasNext(); }
  Element next() { return _functor(_inner.next()); }

private:
  Inner _inner;
  Functor _functor;
};

} // namespace Lib

#endif
