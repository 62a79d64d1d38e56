#ifndef LIB_UNDO_LOG_HPP
#define LIB_UNDO_LOG_HPP

#include "Lib/BacktrackObject.hpp"
#include "Lib/List.hpp"

namespace Lib {

// A chain of undo records, newest first, linked through
// BacktrackObject::older; null when empty. The log owns its records: each
// is destroyed when the log is undone or dropped (also by the destructor,
// which keeps the changes).
//
// An object whose changes can be undone keeps a stack of recording logs,
// a List<UndoLog*>* with the innermost log first. A change is recorded
// only in the innermost log, and only when the stack is not empty and its
// first entry is not null (a null entry suspends recording).
class UndoLog {
public:
  using Recording = List<UndoLog*>;

  UndoLog() : _newest(nullptr) {}
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;
  ~UndoLog() { drop(); }

  bool isEmpty() const { return _newest == nullptr; }
  BacktrackObject* newest() const { return _newest; }

  // Puts the record in front; the log takes it over.
  void record(BacktrackObject* change) {
    change->older = _newest;
    _newest = change;
  }

  // Reverts every record, newest first, destroying each right after its
  // revert; the log is left empty.
  void undo() {
    while (_newest) {
      BacktrackObject* change = _newest;
      _newest = change->older;
      change->revert();
      delete change;
    }
  }

  // Destroys every record without reverting it: the changes stay and can
  // no longer be undone. The log is left empty.
  void drop() {
    while (_newest) {
      BacktrackObject* change = _newest;
      _newest = change->older;
      delete change;
    }
  }

  // Moves the whole chain, in its order, in front of the records of
  // `outer`; this log is left empty.
  void moveInto(UndoLog& outer) {
    if (!_newest) {
      return;
    }
    BacktrackObject* oldest = _newest;
    while (oldest->older) {
      oldest = oldest->older;
    }
    oldest->older = outer._newest;
    outer._newest = _newest;
    _newest = nullptr;
  }

  // The log that changes are recorded in under the given recording stack;
  // null when nothing records.
  static UndoLog* innermost(const Recording* logs) { return logs ? logs->head() : nullptr; }

  // Makes `log` (possibly null) the innermost recording log, and removes
  // the innermost entry again.
  static void pushRecording(UndoLog* log, Recording*& logs) { Recording::push(log, logs); }
  static void popRecording(Recording*& logs) { Recording::pop(logs); }

private:
  BacktrackObject* _newest;
};

} // namespace Lib

#endif
