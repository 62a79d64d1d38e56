#ifndef LIB_COMBINATION2_ITERATOR_HPP
#define LIB_COMBINATION2_ITERATOR_HPP

#include <utility>

namespace Lib {

// The index pairs (i, j) with 0 <= i < bound1 and i < j < bound2, i
// ascending and, for each i, j ascending: (0, 1), (0, 2), ..., (0, bound2 - 1),
// (1, 2), ... Empty when bound1 is 0. bound1 <= bound2 is expected.
//
// Invariant: (_first, _second) is the next pair to hand out when _first <
// _bound1 and _second < _bound2; no pair is left otherwise.
template <typename T>
class Combination2Iterator {
public:
  Combination2Iterator(T bound1, T bound2) : _first(0), _second(1), _bound1(bound1), _bound2(bound2) {
    skipExhaustedRows();
  }

  bool hasNext() const { return _first < _bound1 && _second < _bound2; }

  std::pair<T, T> next() {
    std::pair<T, T> result(_first, _second);
    _second++;
    skipExhaustedRows();
    return result;
  }

private:
  // Moves to the next row while the current one has no pair left.
  void skipExhaustedRows() {
    while (_second >= _bound2 && _first < _bound1) {
      _first++;
      _second = _first + 1;
    }
  }

  T _first;
  T _second;
  T _bound1;
  T _bound2;
};

} // namespace Lib

#endif
