#ifndef LIB_TIME_COUNTED_ITERATOR_HPP
#define LIB_TIME_COUNTED_ITERATOR_HPP

#include <utility>

#include "Lib/IteratorCore.hpp"
#include "Lib/TimeCounters.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Clause;
}

namespace Lib {

// A clause iterator whose work is charged to a time-counter unit: each
// hasNext and next of the inner iterator runs inside a scoped counter of the
// unit (which counts only while time statistics are on, and stops also when
// an exception passes). The time the caller spends between two calls is not
// charged. The size is never known.
class TimeCountedIterator : public IteratorCore<Kernel::Clause*> {
public:
  TimeCountedIterator(VirtualIterator<Kernel::Clause*> inner, TimeCounters::Unit unit)
      : _inner(std::move(inner)), _unit(unit) {}

  bool hasNext() override {
    TimeCounters counter(_unit);
    return _inner.hasNext();
  }

  Kernel::Clause* next() override {
    TimeCounters counter(_unit);
    return _inner.next();
  }

private:
  VirtualIterator<Kernel::Clause*> _inner;
  TimeCounters::Unit _unit;
};

} // namespace Lib

#endif
