#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Lib/BacktrackObject.hpp"
#include "Lib/List.hpp"
#include "Lib/UndoLog.hpp"

using Lib::BacktrackObject;
using Lib::UndoLog;

namespace {

// Journal of what the records did: the ids they reverted, in order, and
// how many were destroyed.
struct Journal {
  std::vector<int> reverted;
  int destroyed = 0;
};

class NoteRecord : public BacktrackObject {
public:
  NoteRecord(Journal& journal, int id) : _journal(journal), _id(id) {}
  ~NoteRecord() override { _journal.destroyed++; }
  void revert() override { _journal.reverted.push_back(_id); }

private:
  Journal& _journal;
  int _id;
};

// An undoable value list: every push is recorded in the innermost
// recording log, and reverting a record removes that value again.
class UndoableValues {
public:
  class PushRecord : public BacktrackObject {
  public:
    PushRecord(std::vector<int>& values, int value) : _values(values), _value(value) {}
    void revert() override { _values.erase(std::find(_values.begin(), _values.end(), _value)); }

  private:
    std::vector<int>& _values;
    int _value;
  };

  ~UndoableValues() { UndoLog::Recording::destroy(recording); }

  void push(int v) {
    values.push_back(v);
    if (UndoLog* log = UndoLog::innermost(recording)) {
      log->record(new PushRecord(values, v));
    }
  }

  // Runs the pushes of `vs` as one nested operation that fails when
  // `fail` is set: its records move outward on success and are undone on
  // failure.
  bool nested(std::initializer_list<int> vs, bool fail) {
    UndoLog local;
    UndoLog::pushRecording(&local, recording);
    for (int v : vs) {
      push(v);
    }
    UndoLog::popRecording(recording);
    if (fail) {
      local.undo();
      return false;
    }
    if (UndoLog* outer = UndoLog::innermost(recording)) {
      local.moveInto(*outer);
    } else {
      local.drop();
    }
    return true;
  }

  std::vector<int> values;
  UndoLog::Recording* recording = nullptr;
};

size_t chainLength(const UndoLog& log) {
  size_t n = 0;
  for (BacktrackObject* b = log.newest(); b; b = b->older) {
    n++;
  }
  return n;
}

} // namespace

TEST(UndoLogTest, UndoRevertsNewestFirstAndDestroysEachRecord) {
  Journal journal;
  UndoLog log;
  EXPECT_TRUE(log.isEmpty());
  for (int id = 1; id <= 3; id++) {
    log.record(new NoteRecord(journal, id));
  }
  EXPECT_FALSE(log.isEmpty());
  log.undo();
  EXPECT_EQ(journal.reverted, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(journal.destroyed, 3);
  EXPECT_TRUE(log.isEmpty());
  // An emptied log can be used again.
  log.record(new NoteRecord(journal, 4));
  log.undo();
  EXPECT_EQ(journal.reverted.back(), 4);
  EXPECT_EQ(journal.destroyed, 4);
}

TEST(UndoLogTest, DropAndDestructorKeepTheChanges) {
  Journal journal;
  {
    UndoLog log;
    log.record(new NoteRecord(journal, 1));
    log.record(new NoteRecord(journal, 2));
    log.drop();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(journal.destroyed, 2);
    log.record(new NoteRecord(journal, 3));
  }
  EXPECT_TRUE(journal.reverted.empty());
  EXPECT_EQ(journal.destroyed, 3);
}

TEST(UndoLogTest, MoveIntoPutsTheWholeChainInFront) {
  Journal journal;
  UndoLog outer;
  UndoLog inner;
  outer.record(new NoteRecord(journal, 1));
  outer.record(new NoteRecord(journal, 2));
  inner.record(new NoteRecord(journal, 3));
  inner.record(new NoteRecord(journal, 4));
  inner.moveInto(outer);
  EXPECT_TRUE(inner.isEmpty());
  EXPECT_EQ(chainLength(outer), 4u);
  // Moving an empty log changes nothing.
  inner.moveInto(outer);
  outer.undo();
  EXPECT_EQ(journal.reverted, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(journal.destroyed, 4);

  // Into an empty log.
  UndoLog empty;
  inner.record(new NoteRecord(journal, 5));
  inner.moveInto(empty);
  EXPECT_TRUE(inner.isEmpty());
  empty.undo();
  EXPECT_EQ(journal.reverted.back(), 5);
}

TEST(UndoLogTest, InnermostIgnoresEmptyStackAndNullEntry) {
  UndoLog::Recording* recording = nullptr;
  EXPECT_EQ(UndoLog::innermost(recording), nullptr);
  UndoLog a;
  UndoLog b;
  UndoLog::pushRecording(&a, recording);
  EXPECT_EQ(UndoLog::innermost(recording), &a);
  UndoLog::pushRecording(nullptr, recording);
  EXPECT_EQ(UndoLog::innermost(recording), nullptr);
  UndoLog::pushRecording(&b, recording);
  EXPECT_EQ(UndoLog::innermost(recording), &b);
  UndoLog::popRecording(recording);
  UndoLog::popRecording(recording);
  EXPECT_EQ(UndoLog::innermost(recording), &a);
  UndoLog::popRecording(recording);
  EXPECT_EQ(recording, nullptr);
}

TEST(UndoLogTest, NestedOperationsMoveOrUndoTheirRecords) {
  UndoableValues values;
  // Nothing records: a push stays for good.
  values.push(1);
  EXPECT_TRUE(values.nested({2}, false));
  EXPECT_EQ(values.values, (std::vector<int>{1, 2}));

  UndoLog context;
  UndoLog::pushRecording(&context, values.recording);
  values.push(3);
  // A failing nested operation takes back only its own pushes.
  EXPECT_FALSE(values.nested({4, 5}, true));
  EXPECT_EQ(values.values, (std::vector<int>{1, 2, 3}));
  // A succeeding one hands its pushes to the enclosing context ...
  EXPECT_TRUE(values.nested({6, 7}, false));
  EXPECT_EQ(values.values, (std::vector<int>{1, 2, 3, 6, 7}));
  // ... so undoing the context removes them with the context's own.
  UndoLog::popRecording(values.recording);
  context.undo();
  EXPECT_EQ(values.values, (std::vector<int>{1, 2}));
}

TEST(UndoLogTest, OnlyTheInnermostLogRecords) {
  UndoableValues values;
  UndoLog outer;
  UndoLog inner;
  UndoLog::pushRecording(&outer, values.recording);
  values.push(1);
  UndoLog::pushRecording(&inner, values.recording);
  values.push(2);
  UndoLog::popRecording(values.recording);
  outer.undo();
  EXPECT_EQ(values.values, (std::vector<int>{2}));
  inner.undo();
  EXPECT_TRUE(values.values.empty());
  UndoLog::popRecording(values.recording);
}
