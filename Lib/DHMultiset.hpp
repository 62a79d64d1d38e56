#ifndef LIB_DHMULTISET_HPP
#define LIB_DHMULTISET_HPP

#include <new>
#include <utility>

#include "Lib/DHTables.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Hash.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"

namespace Lib {

class DHMultisetTestAccess;

// A multiset over an open-addressing table with double hashing, probing as
// DHMap does (first position Hash1 mod capacity, step Hash2 mod capacity
// or 1) over the same prime capacities.
//
// Each cell carries an info word: bit 0 collision (some element whose first
// position is this cell lies further along its probe sequence), bit 1
// deleted, bits 2-31 the element's multiplicity. A cell holds an element
// when its multiplicity is non-zero; info 0 marks a cell never used.
//
// Invariants: _size counts the cells holding an element, _duplicates the
// sum of their multiplicities minus one each; _size + _deleted stays below
// _capacity, so every probe sequence meets a never-used cell; an element
// is held by at most one cell; the first cell of an element's probe
// sequence has the collision bit whenever the element sits further along.
template <typename T, class Hash1 = Hash, class Hash2 = Hash>
class DHMultiset : public DHTables {
  friend class DHMultisetTestAccess;

  static constexpr unsigned COLLISION = 1;
  static constexpr unsigned DELETED = 2;

  struct Cell {
    Cell() : info(0), element() {}
    unsigned info;
    T element;
  };

public:
  DHMultiset()
      : _size(0),
        _duplicates(0),
        _deleted(0),
        _capacityIndex(0),
        _capacity(0),
        _threshold(0),
        _cells(nullptr),
        _afterLast(nullptr) {
    expand();
  }

  DHMultiset(const DHMultiset&) = delete;
  DHMultiset& operator=(const DHMultiset&) = delete;

  ~DHMultiset() { releaseCells(_cells, _capacity); }

  // Adds `count` (at least 1) occurrences of x; returns x's new
  // multiplicity.
  unsigned insert(const T& x, unsigned count = 1) {
    if (_size + _deleted >= _threshold) {
      expand();
    }
    return add(x, count);
  }

  // How often x was inserted; 0 when absent.
  unsigned multiplicity(const T& x) const {
    unsigned position = Hash1::hash(x) % _capacity;
    const Cell* cell = _cells + position;
    if (cell->info == 0) {
      return 0;
    }
    if (holds(cell, x)) {
      return multiplicityOf(cell);
    }
    if (!(cell->info & COLLISION)) {
      return 0;
    }
    unsigned s = step(x);
    for (;;) {
      position = (position + s) % _capacity;
      cell = _cells + position;
      if (cell->info == 0) {
        return 0;
      }
      if (holds(cell, x)) {
        return multiplicityOf(cell);
      }
    }
  }

  // The number of distinct elements.
  unsigned size() const { return _size; }
  bool isEmpty() const { return _size == 0; }
  unsigned capacity() const { return _capacity; }

  // The distinct elements in cell order.
  class Iterator {
  public:
    explicit Iterator(const DHMultiset& set) : _next(set._cells), _end(set._afterLast) {}

    bool hasNext() {
      while (_next != _end && !(multiplicityOf(_next) != 0 && !(_next->info & DELETED))) {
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
  static unsigned multiplicityOf(const Cell* cell) { return cell->info >> 2; }

  static bool holds(const Cell* cell, const T& x) {
    return multiplicityOf(cell) != 0 && !(cell->info & DELETED) && cell->element == x;
  }

  unsigned step(const T& x) const {
    unsigned s = Hash2::hash(x) % _capacity;
    return s ? s : 1;
  }

  unsigned add(const T& x, unsigned count) {
    unsigned position = Hash1::hash(x) % _capacity;
    Cell* cell = _cells + position;
    if ((cell->info & ~DELETED) != 0 && !holds(cell, x)) {
      bool collidedBefore = cell->info & COLLISION;
      cell->info |= COLLISION;
      unsigned s = step(x);
      if (collidedBefore) {
        // x may sit further along: look for it, remembering the first cell
        // that could take it.
        Cell* freeCell = multiplicityOf(cell) == 0 ? cell : nullptr;
        for (;;) {
          position = (position + s) % _capacity;
          cell = _cells + position;
          if (holds(cell, x)) {
            break;
          }
          if (cell->info == 0) {
            if (freeCell) {
              cell = freeCell;
            }
            break;
          }
          if (!freeCell && multiplicityOf(cell) == 0) {
            freeCell = cell;
          }
        }
      } else {
        // Nothing starting here went further, so x is absent.
        do {
          position = (position + s) % _capacity;
          cell = _cells + position;
        } while (multiplicityOf(cell) != 0);
      }
    }
    if (holds(cell, x)) {
      cell->info += count << 2;
      _duplicates += count;
      return multiplicityOf(cell);
    }
    if (cell->info & DELETED) {
      _deleted--;
    }
    cell->info = (cell->info & COLLISION) | (count << 2);
    cell->element = x;
    _duplicates += count - 1;
    _size++;
    return count;
  }

  // Moves the elements into a table of the next capacity. Leaves the
  // multiset unchanged when the largest capacity is already reached.
  void expand() {
    if (_capacityIndex >= MAX_CAPACITY_INDEX) {
      throw Exception("Lib::DHMultiset::expand: MaxCapacityIndex reached.");
    }
    unsigned newCapacity = CAPACITIES[_capacityIndex + 1];
    Cell* newCells = allocateCells(newCapacity);

    Cell* oldCells = _cells;
    Cell* oldAfterLast = _afterLast;
    unsigned oldCapacity = _capacity;

    _capacityIndex++;
    _capacity = newCapacity;
    _threshold = THRESHOLDS[_capacityIndex];
    _cells = newCells;
    _afterLast = newCells + newCapacity;
    _size = 0;
    _duplicates = 0;
    _deleted = 0;

    for (Cell* c = oldCells; c != oldAfterLast; ++c) {
      if (multiplicityOf(c) != 0) {
        add(c->element, multiplicityOf(c));
      }
    }
    releaseCells(oldCells, oldCapacity);
  }

  static Cell* allocateCells(unsigned capacity) { return PoolArray::create<Cell>(capacity); }
  static void releaseCells(Cell* cells, unsigned capacity) { PoolArray::destroy(cells, capacity); }

  unsigned _size;
  unsigned _duplicates;
  unsigned _deleted;
  unsigned _capacityIndex;
  unsigned _capacity;
  unsigned _threshold;
  Cell* _cells;
  Cell* _afterLast;
};

} // namespace Lib

#endif
