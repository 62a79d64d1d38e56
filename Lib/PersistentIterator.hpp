#ifndef LIB_PERSISTENT_ITERATOR_HPP
#define LIB_PERSISTENT_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorCore.hpp"
#include "Lib/IteratorElement.hpp"
#include "Lib/List.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Lib {

// A snapshot of a sequence: the constructor runs the inner iterator to its
// end and keeps every element, in order, in a list of its own, so changes
// of the source afterwards do not show. Each next frees the cell it reads;
// the cells left when the core goes are freed with it.
template <typename T>
class PersistentIterator : public IteratorCore<T> {
public:
  template <class Inner>
  explicit PersistentIterator(Inner&& inner) : _elements(nullptr) {
    List<T>* last = nullptr;
    try {
      while (inner.hasNext()) {
        List<T>* cell = List<T>::cons(inner.next(), nullptr);
        if (last) {
          last->setTail(cell);
        } else {
          _elements = cell;
        }
        last = cell;
      }
    } catch (...) {
      List<T>::destroy(_elements);
      throw;
    }
  }

  ~PersistentIterator() override { List<T>::destroy(_elements); }

  bool hasNext() override { return _elements != nullptr; }
  T next() override { return List<T>::pop(_elements); }

private:
  List<T>* _elements;
};

template <class Inner>
VirtualIterator<ElementOf<Inner>> getPersistentIterator(Inner&& inner) {
  return VirtualIterator<ElementOf<Inner>>(new PersistentIterator<ElementOf<Inner>>(inner));
}

} // namespace Lib

#endif
