#ifndef KERNEL_POLISH_SUBTERM_ITERATOR_HPP
#define KERNEL_POLISH_SUBTERM_ITERATOR_HPP

#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// Every proper subterm of a term in post-order: each subterm after its
// arguments, siblings left to right.
//
// The stack holds the path of positions from the first level down to the
// next subterm to return, which is on top and is a variable, a constant or
// a term whose arguments were all returned. Once next has taken it
// (_used), the following hasNext replaces it by its next sibling and
// descends from there along first arguments.
class PolishSubtermIterator final : public Lib::IteratorCore<TermList> {
public:
  explicit PolishSubtermIterator(const Term* t) : _stack(8), _used(false) { descend(t->args()); }

  bool hasNext() override {
    if (_used) {
      descend(_stack.pop()->next());
      _used = false;
    }
    return _stack.isNonEmpty();
  }

  TermList next() override {
    _used = true;
    return *_stack.top();
  }

private:
  // Pushes `position` and the first-argument positions below it down to a
  // variable or a constant; nothing for an end word.
  void descend(const TermList* position) {
    while (position->isNonEmpty()) {
      _stack.push(position);
      if (position->isVar()) {
        return;
      }
      position = position->term()->args();
    }
  }

  Lib::Stack<const TermList*> _stack;
  bool _used;
};

} // namespace Kernel

#endif
