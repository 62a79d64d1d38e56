#ifndef KERNEL_TERM_VAR_ITERATOR_HPP
#define KERNEL_TERM_VAR_ITERATOR_HPP

#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"

namespace Kernel {

// The number of every variable occurrence (ordinary or special) of an
// argument list, pre-order, left to right, repeats included. Shared ground
// subterms are walked like any other.
//
// The stack holds argument positions still to visit; a position whose word
// is the end word (a record's info word) closes its list. _used says that
// the number found by the last hasNext has been taken by next.
class TermVarIterator final : public Lib::IteratorCore<unsigned> {
public:
  // The variables of the argument list from position `start` on: that word
  // and its siblings down to the end word. `start` must be a position
  // inside a record (such as `args()`), since the walk reads the words
  // below it.
  explicit TermVarIterator(const TermList* start) : _walk(64), _used(true), _var(0) {
    _walk.enter(start);
  }
  // The variables of t's arguments.
  explicit TermVarIterator(const Term* t) : TermVarIterator(t->args()) {}

  bool hasNext() override {
    if (!_used) {
      return true;
    }
    while (const TermList* position = _walk.next()) {
      if (position->isVar()) {
        _var = position->var();
        _used = false;
        return true;
      }
      _walk.enter(position->term()->args());
    }
    return false;
  }

  unsigned next() override {
    _used = true;
    return _var;
  }

private:
  ArgumentWalk _walk;
  bool _used;
  unsigned _var;
};

} // namespace Kernel

#endif
