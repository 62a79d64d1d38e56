// The clock runs only in forked children: a SIGALRM every millisecond in the
// test program itself would reach every other test. Children report failures
// on their standard output and through their exit code.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/ForkManager.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::MilliClock;
using TestSupport::ChildProcess;
using TestSupport::nowMs;

namespace {

const long long CHILD_DEADLINE_MS = 60000;

// Spins until the condition holds; false when the wall-clock deadline passes.
template <typename Condition>
bool spinUntil(Condition condition) {
  long long end = nowMs() + CHILD_DEADLINE_MS;
  while (!condition()) {
    if (nowMs() > end) {
      return false;
    }
  }
  return true;
}

// Spins for the given wall-clock time.
void spinFor(long long milliseconds) {
  long long end = nowMs() + milliseconds;
  while (nowMs() < end) {
  }
}

int failure(const std::string& what) {
  std::cout << what << "\n";
  return 1;
}

void expectChildSucceeds(const std::function<int()>& body, bool throughForkManager = false) {
  ChildProcess child(body, throughForkManager);
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited) << "signal " << result.signal;
  EXPECT_EQ(result.code, 0) << result.output;
}

} // namespace

TEST(MilliClockTest, TicksGrowMonotonicallyAndNoFasterThanRealTime) {
  expectChildSucceeds([] {
    long long wallStart = nowMs();
    MilliClock::initialize();
    int previous = MilliClock::ticks;
    bool monotone = true;
    bool grew = spinUntil([&] {
      int now = MilliClock::ticks;
      monotone = monotone && now >= previous;
      previous = now;
      return now >= 200;
    });
    if (!grew) {
      return failure("ticks stuck at " + std::to_string(MilliClock::ticks));
    }
    if (!monotone) {
      return failure("ticks went backwards");
    }
    // Each tick is at least a millisecond of real time; the slack covers
    // the reading of the wall clock.
    long long wall = nowMs() - wallStart;
    if (MilliClock::ticks > wall + 5) {
      return failure("ticks " + std::to_string(MilliClock::ticks) + " ahead of " + std::to_string(wall) + " ms");
    }
    // A second initialize keeps the running count.
    int before = MilliClock::ticks;
    MilliClock::initialize();
    if (MilliClock::ticks < before) {
      return failure("initialize restarted the count");
    }
    return 0;
  });
}

TEST(MilliClockTest, BlockingCallsSurviveTicks) {
  expectChildSucceeds([] {
    MilliClock::initialize();
    struct sigaction installed;
    sigaction(SIGALRM, nullptr, &installed);
    if (!(installed.sa_flags & SA_RESTART)) {
      return failure("SIGALRM handler without SA_RESTART");
    }
    // A read that blocks while many ticks arrive must not end with EINTR.
    int fds[2];
    if (pipe(fds) != 0) {
      return failure("pipe failed");
    }
    pid_t writer = ::fork();
    if (writer == 0) {
      spinFor(100);
      char c = 'x';
      ssize_t ignored = write(fds[1], &c, 1);
      (void)ignored;
      _exit(0);
    }
    close(fds[1]);
    int ticksBefore = MilliClock::ticks;
    char c = 0;
    errno = 0;
    ssize_t got = read(fds[0], &c, 1);
    int readErrno = errno;
    int status;
    while (waitpid(writer, &status, 0) < 0 && errno == EINTR) {
    }
    if (got != 1 || c != 'x') {
      return failure("read returned " + std::to_string(got) + " errno " + std::to_string(readErrno));
    }
    if (MilliClock::ticks == ticksBefore) {
      return failure("no tick arrived during the read");
    }
    return 0;
  });
}

TEST(MilliClockTest, SuspendStopsAndRestoreRestartsTheTick) {
  expectChildSucceeds([] {
    MilliClock::initialize();
    if (!spinUntil([] { return MilliClock::ticks >= 20; })) {
      return failure("no ticks");
    }
    MilliClock::suspend();
    int frozen = MilliClock::ticks;
    spinFor(50);
    if (MilliClock::ticks != frozen) {
      return failure("ticks moved while suspended");
    }
    MilliClock::restore();
    if (!spinUntil([&] { return MilliClock::ticks >= frozen + 20; })) {
      return failure("ticks did not resume");
    }
    return 0;
  });
}

TEST(MilliClockTest, ForkedChildKeepsCountAndRestartsItsTimer) {
  expectChildSucceeds([] {
    MilliClock::initialize();
    if (!spinUntil([] { return MilliClock::ticks >= 30; })) {
      return failure("no ticks");
    }
    int atFork = MilliClock::ticks;
    pid_t pid = Lib::ForkManager::instance().fork();
    if (pid == 0) {
      // Interval timers are not inherited: only the fork handler's restore
      // keeps this count moving.
      bool inherited = MilliClock::ticks >= atFork;
      bool moving = spinUntil([&] { return MilliClock::ticks >= atFork + 50; });
      _exit(inherited && moving ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return failure("the forked child's clock did not run on from the inherited count");
    }
    int afterWait = MilliClock::ticks;
    if (!spinUntil([&] { return MilliClock::ticks >= afterWait + 20; })) {
      return failure("the parent's timer was not restored");
    }
    return 0;
  });
}

TEST(MilliClockTest, ResyncCorrectsOnlyDriftBeyondTwentyMilliseconds) {
  expectChildSucceeds([] {
    MilliClock::initialize();
    MilliClock::suspend();
    struct Case {
      int drift;  // tick count minus system count
      bool corrected;
    };
    const Case cases[] = {{-25, true}, {-15, false}, {25, true}, {15, false}, {-21, true}, {20, false}};
    for (const Case& c : cases) {
      // The system clock moves in steps of several milliseconds; retry when
      // it stepped during the resync.
      for (;;) {
        long long system = MilliClock::systemMilliseconds() - MilliClock::startMilliseconds;
        MilliClock::ticks = static_cast<int>(system) + c.drift;
        MilliClock::resync();
        long long after = MilliClock::systemMilliseconds() - MilliClock::startMilliseconds;
        if (after != system) {
          continue;
        }
        int expected = c.corrected ? static_cast<int>(system) : static_cast<int>(system) + c.drift;
        if (MilliClock::ticks != expected) {
          return failure("drift " + std::to_string(c.drift) + ": ticks " + std::to_string(MilliClock::ticks) +
                         ", expected " + std::to_string(expected));
        }
        break;
      }
    }
    return 0;
  });
}

TEST(MilliClockTest, TickCatchesUpWithLostExpirations) {
  // While SIGALRM is blocked, as while the process is not scheduled, the
  // timer's expirations merge into one pending signal. The first tick after
  // must bring the count to the elapsed wall time, not one further.
  expectChildSucceeds([] {
    // The count starts inside initialize: between these two readings.
    long long beforeStart = nowMs();
    MilliClock::initialize();
    long long afterStart = nowMs();
    if (!spinUntil([] { return MilliClock::ticks >= 10; })) {
      return failure("no ticks");
    }
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    for (int round = 0; round < 3; round++) {
      sigprocmask(SIG_BLOCK, &alarm, nullptr);
      int blocked = MilliClock::ticks;
      spinFor(150);
      if (MilliClock::ticks != blocked) {
        return failure("ticks moved while SIGALRM was blocked");
      }
      long long wall = nowMs() - afterStart;
      sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
      if (!spinUntil([&] { return MilliClock::ticks != blocked; })) {
        return failure("no tick after unblocking");
      }
      if (MilliClock::ticks < wall - 5) {
        return failure("round " + std::to_string(round) + ": ticks " + std::to_string(MilliClock::ticks) +
                       " behind the wall time " + std::to_string(wall) + " ms");
      }
      if (MilliClock::ticks > nowMs() - beforeStart + 5) {
        return failure("ticks ahead of the wall time");
      }
    }
    // A count set ahead of the wall time, as tests do to pass a limit, is
    // never taken back.
    MilliClock::timeLimitEnforced = false;
    int ahead = MilliClock::ticks + 1000000;
    MilliClock::ticks = ahead;
    spinFor(20);
    if (MilliClock::ticks <= ahead) {
      return failure("a count set ahead went back or stopped: " + std::to_string(MilliClock::ticks));
    }
    return 0;
  });
}

TEST(MilliClockTest, ResyncBeforeInitializeLeavesTheClockUnstarted) {
  expectChildSucceeds([] {
    if (MilliClock::ticks != -1) {
      return 0;  // the clock already runs in this test program
    }
    MilliClock::resync();
    if (MilliClock::ticks != -1) {
      return failure("resync started a count");
    }
    MilliClock::initialize();
    if (!spinUntil([] { return MilliClock::ticks >= 10; })) {
      return failure("initialize after resync did not start the tick");
    }
    return 0;
  });
}

// The run as the time-limit end sees it through its seams: a run stopwatch,
// a limit of 3 deciseconds, and switchable statistics, spider mode and
// problem name.
namespace {

Lib::Stopwatch runWatch;
const int LIMIT_DECISECONDS = 3;

bool limitPassed() { return runWatch.elapsedMilliseconds() / 100 > LIMIT_DECISECONDS; }
long long runElapsed() { return runWatch.elapsedMilliseconds(); }
bool yes() { return true; }
const char* problemName() { return "PUZ001-1"; }
const char* testId() { return "t7"; }
void printStatistics(std::ostream& out) { out << "STATISTICS\n"; }

void exitHandler() {
  const char text[] = "exit handler\n";
  ssize_t ignored = write(1, text, sizeof(text) - 1);
  (void)ignored;
}

struct LimitCase {
  const char* name;
  bool statistics;
  bool spider;
  // What the environment answers: the problem's timeout lines are this
  // process's to print.
  bool reportsTimeout;
  // The whole output; '#' stands for the elapsed time, which must be at
  // least minimumTime.
  const char* expected;
  double minimumTime;
};

const LimitCase limitCases[] = {
    {"nothing installed", false, false, false, "Time limit reached!\nexit handler\n", 0},
    {"single run", true, false, false, "Time limit reached!\nSTATISTICS\nexit handler\n", 0},
    {"competition parent", true, false, true,
     "Time limit reached!\n% Proof not found in time # s\n% SZS status Timeout for PUZ001-1\nexit handler\n", 0.4},
    {"spider", true, true, false, "? PUZ001-1 # t7\nSTATISTICS\nexit handler\n", 4},
};

// Whether the output is the pattern with a decimal number (digits, and for
// seconds "." and exactly three digits) in place of '#'; the number goes to
// `number`.
bool matchesWithNumber(const std::string& output, const std::string& pattern, double& number) {
  size_t hole = pattern.find('#');
  if (hole == std::string::npos) {
    number = 0;
    return output == pattern;
  }
  if (output.compare(0, hole, pattern, 0, hole) != 0) {
    return false;
  }
  size_t end = output.find_first_not_of("0123456789.", hole);
  std::string digits = output.substr(hole, end == std::string::npos ? std::string::npos : end - hole);
  size_t point = digits.find('.');
  if (digits.empty() || (point != std::string::npos && digits.size() - point != 4)) {
    return false;
  }
  number = std::stod(digits);
  return output.compare(hole + digits.size(), std::string::npos, pattern, hole + 1, std::string::npos) == 0;
}

} // namespace

TEST(MilliClockTest, TimeLimitEndsBusyRunWithReportAndExitCodeOne) {
  for (const LimitCase& c : limitCases) {
    SCOPED_TRACE(c.name);
    long long wallStart = nowMs();
    ChildProcess child([&c] {
      // Each case describes its whole environment, whether or not a global
      // context is linked into this program.
      System::environment.hasStatistics = c.statistics ? &yes : [] { return false; };
      System::environment.printStatistics = &printStatistics;
      System::environment.hasOptions = c.spider ? &yes : [] { return false; };
      System::environment.spiderMode = &yes;
      System::environment.lockOutput = [] {};
      System::environment.unlockOutput = [] { std::cout.flush(); };
      System::environment.outputStream = []() -> std::ostream& { return std::cout; };
      System::environment.problemName = &problemName;
      System::environment.testId = &testId;
      System::environment.elapsedMilliseconds = &runElapsed;
      System::environment.reportsTimeout = c.reportsTimeout ? &yes : [] { return false; };
      System::addExitHandler(&exitHandler, 0);
      MilliClock::timeLimitReached = &limitPassed;
      MilliClock::initialize();
      runWatch.start();
      spinFor(CHILD_DEADLINE_MS);
      return 99;
    }, true);
    ChildProcess::Result result = child.finish();
    long long wall = nowMs() - wallStart;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 1);
    double time = -1;
    EXPECT_TRUE(matchesWithNumber(result.output, c.expected, time)) << result.output;
    EXPECT_GE(time, c.minimumTime) << result.output;
    // Both readings are whole milliseconds, and a tick counts the one it
    // ends: the run may end a millisecond before the parent's count says.
    EXPECT_GE(wall, (LIMIT_DECISECONDS + 1) * 100 - 2);
  }
}

TEST(MilliClockTest, NoEndWhileTheLimitIsNotEnforced) {
  ChildProcess child([] {
    MilliClock::timeLimitReached = &limitPassed;
    MilliClock::timeLimitEnforced = false;
    MilliClock::initialize();
    runWatch.start();
    bool pastLimit = spinUntil([] { return runWatch.elapsedMilliseconds() >= (LIMIT_DECISECONDS + 3) * 100; });
    return pastLimit ? 0 : 98;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "");
}

TEST(MilliClockTest, TimeTexts) {
  struct Case {
    int milliseconds;
    const char* threeDecimals;
    const char* shortest;
  };
  const Case cases[] = {
      {0, "0.000 s", "0 s"},          {50, "0.050 s", "0.05 s"},      {1001, "1.001 s", "1.001 s"},
      {1500, "1.500 s", "1.5 s"},     {5000, "5.000 s", "5 s"},       {60000, "60.000 s", "60 s"},
      {61234, "61.234 s", "61.234 s"}, {-1500, "-1.500 s", "-1.5 s"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    MilliClock::printMilliseconds(out, c.milliseconds);
    EXPECT_EQ(out.str(), c.threeDecimals) << c.milliseconds;
    EXPECT_EQ(MilliClock::secondsText(c.milliseconds), c.shortest) << c.milliseconds;
  }
}
