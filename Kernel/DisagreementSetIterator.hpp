#ifndef KERNEL_DISAGREEMENT_SET_ITERATOR_HPP
#define KERNEL_DISAGREEMENT_SET_ITERATOR_HPP

#include <utility>

#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// The pairs of corresponding subterms at which two terms differ at the
// top, left to right; the first of each pair comes from the first term.
// Terms with the same functor are entered and their arguments compared
// side by side; a variable on either side, or two different functors, make
// a pair. With disjunctVariables the two terms' variables are of different
// name spaces, so the same variable word on both sides is a pair too;
// without it identical words are passed over.
//
// The stack holds pairs of argument positions still to compare, the first
// term's position pushed first; both lists of a pair end together since
// equal functors have equal arities. _pending says that _pair was found
// and not yet taken. The object can be reset and reused for new terms.
class DisagreementSetIterator final : public Lib::IteratorCore<std::pair<TermList, TermList>> {
public:
  using Pair = std::pair<TermList, TermList>;

  // An iterator with nothing to yield, to be reset before use.
  DisagreementSetIterator() : _stack(8), _disjunctVariables(false), _pending(false) {}
  DisagreementSetIterator(TermList t1, TermList t2, bool disjunctVariables) : _stack(8) {
    reset(t1, t2, disjunctVariables);
  }

  void reset(TermList t1, TermList t2, bool disjunctVariables) {
    _stack.reset();
    _disjunctVariables = disjunctVariables;
    _pending = false;
    if (!TermList::sameTop(t1, t2) || (t1.isVar() && disjunctVariables)) {
      _pair = Pair(t1, t2);
      _pending = true;
      return;
    }
    if (t1.isTerm()) {
      pushArguments(t1.term(), t2.term());
    }
  }

  bool hasNext() override {
    if (_pending) {
      return true;
    }
    while (_stack.isNonEmpty()) {
      const TermList* second = _stack.pop();
      const TermList* first = _stack.pop();
      if (first->isEmpty()) {
        continue;
      }
      _stack.push(first->next());
      _stack.push(second->next());
      if (*first == *second && !_disjunctVariables) {
        continue;
      }
      if (!TermList::sameTopFunctor(*first, *second)) {
        _pair = Pair(*first, *second);
        _pending = true;
        return true;
      }
      pushArguments(first->term(), second->term());
    }
    return false;
  }

  Pair next() override {
    _pending = false;
    return _pair;
  }

private:
  void pushArguments(const Term* t1, const Term* t2) {
    if (t1->arity() > 0) {
      _stack.push(t1->args());
      _stack.push(t2->args());
    }
  }

  Lib::Stack<const TermList*> _stack;
  bool _disjunctVariables;
  bool _pending;
  Pair _pair;
};

} // namespace Kernel

#endif
