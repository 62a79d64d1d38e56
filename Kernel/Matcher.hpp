#ifndef KERNEL_MATCHER_HPP
#define KERNEL_MATCHER_HPP

#include <utility>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Lib/BacktrackObject.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"
#include "Lib/UndoLog.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

// One-sided matching: finds bindings for the variables of a base term so
// that it becomes identical to an instance term; the instance's variables
// are treated like constants, and special variables on either side match
// anything without a binding.
//
// Bindings live in the binder and are recorded in the innermost of the
// matcher's recording logs, so that a caller can try a match, keep it
// while it explores further, and take it back. At rest the recording stack
// is empty and the bindings are exactly those of the iterators from
// literalMatches that are currently positioned. Iterators and matchStraight
// push and pop their frames strictly nested; the iterators refer to the
// matcher, which must outlive them.
class Matcher {
public:
  // Variable number of the base side -> the instance-side term bound to it.
  class MapBinder {
  public:
    // Undoes one binding: removes the variable from the binder's map.
    class BindingBacktrackObject : public Lib::BacktrackObject {
    public:
      BindingBacktrackObject(MapBinder* binder, unsigned var) : _binder(binder), _var(var) {}
      void revert() override { _binder->_assignment.remove(_var); }

    private:
      MapBinder* _binder;
      unsigned _var;
    };

    explicit MapBinder(Lib::UndoLog::Recording** recordingLogs) : _recordingLogs(recordingLogs) {}
    MapBinder(const MapBinder&) = delete;
    MapBinder& operator=(const MapBinder&) = delete;

    // A bound variable succeeds exactly when its binding is the same word
    // as term; an unbound one is bound to term (recorded when a log
    // records) and succeeds.
    bool bindOrCompare(unsigned var, TermList term);

    bool isBound(unsigned var) const { return _assignment.find(var); }
    // The binding of var; false when it is unbound.
    bool find(unsigned var, TermList& binding) const { return _assignment.find(var, binding); }
    unsigned size() const { return _assignment.size(); }

  private:
    Lib::DHMap<unsigned, TermList> _assignment;
    Lib::UndoLog::Recording** _recordingLogs;
  };

  // A literal pair whose straight match, once entered, keeps its bindings
  // in `log`.
  struct MatchContext {
    MatchContext(Literal* b, Literal* i) : base(b), instance(i) {}

    // Pushes a frame for `log` and matches base onto instance straight;
    // on failure the frame is popped again and nothing stays bound.
    bool tryEnter(Matcher* m);
    // Pops the context's frame and undoes its bindings.
    void retract(Matcher* m);

    Literal* base;
    Literal* instance;
    Lib::UndoLog log;
  };

  class CommutativeMatchIterator;

  Matcher() : _recordingLogs(nullptr), _binder(&_recordingLogs) {}
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;
  ~Matcher() { Lib::UndoLog::Recording::destroy(_recordingLogs); }

  // The ways to match base onto instance (of opposite polarity when
  // complementary): each element is this matcher, whose binder holds that
  // match's bindings while the iterator stays on it. An equality offers
  // both argument orders, even when they bind alike.
  Lib::VirtualIterator<Matcher*> literalMatches(Literal* base, Literal* instance, bool complementary);

  // Matches the argument lists position by position. A success is
  // recorded in the enclosing recording log if there is one (and stays
  // for good otherwise); a failure leaves the binder as it was.
  bool matchStraight(Term* base, Term* instance);
  // As matchStraight for two-argument terms, with base's first argument
  // against instance's second and base's second against instance's first.
  bool matchSwapped(Term* base, Term* instance);

  MapBinder& binder() { return _binder; }
  const MapBinder& binder() const { return _binder; }

  // The argument matching itself, generic over the binder (any class with
  // `bool bindOrCompare(unsigned, TermList)`). Iterative over one static
  // pair stack, so not re-entrant. A failure leaves behind the bindings
  // made before it; callers undo them.
  template <class Binder>
  static bool matchTermArgs(Term* base, Term* instance, Binder& binder);
  // The single matches of matchSwapped: base's first argument against
  // instance's second, then base's second against instance's first.
  template <class Binder>
  static bool matchSwappedArgs(Term* base, Term* instance, Binder& binder);

private:
  class SingleMatchIterator;

  // Pairs of argument positions (base side, instance side) still to match.
  using PairStack = Lib::Stack<std::pair<const TermList*, const TermList*>>;
  static PairStack& pairStack();

  // Matches the top of s against u; the argument pairs that remain to be
  // matched go onto todo.
  template <class Binder>
  static bool matchTop(TermList s, TermList u, Binder& binder, PairStack& todo);
  // Matches the pairs on todo and everything they lead to.
  template <class Binder>
  static bool matchPending(PairStack& todo, Binder& binder);
  // s against u, with all of their arguments.
  template <class Binder>
  static bool matchTerms(TermList s, TermList u, Binder& binder);

  // Runs attempt under a fresh local recording log (see matchStraight).
  template <class Attempt>
  bool underLocalLog(Attempt attempt);

  void pushRecording(Lib::UndoLog* log) { Lib::UndoLog::pushRecording(log, _recordingLogs); }
  void popRecording() { Lib::UndoLog::popRecording(_recordingLogs); }

  Lib::UndoLog::Recording* _recordingLogs;
  MapBinder _binder;
};

template <class Binder>
bool Matcher::matchTop(TermList s, TermList u, Binder& binder, PairStack& todo) {
  if (s.isSpecialVar() || u.isSpecialVar()) {
    return true;
  }
  if (s.isVar()) {
    return binder.bindOrCompare(s.var(), u);
  }
  if (!u.isTerm()) {
    return false;
  }
  Term* st = s.term();
  Term* ut = u.term();
  if (st->functor() != ut->functor()) {
    return false;
  }
  if (st->shared() && ut->shared()) {
    if (st->ground()) {
      return st == ut;
    }
    if (ut->weight() < st->weight()) {
      return false;
    }
  }
  if (st->arity() > 0) {
    todo.push(std::make_pair(st->args(), ut->args()));
  }
  return true;
}

template <class Binder>
bool Matcher::matchPending(PairStack& todo, Binder& binder) {
  while (todo.isNonEmpty()) {
    std::pair<const TermList*, const TermList*> positions = todo.pop();
    const TermList* p = positions.first;
    const TermList* q = positions.second;
    if (p->next()->isNonEmpty()) {
      todo.push(std::make_pair(p->next(), q->next()));
    }
    if (!matchTop(*p, *q, binder, todo)) {
      return false;
    }
  }
  return true;
}

template <class Binder>
bool Matcher::matchTerms(TermList s, TermList u, Binder& binder) {
  PairStack& todo = pairStack();
  todo.reset();
  return matchTop(s, u, binder, todo) && matchPending(todo, binder);
}

template <class Binder>
bool Matcher::matchTermArgs(Term* base, Term* instance, Binder& binder) {
  if (base->shared() && instance->shared() && instance->weight() < base->weight()) {
    return false;
  }
  PairStack& todo = pairStack();
  todo.reset();
  if (base->arity() > 0) {
    todo.push(std::make_pair(base->args(), instance->args()));
  }
  return matchPending(todo, binder);
}

template <class Binder>
bool Matcher::matchSwappedArgs(Term* base, Term* instance, Binder& binder) {
  return matchTerms(*base->nthArgument(0), *instance->nthArgument(1), binder) &&
         matchTerms(*base->nthArgument(1), *instance->nthArgument(0), binder);
}

} // namespace Kernel

#endif
