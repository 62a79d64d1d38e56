#ifndef KERNEL_SUBTERM_ITERATOR_HPP
#define KERNEL_SUBTERM_ITERATOR_HPP

#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// Every proper subterm of a term or literal, variables included, pre-order,
// left to right; right() leaves out the subterms of the one returned last.
//
// The stack holds only positions of non-empty words. Its top is the next
// subterm to return, or, once next has taken it (_used), the one just
// returned, whose sibling and arguments are pushed by the following
// hasNext.
//
// Literal selection and indexing make these iterators very often, so the
// stacks are recycled: a new iterator takes one from a process-wide list
// of spare stacks (or makes one when the list is empty), and the
// destructor puts it back. Spare stacks are never freed.
class SubtermIterator final : public Lib::IteratorCore<TermList> {
public:
  using PositionStack = Lib::Stack<const TermList*>;

  explicit SubtermIterator(const Term* t) : _stack(takeSpareStack()), _used(false) {
    pushIfNonEmpty(t->args());
  }
  ~SubtermIterator() override;

  bool hasNext() override {
    if (_used) {
      const TermList* position = _stack->pop();
      pushIfNonEmpty(position->next());
      if (position->isTerm()) {
        pushIfNonEmpty(position->term()->args());
      }
      _used = false;
    }
    return _stack->isNonEmpty();
  }

  TermList next() override {
    _used = true;
    return *_stack->top();
  }

  // Goes on after the subterm returned last without entering it; only
  // right after next.
  void right() {
    const TermList* position = _stack->pop();
    pushIfNonEmpty(position->next());
    _used = false;
  }

  // The number of stacks waiting on the spare list.
  static size_t spareStackCount();

private:
  // An empty stack from the spare list, or a new one of capacity 8.
  static PositionStack* takeSpareStack();

  void pushIfNonEmpty(const TermList* position) {
    if (position->isNonEmpty()) {
      _stack->push(position);
    }
  }

  PositionStack* _stack;
  bool _used;
};

} // namespace Kernel

#endif
