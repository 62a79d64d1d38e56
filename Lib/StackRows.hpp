#ifndef LIB_STACK_ROWS_HPP
#define LIB_STACK_ROWS_HPP

#include <cstddef>
#include <utility>

#include "Lib/DHMultiset.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Lib {

// A table of rows of ints that also counts how often each (row, value)
// pair was pushed.
//
// Invariants: _rows holds _capacity constructed stacks, of which the first
// _rowCount are rows in use and the rest empty; _pairs holds every pushed
// (row, value) pair with the number of times it was pushed.
class StackRows {
public:
  USE_POOL_ALLOCATOR(StackRows)

  // A row's values, first pushed first.
  struct Row {
    const int* start;
    size_t length;
  };

  StackRows() : _rowCount(0), _capacity(0), _rows(nullptr) {}
  StackRows(const StackRows&) = delete;
  StackRows& operator=(const StackRows&) = delete;
  ~StackRows();

  // Adds an empty row; returns its index.
  size_t addRow();

  void push(size_t row, int value);

  // How often (row, value) was pushed.
  unsigned count(size_t row, int value) const { return _pairs.multiplicity(pairOf(row, value)); }

  Row row(size_t index) const {
    const Stack<int>& r = _rows[index];
    return Row{r.begin(), r.size()};
  }

  size_t rowCount() const { return _rowCount; }

private:
  static std::pair<int, int> pairOf(size_t row, int value) {
    return std::pair<int, int>(static_cast<int>(row), value);
  }

  size_t _rowCount;
  size_t _capacity;
  Stack<int>* _rows;
  DHMultiset<std::pair<int, int>> _pairs;
};

} // namespace Lib

#endif
