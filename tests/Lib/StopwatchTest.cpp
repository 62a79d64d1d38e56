#include <gtest/gtest.h>

#include <string>

#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::MilliClock;
using Lib::Stopwatch;

namespace {

// Drives the tick count by hand. Should the clock run in this process, its
// timer is stopped for the test and restarted afterwards.
class StopwatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    _savedTicks = MilliClock::ticks;
    if (_savedTicks != -1) {
      MilliClock::suspend();
    }
    MilliClock::ticks = 1000;
  }
  void TearDown() override {
    MilliClock::ticks = _savedTicks;
    MilliClock::restore();
  }

  int _savedTicks = -1;
};

} // namespace

TEST_F(StopwatchTest, AccumulatesRunningStretches) {
  Stopwatch watch;
  EXPECT_FALSE(watch.isRunning());
  EXPECT_EQ(watch.elapsedMilliseconds(), 0);
  MilliClock::ticks = 1100;
  EXPECT_EQ(watch.elapsedMilliseconds(), 0);

  watch.start();
  MilliClock::ticks = 1250;
  EXPECT_TRUE(watch.isRunning());
  EXPECT_EQ(watch.elapsedMilliseconds(), 150);

  watch.stop();
  MilliClock::ticks = 2000;
  EXPECT_FALSE(watch.isRunning());
  EXPECT_EQ(watch.elapsedMilliseconds(), 150);
  watch.stop();
  EXPECT_EQ(watch.elapsedMilliseconds(), 150);

  watch.start();
  MilliClock::ticks = 2040;
  EXPECT_EQ(watch.elapsedMilliseconds(), 190);
  watch.stop();
  EXPECT_EQ(watch.elapsedMilliseconds(), 190);
}

TEST_F(StopwatchTest, ResetAndRestartAsInASliceChild) {
  Stopwatch watch;
  watch.start();
  MilliClock::ticks = 1500;
  watch.stop();
  watch.start();
  MilliClock::ticks = 1700;
  EXPECT_EQ(watch.elapsedMilliseconds(), 700);

  // Reset keeps a running stopwatch running; the restart drops the time
  // since the previous start.
  watch.reset();
  EXPECT_TRUE(watch.isRunning());
  EXPECT_EQ(watch.elapsedMilliseconds(), 200);
  watch.start();
  EXPECT_EQ(watch.elapsedMilliseconds(), 0);
  MilliClock::ticks = 1730;
  EXPECT_EQ(watch.elapsedMilliseconds(), 30);

  watch.competitionHook();
  EXPECT_EQ(watch.elapsedMilliseconds(), 30);
}

TEST(StopwatchOnClockTest, MeasuresTheRunningClock) {
  TestSupport::ChildProcess child([] {
    MilliClock::initialize();
    Stopwatch watch;
    watch.start();
    long long end = TestSupport::nowMs() + 60000;
    while (watch.elapsedMilliseconds() < 50) {
      if (TestSupport::nowMs() > end) {
        return 1;
      }
    }
    watch.stop();
    int stopped = watch.elapsedMilliseconds();
    int ticks = MilliClock::ticks;
    while (MilliClock::ticks < ticks + 30) {
      if (TestSupport::nowMs() > end) {
        return 2;
      }
    }
    return watch.elapsedMilliseconds() == stopped && stopped >= 50 ? 0 : 3;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0);
}
