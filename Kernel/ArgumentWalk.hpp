#ifndef KERNEL_ARGUMENT_WALK_HPP
#define KERNEL_ARGUMENT_WALK_HPP

#include <cstddef>

#include "Kernel/TermList.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// A pre-order, left-to-right walk over argument positions on an explicit
// stack, so that deep terms need no recursion.
//
// The stack holds the positions still to visit; when a position is handed
// out its next sibling is pushed, and a position whose word is the end word
// (a record's info word) closes its list. The arguments of a term found at
// a position are visited only when the caller enters them, before that
// position's remaining siblings.
class ArgumentWalk {
public:
  explicit ArgumentWalk(size_t capacity) : _pending(capacity) {}

  // Visits the argument list that starts at `start` (such as t->args()).
  void enter(const TermList* start) { _pending.push(start); }

  // The next position, or null when the walk is over.
  const TermList* next() {
    while (_pending.isNonEmpty()) {
      const TermList* position = _pending.pop();
      if (position->isNonEmpty()) {
        _pending.push(position->next());
        return position;
      }
    }
    return nullptr;
  }

  // Ends the walk early.
  void reset() { _pending.reset(); }

private:
  Lib::Stack<const TermList*> _pending;
};

} // namespace Kernel

#endif
