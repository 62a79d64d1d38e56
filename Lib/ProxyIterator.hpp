#ifndef LIB_PROXY_ITERATOR_HPP
#define LIB_PROXY_ITERATOR_HPP

#include <cstddef>
#include <type_traits>
#include <utility>

#include "Lib/IteratorCore.hpp"
#include "Lib/IteratorElement.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Lib {

// True for iterators that answer knowsSize() and size() themselves.
template <class It, class = void>
struct ReportsSize : std::false_type {};
template <class It>
struct ReportsSize<It, std::void_t<decltype(std::declval<const It&>().knowsSize()),
                                   decltype(std::declval<const It&>().size())>> : std::true_type {};

// A core around a plain iterator held by value, so that a composed
// sequence costs one virtual call per element. The size queries go to the
// inner iterator when it has them; otherwise the core does not know its
// size.
template <typename T, class Inner>
class ProxyIterator : public IteratorCore<T> {
public:
  explicit ProxyIterator(Inner inner) : _inner(std::move(inner)) {}

  bool hasNext() override { return _inner.hasNext(); }
  T next() override { return _inner.next(); }

  bool knowsSize() const override {
    if constexpr (ReportsSize<Inner>::value) {
      return _inner.knowsSize();
    } else {
      return false;
    }
  }

  size_t size() const override {
    if constexpr (ReportsSize<Inner>::value) {
      return _inner.size();
    } else {
      return IteratorCore<T>::size();
    }
  }

private:
  Inner _inner;
};

// Wraps an iterator value into a new ProxyIterator core and returns a
// handle to it. The element type is the inner iterator's unless given.
template <typename T = void, class Inner>
auto makeVirtual(Inner inner) {
  using Element = std::conditional_t<std::is_void<T>::value, ElementOf<Inner>, T>;
  return VirtualIterator<Element>(new ProxyIterator<Element, Inner>(std::move(inner)));
}

} // namespace Lib

#endif
