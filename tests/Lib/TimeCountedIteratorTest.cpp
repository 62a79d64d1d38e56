/*
 * The tests wrap an inner clause iterator in a counting one and check how much time is charged to
 * the chosen unit. The inner iterator moves a fake run time forward on each call, and the draining
 * loop moves it forward between calls, so inner time and caller time can be told apart by their
 * totals. The counters are process-wide state, which the fixture saves, replaces and restores
 * around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Lib/IteratorCore.hpp"
#include "Lib/TimeCountedIterator.hpp"
#include "Lib/TimeCounters.hpp"

using Lib::TimeCountedIterator;
using Lib::TimeCounters;

namespace {

int runTime = 0;
int fakeRunTime() { return runTime; }
bool timeStatisticsOn() { return true; }

// The pointers are just distinct tags: the tests compare them and must not dereference them.
Kernel::Clause* fakeClause(uintptr_t n) { return reinterpret_cast<Kernel::Clause*>(n * 8); }

// Yields three fake clauses; each call takes 5 ms of the fake run time.
// The third next throws when asked to.
class SlowClauses : public Lib::IteratorCore<Kernel::Clause*> {
public:
  explicit SlowClauses(bool failAtLast = false) : _failAtLast(failAtLast) {}
  bool hasNext() override {
    runTime += 5;
    return _index < 3;
  }
  Kernel::Clause* next() override {
    runTime += 5;
    // Incremented before use, so clauses are numbered from 1 and the first one is not null.
    _index++;
    if (_failAtLast && _index == 3) {
      throw std::runtime_error("inner failure");
    }
    return fakeClause(_index);
  }

private:
  bool _failAtLast;
  unsigned _index = 0;
};

class TimeCountedIteratorTest : public ::testing::Test {
protected:
  // The fake environment and a run time of 0 are in place before initialize(), so counting begins
  // at 0 on the fake clock.
  void SetUp() override {
    _environment = TimeCounters::environment;
    _enabled = TimeCounters::enabled;
    _initialized = TimeCounters::initialized;
    _totals = TimeCounters::totals;
    _starts = TimeCounters::starts;
    _runningCount = TimeCounters::runningCount;
    TimeCounters::environment = {&timeStatisticsOn, &fakeRunTime};
    runTime = 0;
    TimeCounters::enabled = true;
    TimeCounters::runningCount = 0;
    TimeCounters::initialize();
  }
  void TearDown() override {
    // Checked before the saved state comes back, since restoring overwrites the count that would
    // reveal a counter left running.
    EXPECT_EQ(0, TimeCounters::runningCount);
    TimeCounters::environment = _environment;
    TimeCounters::enabled = _enabled;
    TimeCounters::initialized = _initialized;
    TimeCounters::totals = _totals;
    TimeCounters::starts = _starts;
    TimeCounters::runningCount = _runningCount;
  }

  static std::vector<Kernel::Clause*> drawWithPauses(Lib::VirtualIterator<Kernel::Clause*> it) {
    std::vector<Kernel::Clause*> result;
    while (it.hasNext()) {
      // Falls between hasNext and next. A counter left running across the three pauses would show
      // 335 ms instead of 35.
      runTime += 100;  // the caller's own work
      result.push_back(it.next());
    }
    return result;
  }

private:
  TimeCounters::Environment _environment;
  bool _enabled;
  bool _initialized;
  std::array<int, TimeCounters::UNIT_COUNT> _totals;
  std::array<int, TimeCounters::UNIT_COUNT> _starts;
  int _runningCount;
};

TEST_F(TimeCountedIteratorTest, ChargesOnlyTheInnerCalls) {
  Lib::VirtualIterator<Kernel::Clause*> it(
      new TimeCountedIterator(Lib::VirtualIterator<Kernel::Clause*>(new SlowClauses()), TimeCounters::RESOLUTION));
  EXPECT_FALSE(it.knowsSize());
  std::vector<Kernel::Clause*> result = drawWithPauses(it);
  EXPECT_EQ((std::vector<Kernel::Clause*>{fakeClause(1), fakeClause(2), fakeClause(3)}), result);
  // Four hasNext and three next calls of 5 ms each; the pauses go to OTHER.
  EXPECT_EQ(35, TimeCounters::totals[TimeCounters::RESOLUTION]);
}

TEST_F(TimeCountedIteratorTest, WithTimeStatisticsOffNothingIsCharged) {
  // Switched off after SetUp has initialized the counters, so the total stays at the 0 set there
  // while the clauses still come through.
  TimeCounters::enabled = false;
  Lib::VirtualIterator<Kernel::Clause*> it(
      new TimeCountedIterator(Lib::VirtualIterator<Kernel::Clause*>(new SlowClauses()), TimeCounters::RESOLUTION));
  EXPECT_EQ((std::vector<Kernel::Clause*>{fakeClause(1), fakeClause(2), fakeClause(3)}), drawWithPauses(it));
  EXPECT_EQ(0, TimeCounters::totals[TimeCounters::RESOLUTION]);
}

TEST_F(TimeCountedIteratorTest, CounterStopsWhenTheInnerIteratorThrows) {
  Lib::VirtualIterator<Kernel::Clause*> it(new TimeCountedIterator(
      Lib::VirtualIterator<Kernel::Clause*>(new SlowClauses(true)), TimeCounters::CONDENSATION));
  it.next();
  it.next();
  EXPECT_THROW(it.next(), std::runtime_error);
  EXPECT_EQ(0, TimeCounters::runningCount);
  // Three next calls of 5 ms: the failing one counts too, because it advances the run time before
  // it throws.
  EXPECT_EQ(15, TimeCounters::totals[TimeCounters::CONDENSATION]);
  // SlowClauses provides no size of its own, so the wrapper has none to pass on.
  EXPECT_THROW(it.size(), Lib::InvalidOperationException);
}

} // namespace
