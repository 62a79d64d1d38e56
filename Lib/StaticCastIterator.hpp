#ifndef LIB_STATIC_CAST_ITERATOR_HPP
#define LIB_STATIC_CAST_ITERATOR_HPP

#include <utility>

namespace Lib {

// The inner iterator's elements converted to Target with static_cast (for
// instance clause pointers handed out as unit pointers).
template <typename Target, class Inner>
class StaticCastIterator {
public:
  explicit StaticCastIterator(Inner inner) : _inner(std::move(inner)) {}

  bool hasNext() { return _inner.hasNext(); }
  Target next() { return static_cast<Target>(_inner.next()); }

private:
  Inner _inner;
};

template <typename Target, class Inner>
StaticCastIterator<Target, Inner> getStaticCastIterator(Inner inner) {
  return StaticCastIterator<Target, Inner>(std::move(inner));
}

} // namespace Lib

#endif
