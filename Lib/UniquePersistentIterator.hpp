#ifndef LIB_UNIQUE_PERSISTENT_ITERATOR_HPP
#define LIB_UNIQUE_PERSISTENT_ITERATOR_HPP

#include <cstddef>
#include <new>

#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/IteratorElement.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Lib {

// A snapshot of the distinct elements of a sequence. The constructor runs
// the inner iterator to its end and pushes each element not met before at
// the front of its list, so the elements come out in the reverse of the
// order in which they were first met. Each next frees the cell it reads.
// size() is the number of distinct elements of the snapshot.
//
// Repeats are filtered with a scratch map taken from a process-wide pool of
// spare maps and given back empty, so nested snapshots (an inner iterator
// that itself builds one) each get a map of their own.
template <typename T, class Hash1 = Hash, class Hash2 = Hash>
class UniquePersistentIterator : public IteratorCore<T> {
  using SeenMap = DHMap<T, bool, Hash1, Hash2>;

public:
  template <class Inner>
  explicit UniquePersistentIterator(Inner&& inner) : _elements(nullptr), _count(0) {
    ScratchMap seen;
    try {
      while (inner.hasNext()) {
        T element = inner.next();
        if (seen.map->insert(element, true)) {
          List<T>::push(element, _elements);
          _count++;
        }
      }
    } catch (...) {
      List<T>::destroy(_elements);
      throw;
    }
  }

  ~UniquePersistentIterator() override { List<T>::destroy(_elements); }

  bool hasNext() override { return _elements != nullptr; }
  T next() override { return List<T>::pop(_elements); }
  bool knowsSize() const override { return true; }
  size_t size() const override { return _count; }

private:
  // The spare maps, all empty; freed at process exit.
  class SparePool {
  public:
    SparePool() : _maps(8) {}
    SparePool(const SparePool&) = delete;
    SparePool& operator=(const SparePool&) = delete;
    ~SparePool() {
      while (_maps.isNonEmpty()) {
        SeenMap* map = _maps.pop();
        map->~SeenMap();
        PoolAllocator::releaseSized(map, sizeof(SeenMap));
      }
    }

    SeenMap* take() {
      if (_maps.isNonEmpty()) {
        return _maps.pop();
      }
      return new (PoolAllocator::allocateSized(sizeof(SeenMap))) SeenMap();
    }

    void giveBack(SeenMap* map) {
      map->reset();
      _maps.push(map);
    }

  private:
    Stack<SeenMap*> _maps;
  };

  static SparePool& sparePool() {
    static SparePool pool;
    return pool;
  }

  // Holds one map of the pool for the duration of a constructor.
  struct ScratchMap {
    ScratchMap() : map(sparePool().take()) {}
    ScratchMap(const ScratchMap&) = delete;
    ScratchMap& operator=(const ScratchMap&) = delete;
    ~ScratchMap() { sparePool().giveBack(map); }
    SeenMap* map;
  };

  List<T>* _elements;
  size_t _count;
};

// The distinct elements of the inner iterator as a handle; when there are
// none, the shared empty iterator of the element type.
template <class Inner>
VirtualIterator<ElementOf<Inner>> getUniquePersistentIterator(Inner&& inner) {
  using Element = ElementOf<Inner>;
  IteratorCore<Element>* core = new UniquePersistentIterator<Element>(inner);
  if (core->size() == 0) {
    delete core;
    return VirtualIterator<Element>::getEmpty();
  }
  return VirtualIterator<Element>(core);
}

} // namespace Lib

#endif
