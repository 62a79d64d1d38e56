#ifndef LIB_ARRAYISH_OBJECT_ITERATOR_HPP
#define LIB_ARRAYISH_OBJECT_ITERATOR_HPP

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Lib {

// The elements object[0], ..., object[n - 1] of an object with indexed
// access, where n is the object's size() or a smaller count given by the
// caller (a clause's selected literals are its first ones). The object
// must outlive the iterator and keep its first n elements meanwhile.
template <class Arrayish>
class ArrayishObjectIterator {
public:
  using Element = std::decay_t<decltype(std::declval<Arrayish&>()[0])>;

  explicit ArrayishObjectIterator(Arrayish& object) : ArrayishObjectIterator(object, object.size()) {}
  ArrayishObjectIterator(Arrayish& object, size_t count) : _object(&object), _index(0), _count(count) {}

  bool hasNext() const { return _index < _count; }
  Element next() { return (*_object)[_index++]; }

private:
  Arrayish* _object;
  size_t _index;
  size_t _count;
};

} // namespace Lib

#endif
