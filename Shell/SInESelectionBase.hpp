#ifndef SHELL_SINE_SELECTION_BASE_HPP
#define SHELL_SINE_SELECTION_BASE_HPP

#include "Kernel/Unit.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/SInESymbolCollector.hpp"

namespace Shell {

// What the axiom selectors share: the generality of each symbol id (the
// number of units counted in which it occurs) and the symbol collector.
class SInESelectionBase {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // Resets the table to the current id bound and counts every unit of the
  // list once per distinct id.
  void computeGenerality(UnitList* units);
  unsigned generality(unsigned id) const { return _generality[id]; }

protected:
  // First in, first out; a null unit is a level marker.
  class UnitQueue {
  public:
    UnitQueue() : _units(8), _front(0) {}
    bool isEmpty() const { return _front == _units.size(); }
    void push(Kernel::Unit* u) { _units.push(u); }
    Kernel::Unit* pop() { return _units[_front++]; }

  private:
    Lib::Stack<Kernel::Unit*> _units;
    size_t _front;
  };

  // a * b rounded to single precision: on i386 the product would otherwise
  // keep the extra bits of an x87 register.
  static float singleProduct(float a, float b) {
    volatile float product = a * b;
    return product;
  }

  // In AXIOMS mode the axioms are candidates for selection, in INCLUDED
  // mode the units read through an include; the others start it.
  static bool isCandidate(Kernel::Unit* u, bool includedMode) {
    return includedMode ? u->included() : u->inputType() == Kernel::Unit::AXIOM;
  }

  // Appends a level marker, then hands every unit taken from the queue to
  // follow (which may queue more) until the queue is empty or the depth
  // limit (0: none) is reached; each marker taken ends a level. Returns the
  // number of levels.
  template <class Follow>
  static unsigned followLevels(UnitQueue& queue, unsigned depth, Follow follow) {
    queue.push(nullptr);
    unsigned level = 0;
    while (!queue.isEmpty()) {
      Kernel::Unit* u = queue.pop();
      if (u) {
        follow(u);
        continue;
      }
      level++;
      if (level == depth) {
        break;
      }
      if (!queue.isEmpty()) {
        queue.push(nullptr);
      }
    }
    return level;
  }

  // Adds 1 to the generality of each distinct id of u.
  void countUnit(Kernel::Unit* u);

  Lib::DArray<unsigned> _generality;
  SInESymbolCollector _collector;
};

} // namespace Shell

#endif
