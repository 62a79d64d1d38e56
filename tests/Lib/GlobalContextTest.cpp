#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <new>
#include <sstream>
#include <unistd.h>

#include "ChildProcess.hpp"
#include "tests/Lib/AllocationCount.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/SharedPipe.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Shell/CASC/SliceChild.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Statistics.hpp"

using namespace Lib;
using TestSupport::ChildProcess;

using TestSupport::countAllocations;
using TestSupport::printAllocations;

TEST(GlobalContextTest, OwnsTheRunObjects) {
  EXPECT_NE(globalContext.options, nullptr);
  EXPECT_NE(globalContext.statistics, nullptr);
  EXPECT_NE(globalContext.signature, nullptr);
  EXPECT_NE(globalContext.sharing, nullptr);
  ASSERT_NE(globalContext.runTimer, nullptr);
  EXPECT_TRUE(globalContext.runTimer->isRunning());
  EXPECT_FALSE(globalContext.outputSectionOpen());
}

TEST(GlobalContextTest, TimeLimitIsReachedOneDecisecondLate) {
  // The clock does not tick in this test program: drive the tick count.
  ChildProcess child([] {
    globalContext.options->setByLongName("time_limit", "60");  // 600 deciseconds
    Stopwatch& timer = *globalContext.runTimer;
    int base = MilliClock::ticks - timer.elapsedMilliseconds();
    MilliClock::ticks = base + 60099;
    if (globalContext.timeLimitReached()) return 10;
    if (globalContext.statistics->terminationReason == Shell::Statistics::TIME_LIMIT) return 11;
    if (globalContext.remainingTime() != -99) return 12;
    MilliClock::ticks = base + 60100;
    if (!globalContext.timeLimitReached()) return 13;
    if (globalContext.statistics->terminationReason != Shell::Statistics::TIME_LIMIT) return 14;
    globalContext.options->setByLongName("time_limit", "0");
    MilliClock::ticks = base + 1000000;
    return globalContext.timeLimitReached() ? 15 : 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}

TEST(GlobalContextTest, HugeTimeLimitsAreFarAhead) {
  // Limits whose milliseconds do not fit in 32 bits, up to the longest the
  // option takes; the remaining time saturates at the largest int.
  ChildProcess child([] {
    const char* const limits[] = {"25d", "2147484s", "214748352s"};
    int code = 10;
    for (const char* limit : limits) {
      globalContext.options->setByLongName("time_limit", limit);
      if (globalContext.remainingTime() != 2147483647) return code + 1;
      if (globalContext.timeLimitReached()) return code + 2;
      code += 10;
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}


TEST(GlobalContextTest, TimeLimitEndAllocatesNothing) {
  // The end at the time limit runs in the tick's signal handler, which may
  // have interrupted the allocator: it must not allocate, however long the
  // problem's name and the test id.
  struct Case {
    const char* mode;
    bool szsOutput;
    bool named;  // the report names the problem
  };
  const Case cases[] = {{"talvoro", false, false}, {"talvoro", true, true}, {"spider", false, true}};
  for (const Case& c : cases) {
    ChildProcess child([&c] {
      Shell::Options& options = *globalContext.options;
      options.setByLongName("input_file", "/a/folder/with/a/long/name/SOME_PROBLEM_WITH_A_LONG_NAME-1.p");
      options.setByLongName("test_id", "a_test_id_longer_than_any_short_string");
      options.setByLongName("mode", c.mode);
      Shell::ProblemIO::szsOutput = c.szsOutput;
      Shell::CASC::sliceChild = false;
      System::addExitHandler(&printAllocations, 1);
      std::cout << "start\n";
      std::cout.flush();
      countAllocations = true;
      MilliClock::onTimeLimit();
      return 0;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << c.mode;
    EXPECT_EQ(result.code, 1) << c.mode;
    EXPECT_EQ(result.output.find("SOME_PROBLEM_WITH_A_LONG_NAME-1") != std::string::npos, c.named) << result.output;
    size_t end = result.output.rfind("allocations ");
    ASSERT_NE(end, std::string::npos) << result.output;
    EXPECT_EQ(result.output.substr(end, 14), "allocations 0 ") << c.mode << " " << c.szsOutput << "\n" << result.output;
  }
}

TEST(GlobalContextTest, OutputToPipeNeedsAnOpenSection) {
  SharedPipe pipe;
  globalContext.setOutputPipe(&pipe);
  try {
    globalContext.outputStream();
    ADD_FAILURE() << "no exception";
  } catch (const InvalidOperationException& e) {
    std::ostringstream text;
    e.report(text);
    EXPECT_EQ(text.str(), "Invalid operation: Unallowed write to pipe.\n");
  }
  // Nested sections take the write lock once and give it back once.
  globalContext.lockOutput();
  globalContext.lockOutput();
  EXPECT_TRUE(pipe.holdsWrite());
  globalContext.outputStream() << "inside\n";
  globalContext.unlockOutput();
  EXPECT_TRUE(pipe.holdsWrite());
  globalContext.unlockOutput();
  EXPECT_FALSE(pipe.holdsWrite());
  globalContext.setOutputPipe(nullptr);
}

TEST(GlobalContextTest, ShortReportWaitsForRoomInStandardOutput) {
  // Standard output a pipe that holds as much as it can and that nobody
  // reads: a short report is refused, its section not opened, and what the
  // output's buffer holds stays there. Once the pipe is read, the buffer is
  // written out first and the section opens.
  ChildProcess child([] {
    int ends[2];
    if (pipe(ends) != 0) return 10;
    int saved = dup(STDOUT_FILENO);
    std::cout.flush();
    dup2(ends[1], STDOUT_FILENO);
    int flags = fcntl(ends[1], F_GETFL);
    fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    char block[4096] = {};
    size_t filled = 0;
    for (ssize_t n; (n = write(ends[1], block, sizeof(block))) > 0;) filled += static_cast<size_t>(n);
    fcntl(ends[1], F_SETFL, flags);
    std::cout << "held back";
    int code = 0;
    if (globalContext.lockOutputWithin(50)) code = 11;
    else if (globalContext.outputSectionOpen()) code = 12;
    // Drained: only the buffered text comes after the filling.
    for (size_t left = filled; code == 0 && left > 0;) {
      ssize_t n = read(ends[0], block, std::min(left, sizeof(block)));
      if (n <= 0) code = 13;
      else left -= static_cast<size_t>(n);
    }
    if (code == 0 && !globalContext.lockOutputWithin(50)) code = 14;
    if (code == 0) {
      globalContext.outputStream() << " then the report";
      globalContext.unlockOutput();
      ssize_t n = read(ends[0], block, sizeof(block));
      if (std::string(block, n > 0 ? static_cast<size_t>(n) : 0) != "held back then the report") code = 15;
    }
    dup2(saved, STDOUT_FILENO);
    return code;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}

TEST(GlobalContextTest, MemoryLimitReportsWithStatistics) {
#if TALVORO_SYSTEM_ALLOC
  GTEST_SKIP() << "blocks come from the system allocator in this build";
#endif
  ChildProcess child([] {
    PoolAllocator::toleratedLimit = PoolAllocator::usedBytes + PoolAllocator::UNIT_BYTES;
    PoolAllocator::allocateSized(PoolAllocator::UNIT_BYTES);  // two units
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.output.rfind("Memory limit exceeded!\n", 0), 0u) << result.output;
  EXPECT_NE(result.output.find("Termination reason: Memory limit\n"), std::string::npos) << result.output;
}

TEST(GlobalContextTest, BusyLoopEndsAtTheTimeLimit) {
  ChildProcess child([] {
    globalContext.options->setByLongName("time_limit", "0.3");
    MilliClock::initialize();
    globalContext.runTimer->reset();
    globalContext.runTimer->start();
    volatile unsigned long spin = 0;
    long long end = TestSupport::nowMs() + TestSupport::DEADLINE_MS;
    while (TestSupport::nowMs() < end) {
      spin = spin + 1;
    }
    return 0;  // the limit never ended the run
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.output.rfind("Time limit reached!\n", 0), 0u) << result.output;
  EXPECT_NE(result.output.find("Termination reason: Time limit\n"), std::string::npos) << result.output;
}

// A fatal signal that comes while the process waits for the pipe's write
// lock reports into the pipe once the lock is free, instead of finding a
// section open whose lock it does not hold.
TEST(GlobalContextTest, SignalWhileWaitingForTheWriteLockReportsIntoThePipe) {
  SharedPipe pipe;
  pipe.acquireWrite();
  ChildProcess child(
      [&pipe] {
        System::setSignalHandlers();
        globalContext.options->setByLongName("input_file", "waiting.p");
        globalContext.setOutputPipe(&pipe);
        ChildProcess::tell('r');
        globalContext.lockOutput();
        globalContext.outputStream() << "section after the wait\n";
        globalContext.unlockOutput();
        return 0;
      },
      true);
  ASSERT_EQ(child.await(), 'r');
  // Wait until the child sleeps in its wait for the lock.
  EXPECT_TRUE(child.awaitSleeping());
  usleep(50000);
  child.signal(SIGHUP);
  usleep(50000);
  pipe.releaseWrite();
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 2) << result.output;
  pipe.closeWriteEnd();
  pipe.acquireRead();
  std::string line;
  std::getline(*pipe.readStream(), line);
  pipe.releaseRead();
  EXPECT_EQ(line, "Aborted by signal SIGHUP on waiting.p");
}

// The time limit's end prints the problem's timeout lines only in a process
// that prints status lines, is no strategy slice and has printed no proof
// whole: a slice's parent reports the problem, and a proof keeps its status
// line as the only one.
TEST(GlobalContextTest, TimeoutLinesAreForTheProblemsOwnReporter) {
  const struct {
    bool szsOutput;
    bool sliceChild;
    int proofMark;
    bool reports;
  } cases[] = {
      {true, false, 0, true},
      {false, false, 0, false},
      {true, true, 0, false},
      {true, false, 1234, false},
  };
  ChildProcess child([&cases] {
    volatile int mark = 0;
    Shell::ProblemIO::proofMark = &mark;
    for (const auto& c : cases) {
      Shell::ProblemIO::szsOutput = c.szsOutput;
      Shell::CASC::sliceChild = c.sliceChild;
      mark = c.proofMark;
      std::cout << System::environment.reportsTimeout();
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  std::string expected;
  for (const auto& c : cases) {
    expected += c.reports ? '1' : '0';
  }
  EXPECT_EQ(result.output, expected);
}

// The first SIGTERM inside an output section, in the middle of a line, is
// held: the section's close writes it after the section's text, and so does
// the process's end, however it ends, after what standard output still
// holds and on a line of its own (the output stood inside a section).
TEST(GlobalContextTest, FirstSigtermReportWaitsForTheSectionsEndOrTheProcesss) {
  enum class End { SECTION_CLOSED, EXIT, EXIT_NOW, FATAL_SIGNAL, TIME_LIMIT };
  const std::string report = "Aborted by signal SIGTERM on Problems/PUZ001-1.p\n";
  const std::string atEnd = "first half of the line\n\n" + report;
  const struct {
    End end;
    int code;
    std::string output;  // what the output begins with
  } cases[] = {
      {End::SECTION_CLOSED, 0, "first half of the line\n" + report + "after the section\n"},
      {End::EXIT, 0, atEnd},
      {End::EXIT_NOW, 4, atEnd},
      {End::FATAL_SIGNAL, 2, atEnd},
      {End::TIME_LIMIT, 1, atEnd + "Time limit reached!\n"},
  };
  for (const auto& c : cases) {
    ChildProcess child([&c] {
      globalContext.options->setInputFile("Problems/PUZ001-1.p");
      System::setSignalHandlers();
      globalContext.lockOutput();
      globalContext.outputStream() << "first half";
      raise(SIGTERM);
      if (!System::reportHeld()) {
        return 10;
      }
      globalContext.outputStream() << " of the line\n";
      switch (c.end) {
      case End::SECTION_CLOSED:
        globalContext.unlockOutput();
        std::cout << "after the section\n";
        return System::reportHeld() ? 11 : 0;
      case End::EXIT:
        std::exit(0);
      case End::EXIT_NOW:
        System::exitNow(4);
      case End::FATAL_SIGNAL:
        raise(SIGHUP);
        break;
      case End::TIME_LIMIT:
        MilliClock::onTimeLimit();
        break;
      }
      return 12;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << static_cast<int>(c.end);
    EXPECT_EQ(result.code, c.code) << static_cast<int>(c.end);
    EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << static_cast<int>(c.end);
    EXPECT_EQ(result.output.find(report), result.output.rfind(report)) << result.output;
  }
}
