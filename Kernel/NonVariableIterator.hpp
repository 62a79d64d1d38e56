#ifndef KERNEL_NON_VARIABLE_ITERATOR_HPP
#define KERNEL_NON_VARIABLE_ITERATOR_HPP

#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// Every non-variable proper subterm of a term or literal, pre-order, left
// to right; right() leaves out the subterms of the one returned last.
//
// The stack holds only positions of non-variable words, so variables are
// never visited. Its top is the next subterm to return, or, once next has
// taken it (_used), the one just returned, whose sibling and arguments are
// pushed by the following hasNext.
class NonVariableIterator final : public Lib::IteratorCore<TermList> {
public:
  explicit NonVariableIterator(const Term* t) : _stack(8), _used(false) { pushNext(t->args()); }

  bool hasNext() override {
    if (_used) {
      const TermList* position = _stack.pop();
      pushNext(position->next());
      pushNext(position->term()->args());
      _used = false;
    }
    return _stack.isNonEmpty();
  }

  TermList next() override {
    _used = true;
    return *_stack.top();
  }

  // Goes on after the subterm returned last without entering it; only
  // right after next.
  void right() {
    const TermList* position = _stack.pop();
    pushNext(position->next());
    _used = false;
  }

private:
  // Pushes the first non-variable position at or after `position` in its
  // argument list, if there is one before the end word.
  void pushNext(const TermList* position) {
    while (position->isVar()) {
      position = position->next();
    }
    if (position->isTerm()) {
      _stack.push(position);
    }
  }

  Lib::Stack<const TermList*> _stack;
  bool _used;
};

} // namespace Kernel

#endif
