#ifndef LIB_POINTER_ITERATOR_HPP
#define LIB_POINTER_ITERATOR_HPP

namespace Lib {

// The elements of the array range [first, afterLast), first to last.
template <typename T>
class PointerIterator {
public:
  PointerIterator(const T* first, const T* afterLast) : _current(first), _end(afterLast) {}

  bool hasNext() const { return _current != _end; }
  T next() { return *_current++; }

private:
  const T* _current;
  const T* _end;
};

} // namespace Lib

#endif
