#ifndef KERNEL_VARIABLE_ITERATOR_HPP
#define KERNEL_VARIABLE_ITERATOR_HPP

#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"

namespace Kernel {

// Every variable occurrence (ordinary or special) of a term's or literal's
// arguments as a TermList, pre-order, left to right, repeats included.
// Shared records without variables (vars 0) are not entered, so a shared
// ground record yields nothing; non-shared records are always entered, as
// their counts are not filled in.
//
// The stack holds argument positions still to visit (an end word closes
// its list). _used says that the variable found by the last hasNext has
// been taken by next.
class VariableIterator final : public Lib::IteratorCore<TermList> {
public:
  explicit VariableIterator(const Term* t) : _walk(8), _used(true), _found(TermList::empty()) {
    if (mayHaveVariables(t)) {
      _walk.enter(t->args());
    }
  }

  bool hasNext() override {
    if (!_used) {
      return true;
    }
    while (const TermList* position = _walk.next()) {
      if (position->isVar()) {
        _found = *position;
        _used = false;
        return true;
      }
      const Term* s = position->term();
      if (mayHaveVariables(s)) {
        _walk.enter(s->args());
      }
    }
    return false;
  }

  TermList next() override {
    _used = true;
    return _found;
  }

private:
  static bool mayHaveVariables(const Term* t) { return !t->shared() || t->vars() > 0; }

  ArgumentWalk _walk;
  bool _used;
  TermList _found;
};

} // namespace Kernel

#endif
