/*
 * Each test moves a fake run time by hand, starts and stops counters around the steps, and
 * compares the totals in milliseconds or the printed report in seconds. A counter object charges
 * its unit from construction until stop() or destruction, and OTHER collects the time in which no
 * unit runs. Totals, start times and the number of running units are static and shared by all
 * counters, so the fixture saves them, initializes them afresh and puts them back. Within a test
 * the run time has to be set before the step that is meant to read it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Lib/TimeCounters.hpp"

using Lib::TimeCounters;

namespace {

// The run's time and the option as the counters read them, set by the tests.
int runTime = 0;
bool timeStatistics = true;
int fakeRunTime() { return runTime; }
bool fakeTimeStatistics() { return timeStatistics; }

// Installs the fake run and starts from fresh counters; puts the process-wide
// state back afterwards.
class TimeCountersTest : public ::testing::Test {
protected:
  void SetUp() override {
    _environment = TimeCounters::environment;
    _enabled = TimeCounters::enabled;
    _initialized = TimeCounters::initialized;
    _totals = TimeCounters::totals;
    _starts = TimeCounters::starts;
    _runningCount = TimeCounters::runningCount;

    // The environment, the run time and the option are set before initialize(), so OTHER starts at
    // 0 on the fake clock and not at the real run time.
    TimeCounters::environment = {&fakeTimeStatistics, &fakeRunTime};
    runTime = 0;
    timeStatistics = true;
    TimeCounters::enabled = true;
    TimeCounters::runningCount = 0;
    TimeCounters::initialize();
  }
  void TearDown() override {
    // Each test must have ended its counters by now; the check comes first because the restore
    // below overwrites the count.
    EXPECT_EQ(TimeCounters::runningCount, 0);
    TimeCounters::environment = _environment;
    TimeCounters::enabled = _enabled;
    TimeCounters::initialized = _initialized;
    TimeCounters::totals = _totals;
    TimeCounters::starts = _starts;
    TimeCounters::runningCount = _runningCount;
  }

  static std::string report() {
    std::ostringstream out;
    TimeCounters::printReport(out);
    return out.str();
  }

private:
  TimeCounters::Environment _environment;
  bool _enabled;
  bool _initialized;
  std::array<int, TimeCounters::UNIT_COUNT> _totals;
  std::array<int, TimeCounters::UNIT_COUNT> _starts;
  int _runningCount;
};

} // namespace

TEST_F(TimeCountersTest, TimeOutsideUnitsGoesToOther) {
  // No unit was started, so the whole 1234 ms belong to OTHER.
  runTime = 1234;
  EXPECT_EQ(report(), "Time measurement results:\nother: 1.234 s\n\n");
}

TEST_F(TimeCountersTest, UnitPausesOtherFromStartToStop) {
  runTime = 100;
  {
    TimeCounters counter(TimeCounters::PARSING);
    EXPECT_EQ(counter.unit(), TimeCounters::PARSING);
    runTime = 350;
  }
  runTime = 1584;
  // PARSING runs from 100 to 350, which is 250 ms. OTHER gets the 100 ms before and the 1234 ms
  // after, together 1334.
  EXPECT_EQ(TimeCounters::totals[TimeCounters::PARSING], 250);
  EXPECT_EQ(report(), "Time measurement results:\nparsing: 0.250 s\nother: 1.334 s\n\n");
}

TEST_F(TimeCountersTest, RecursiveStartCountsOnceFromOuterStartToOuterStop) {
  runTime = 10;
  {
    TimeCounters outer(TimeCounters::TERM_SHARING);
    runTime = 20;
    {
      TimeCounters inner(TimeCounters::TERM_SHARING);
      // The unit is already running, so the inner counter holds NONE and its destruction at 30
      // stops nothing.
      EXPECT_EQ(inner.unit(), TimeCounters::NONE);
      runTime = 30;
    }
    EXPECT_EQ(TimeCounters::starts[TimeCounters::TERM_SHARING], 10);
    runTime = 50;
  }
  // 50 - 10 = 40: the inner start at 20 and stop at 30 leave no trace. OTHER keeps the 10 ms
  // before the outer start and resumes at 50.
  EXPECT_EQ(TimeCounters::totals[TimeCounters::TERM_SHARING], 40);
  EXPECT_EQ(TimeCounters::totals[TimeCounters::OTHER], 10);
  EXPECT_EQ(TimeCounters::starts[TimeCounters::OTHER], 50);
}

TEST_F(TimeCountersTest, OverlappingUnitsBothCountAndOtherWaitsForTheLast) {
  runTime = 100;
  // Allocated on the heap so that the unit started first can also end first, which nested scopes
  // would not allow.
  TimeCounters* resolution = new TimeCounters(TimeCounters::RESOLUTION);
  runTime = 150;
  TimeCounters* superposition = new TimeCounters(TimeCounters::SUPERPOSITION);
  runTime = 200;
  delete resolution;
  // A start of -1 marks a unit that is not running; SUPERPOSITION still runs, so OTHER may not
  // resume yet.
  EXPECT_EQ(TimeCounters::starts[TimeCounters::OTHER], -1);
  runTime = 300;
  delete superposition;
  runTime = 400;
  // RESOLUTION ran from 100 to 200 and SUPERPOSITION from 150 to 300, so the 50 ms of overlap
  // count for both. OTHER has 0 to 100 and 300 to 400, and the lines add up to more than the 400
  // ms of the run.
  EXPECT_EQ(report(),
            "Time measurement results:\n"
            "resolution: 0.100 s\n"
            "superposition: 0.150 s\n"
            "other: 0.200 s\n\n");
}

TEST_F(TimeCountersTest, RunningUnitIsReportedUpToNow) {
  runTime = 100;
  TimeCounters counter(TimeCounters::PREPROCESSING);
  runTime = 600;
  // The report adds the 600 - 100 ms still in progress, while OTHER stays at the 100 ms it had
  // when the unit started.
  EXPECT_EQ(report(), "Time measurement results:\npreprocessing: 0.500 s\nother: 0.100 s\n\n");
  counter.stop();
}

TEST_F(TimeCountersTest, ExplicitStopAndExceptionsEndTheCounting) {
  runTime = 0;
  {
    TimeCounters counter(TimeCounters::CONDENSATION);
    runTime = 5;
    counter.stop();
    // With the unit at NONE the destructor has nothing left to stop, so the total remains 5
    // although the scope ends at 40.
    EXPECT_EQ(counter.unit(), TimeCounters::NONE);
    runTime = 40;
  }
  EXPECT_EQ(TimeCounters::totals[TimeCounters::CONDENSATION], 5);

  try {
    TimeCounters counter(TimeCounters::BDD_OPERATIONS);
    runTime = 47;
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  // Moved on after the catch: a total of 7, from 40 to 47, shows that unwinding stopped the
  // counter and not a later event.
  runTime = 60;
  EXPECT_EQ(TimeCounters::totals[TimeCounters::BDD_OPERATIONS], 7);
  EXPECT_EQ(TimeCounters::starts[TimeCounters::BDD_OPERATIONS], -1);
}

TEST_F(TimeCountersTest, FirstStartWithTimeStatisticsOffDisablesForGood) {
  // Makes the next counter behave as the first of the run, the one that looks at the option and
  // decides whether counting is enabled.
  TimeCounters::initialized = false;
  timeStatistics = false;
  runTime = 10;
  {
    TimeCounters counter(TimeCounters::PARSING);
    EXPECT_EQ(counter.unit(), TimeCounters::NONE);
    runTime = 20;
  }
  EXPECT_FALSE(TimeCounters::enabled);
  // Turning the option back on has no effect, because the decision made by the first counter is
  // kept.
  timeStatistics = true;
  {
    TimeCounters counter(TimeCounters::PARSING);
    EXPECT_EQ(counter.unit(), TimeCounters::NONE);
  }
  EXPECT_EQ(TimeCounters::runningCount, 0);
}

TEST_F(TimeCountersTest, SliceChildStartsItsCountersAnew) {
  runTime = 100;
  TimeCounters counter(TimeCounters::SAT_SOLVER);
  runTime = 5000;
  // The slice child's run stopwatch was reset and restarted.
  runTime = 0;
  // The new run time must be in place first, because the running unit restarts from the time read
  // here. The 4900 ms counted so far under the old clock are dropped.
  TimeCounters::reinitialize();
  runTime = 10;
  // OTHER stays paused while the inherited unit runs.
  EXPECT_EQ(report(), "Time measurement results:\nSAT solver: 0.010 s\n\n");
  runTime = 30;
  // Stopping at 30 charges 30 ms and lets OTHER resume, which then has 20 ms by the time of the
  // second report.
  counter.stop();
  runTime = 50;
  EXPECT_EQ(report(), "Time measurement results:\nSAT solver: 0.030 s\nother: 0.020 s\n\n");
}

TEST_F(TimeCountersTest, SliceChildWithTimeStatisticsOffCountsNothing) {
  runTime = 100;
  TimeCounters::reinitialize();
  EXPECT_TRUE(TimeCounters::enabled);
  // With the option on and no unit running, OTHER starts at the current run time of 100.
  EXPECT_EQ(TimeCounters::starts[TimeCounters::OTHER], 100);

  timeStatistics = false;
  TimeCounters::reinitialize();
  EXPECT_FALSE(TimeCounters::enabled);
  TimeCounters counter(TimeCounters::PARSING);
  EXPECT_EQ(counter.unit(), TimeCounters::NONE);
}

TEST_F(TimeCountersTest, ReportNamesEveryUnitInOrder) {
  // Relies on the reported units being numbered from 0 up to OTHER. Unit u runs for u + 1 ms, so
  // each has its own duration and a name in the wrong place would show up in the report.
  for (int u = 0; u < TimeCounters::OTHER; u++) {
    TimeCounters counter(static_cast<TimeCounters::Unit>(u));
    runTime += u + 1;
  }
  // No time passes between two units, so OTHER has 0 ms. It is still printed here because it is
  // running again; in the slice test, where it is paused with nothing counted, its line is
  // missing.
  EXPECT_EQ(report(),
            "Time measurement results:\n"
            "parsing: 0.001 s\n"
            "preprocessing: 0.002 s\n"
            "sine selection: 0.003 s\n"
            "BDD operations: 0.004 s\n"
            "BDD clausification: 0.005 s\n"
            "SAT solver: 0.006 s\n"
            "term sharing: 0.007 s\n"
            "simplifying unit clause index maintenance: 0.008 s\n"
            "forward subsumption index maintenance: 0.009 s\n"
            "binary resolution index maintenance: 0.010 s\n"
            "backward subsumption index maintenance: 0.011 s\n"
            "backward superposition index maintenance: 0.012 s\n"
            "forward superposition index maintenance: 0.013 s\n"
            "backward demodulation index maintenance: 0.014 s\n"
            "forward demodulation index maintenance: 0.015 s\n"
            "splitting component index maintenance: 0.016 s\n"
            "literal rewrite rule index maintenance: 0.017 s\n"
            "LRS limit maintenance: 0.018 s\n"
            "condensation: 0.019 s\n"
            "interpreted evaluation: 0.020 s\n"
            "interpreted simplification: 0.021 s\n"
            "forward subsumption: 0.022 s\n"
            "forward subsumption resolution: 0.023 s\n"
            "backward subsumption: 0.024 s\n"
            "backward subsumption resolution: 0.025 s\n"
            "forward demodulation: 0.026 s\n"
            "backward demodulation: 0.027 s\n"
            "forward literal rewriting: 0.028 s\n"
            "resolution: 0.029 s\n"
            "superposition: 0.030 s\n"
            "BDD marking subsumption: 0.031 s\n"
            "consequence finding: 0.032 s\n"
            "other: 0.000 s\n"
            "\n");
}
