#ifndef KERNEL_TERM_FUN_ITERATOR_HPP
#define KERNEL_TERM_FUN_ITERATOR_HPP

#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"

namespace Kernel {

// The term's own functor, then the functor of every non-variable subterm
// occurrence (constants included), pre-order, left to right.
//
// The stack holds argument positions still to visit (an end word closes
// its list); the own functor is pending from the start, so the first
// hasNext walks nothing. _used says that the functor found by the last
// hasNext has been taken by next.
class TermFunIterator final : public Lib::IteratorCore<unsigned> {
public:
  explicit TermFunIterator(const Term* t) : _walk(64), _used(false), _functor(t->functor()) {
    _walk.enter(t->args());
  }

  bool hasNext() override {
    if (!_used) {
      return true;
    }
    while (const TermList* position = _walk.next()) {
      if (position->isVar()) {
        continue;
      }
      const Term* s = position->term();
      _walk.enter(s->args());
      _functor = s->functor();
      _used = false;
      return true;
    }
    return false;
  }

  unsigned next() override {
    _used = true;
    return _functor;
  }

private:
  ArgumentWalk _walk;
  bool _used;
  unsigned _functor;
};

} // namespace Kernel

#endif
