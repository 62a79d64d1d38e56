#ifndef LIB_SET_HPP
#define LIB_SET_HPP

#include <cstddef>
#include <new>

#include "Lib/Hash.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"

namespace Lib {

// A set over an open-addressing table with linear probing; no removal.
//
// A cell stores the element's hash (0 marks an empty cell, so a hash of 0
// is stored as 1) and the element. An element's search starts at
// hash mod capacity and moves one cell forward, wrapping at the end.
//
// Invariants: _size counts the non-empty cells and stays below _threshold
// before each insertion's growth check, so a probe always meets an empty
// cell; an element occupies at most one cell. A new set has no cells;
// growth goes to 31 cells (threshold 24), then doubles the capacity with
// threshold capacity * 0.8 rounded down.
template <typename T, class H = Hash>
class Set {
  struct Cell {
    Cell() : hash(0), element() {}
    unsigned hash;
    T element;
  };

public:
  Set() : _capacity(0), _size(0), _cells(nullptr), _end(nullptr), _threshold(0) {}
  Set(const Set&) = delete;
  Set& operator=(const Set&) = delete;
  ~Set() { releaseCells(_cells, _capacity); }

  void insert(const T& x) {
    if (_size >= _threshold) {
      expand();
    }
    store(hashOf(x), x);
  }

  bool contains(const T& x) const { return find(x) != nullptr; }

  // The stored element equal to x, or null; valid until the next insertion.
  const T* find(const T& x) const {
    if (_capacity == 0) {
      return nullptr;
    }
    unsigned h = hashOf(x);
    const Cell* cell = _cells + h % _capacity;
    for (;;) {
      if (cell->hash == 0) {
        return nullptr;
      }
      if (cell->hash == h && cell->element == x) {
        return &cell->element;
      }
      if (++cell == _end) {
        cell = _cells;
      }
    }
  }

  size_t size() const { return _size; }
  bool isEmpty() const { return _size == 0; }
  size_t capacity() const { return _capacity; }

  // The elements in cell order.
  class Iterator {
  public:
    explicit Iterator(const Set& set) : _next(set._cells), _end(set._end) {}

    bool hasNext() {
      while (_next != _end && _next->hash == 0) {
        ++_next;
      }
      return _next != _end;
    }

    T next() {
      hasNext();
      return (_next++)->element;
    }

  private:
    const Cell* _next;
    const Cell* _end;
  };

private:
  static unsigned hashOf(const T& x) {
    unsigned h = H::hash(x);
    return h ? h : 1;
  }

  void store(unsigned h, const T& x) {
    Cell* cell = _cells + h % _capacity;
    for (;;) {
      if (cell->hash == 0) {
        cell->hash = h;
        cell->element = x;
        _size++;
        return;
      }
      if (cell->hash == h && cell->element == x) {
        return;
      }
      if (++cell == _end) {
        cell = _cells;
      }
    }
  }

  void expand() {
    size_t newCapacity = _capacity ? 2 * _capacity : 31;
    size_t newThreshold = _capacity ? newCapacity * 4 / 5 : 24;
    Cell* newCells = allocateCells(newCapacity);

    Cell* oldCells = _cells;
    size_t oldCapacity = _capacity;
    _cells = newCells;
    _capacity = newCapacity;
    _end = newCells + newCapacity;
    _threshold = newThreshold;
    _size = 0;
    for (size_t i = 0; i < oldCapacity; i++) {
      if (oldCells[i].hash != 0) {
        store(oldCells[i].hash, oldCells[i].element);
      }
    }
    releaseCells(oldCells, oldCapacity);
  }

  static Cell* allocateCells(size_t capacity) { return PoolArray::create<Cell>(capacity); }
  static void releaseCells(Cell* cells, size_t capacity) { PoolArray::destroy(cells, capacity); }

  size_t _capacity;
  size_t _size;
  Cell* _cells;
  Cell* _end;
  size_t _threshold;
};

} // namespace Lib

#endif
