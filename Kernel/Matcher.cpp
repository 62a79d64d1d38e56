#include "Kernel/Matcher.hpp"

#include "Lib/IteratorCore.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"

namespace Kernel {

using Lib::UndoLog;
using Lib::VirtualIterator;

bool Matcher::MapBinder::bindOrCompare(unsigned var, TermList term) {
  TermList* bound;
  if (!_assignment.getValuePtr(var, bound)) {
    return *bound == term;
  }
  *bound = term;
  if (UndoLog* log = UndoLog::innermost(*_recordingLogs)) {
    log->record(new BindingBacktrackObject(this, var));
  }
  return true;
}

Matcher::PairStack& Matcher::pairStack() {
  static PairStack todo(32);
  return todo;
}

template <class Attempt>
bool Matcher::underLocalLog(Attempt attempt) {
  UndoLog local;
  pushRecording(&local);
  bool matched = attempt();
  popRecording();
  if (!matched) {
    local.undo();
    return false;
  }
  if (UndoLog* outer = UndoLog::innermost(_recordingLogs)) {
    local.moveInto(*outer);
  } else {
    local.drop();
  }
  return true;
}

bool Matcher::matchStraight(Term* base, Term* instance) {
  return underLocalLog([&] { return matchTermArgs(base, instance, _binder); });
}

bool Matcher::matchSwapped(Term* base, Term* instance) {
  return underLocalLog([&] { return matchSwappedArgs(base, instance, _binder); });
}

bool Matcher::MatchContext::tryEnter(Matcher* m) {
  m->pushRecording(&log);
  if (m->matchStraight(base, instance)) {
    return true;
  }
  m->popRecording();
  return false;
}

void Matcher::MatchContext::retract(Matcher* m) {
  m->popRecording();
  log.undo();
}

// The one straight match of a non-commutative literal pair. `taken` is
// true when the current element has been handed out or none was looked
// for yet; `entered` says that the context holds the current match (and
// its frame is on the matcher's recording stack).
class Matcher::SingleMatchIterator : public Lib::IteratorCore<Matcher*> {
public:
  SingleMatchIterator(Matcher* m, Literal* base, Literal* instance)
      : _entered(false), _taken(true), _context(base, instance), _inner(m), _element(nullptr) {}
  ~SingleMatchIterator() override {
    if (_entered) {
      _context.retract(_element);
    }
  }

  bool hasNext() override {
    if (!_taken) {
      return true;
    }
    if (_entered) {
      _context.retract(_element);
      _entered = false;
    }
    while (_inner.hasNext()) {
      _element = _inner.next();
      if (_context.tryEnter(_element)) {
        _entered = true;
        _taken = false;
        return true;
      }
    }
    return false;
  }

  Matcher* next() override {
    _taken = true;
    return _element;
  }

private:
  bool _entered;
  bool _taken;
  MatchContext _context;
  Lib::SingletonIterator<Matcher*> _inner;
  Matcher* _element;
};

// The straight and then the swapped match of a commutative literal pair.
// phase: 0 nothing tried, 1 on the straight match, 2 on the swapped match,
// 3 exhausted. In phases 1 and 2 the iterator's frame for `log` is on the
// matcher's recording stack and `log` holds the current match.
class Matcher::CommutativeMatchIterator : public Lib::IteratorCore<Matcher*> {
public:
  CommutativeMatchIterator(Matcher* m, Literal* base, Literal* instance)
      : _matcher(m), _base(base), _instance(instance), _phase(0), _taken(true) {}
  ~CommutativeMatchIterator() override {
    if (positioned()) {
      takeBack();
    }
  }

  bool hasNext() override {
    if (_phase == 3) {
      return false;
    }
    if (!_taken) {
      return true;
    }
    _taken = false;
    if (positioned()) {
      takeBack();
    }
    _matcher->pushRecording(&_log);
    if (_phase == 0 && _matcher->matchStraight(_base, _instance)) {
      _phase = 1;
      return true;
    }
    if (_phase < 2 && _matcher->matchSwapped(_base, _instance)) {
      _phase = 2;
      return true;
    }
    takeBack();
    _phase = 3;
    return false;
  }

  Matcher* next() override {
    _taken = true;
    return _matcher;
  }

private:
  bool positioned() const { return _phase == 1 || _phase == 2; }
  void takeBack() {
    _matcher->popRecording();
    _log.undo();
  }

  Matcher* _matcher;
  Literal* _base;
  Literal* _instance;
  UndoLog _log;
  int _phase;
  bool _taken;
};

VirtualIterator<Matcher*> Matcher::literalMatches(Literal* base, Literal* instance,
                                                  bool complementary) {
  if (base->predicate() != instance->predicate() ||
      (base->polarity() != instance->polarity()) != complementary) {
    return VirtualIterator<Matcher*>::getEmpty();
  }
  if (base->arity() == 0) {
    return Lib::makeVirtual(Lib::SingletonIterator<Matcher*>(this));
  }
  if (!base->commutative()) {
    return VirtualIterator<Matcher*>(new SingleMatchIterator(this, base, instance));
  }
  return VirtualIterator<Matcher*>(new CommutativeMatchIterator(this, base, instance));
}

} // namespace Kernel
