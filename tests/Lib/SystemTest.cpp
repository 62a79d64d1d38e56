#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "tests/Lib/AllocationCount.hpp"
#include "tests/Lib/ChildProcess.hpp"

using TestSupport::ChildProcess;

namespace {

// The run as the signal reports see it; each child picks one.
enum class RunKind { NO_OPTIONS, OPTIONS, OPTIONS_AND_STATISTICS, SPIDER };

bool yes() { return true; }
bool no() { return false; }
const char* inputFile() { return "Problems/PUZ001-1.p"; }
const char* problemName() { return "PUZ001-1"; }
const char* testId() { return "t7"; }
void printStatistics(std::ostream& out) { out << "STATISTICS\n"; }
long long elapsed() { return 1234; }
void noLock() {}
void flush() { std::cout.flush(); }
std::ostream& standardOutput() { return std::cout; }

// Every child describes its run in full, whatever the global context of the
// test program installed.
void describeRun(RunKind run) {
  System::Environment& e = System::environment;
  e.lockOutput = &noLock;
  e.unlockOutput = &flush;
  e.outputStream = &standardOutput;
  e.hasOptions = run == RunKind::NO_OPTIONS ? &no : &yes;
  e.spiderMode = run == RunKind::SPIDER ? &yes : &no;
  e.inputFile = &inputFile;
  e.problemName = &problemName;
  e.testId = &testId;
  e.hasStatistics = run == RunKind::OPTIONS_AND_STATISTICS || run == RunKind::SPIDER ? &yes : &no;
  e.printStatistics = &printStatistics;
  e.elapsedMilliseconds = &elapsed;
}

void printExitMark() {
  std::cout << "exit handlers ran\n";
  std::cout.flush();
}

// Whether the child ends within that many milliseconds (looked at every
// 10 ms); one that does not is killed.
bool endsWithin(ChildProcess& child, int milliseconds) {
  long long until = TestSupport::nowMs() + milliseconds;
  while (!child.hasEnded()) {
    if (TestSupport::nowMs() > until) {
      child.signal(SIGKILL);
      return false;
    }
    usleep(10000);
  }
  return true;
}

void blockSignals(std::initializer_list<int> signals, sigset_t& previous) {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int s : signals) {
    sigaddset(&blocked, s);
  }
  sigprocmask(SIG_BLOCK, &blocked, &previous);
}

} // namespace

TEST(SystemTest, SignalNames) {
  struct Case {
    int number;
    const char* name;
  } cases[] = {{1, "SIGHUP"},   {2, "SIGINT"},          {3, "SIGQUIT"},         {6, "SIGABRT"},
               {7, "SIGBUS"},   {8, "SIGFPE"},          {9, "UNKNOWN SIGNAL"},  {11, "SIGSEGV"},
               {14, "UNKNOWN SIGNAL"}, {15, "SIGTERM"}, {24, "SIGXCPU"},       {0, "UNKNOWN SIGNAL"},
               {25, "UNKNOWN SIGNAL"}, {-3, "UNKNOWN SIGNAL"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(System::signalName(c.number), c.name) << c.number;
  }
}

// The first SIGTERM, SIGQUIT or SIGXCPU reports and lets the run go on; the
// second handled signal of any kind ends the process without a report, with
// 3 once SIGINT came, else 2, running the exit handlers.
TEST(SystemTest, FirstTerminationSignalReportsAndRunContinues) {
  struct Case {
    int first;
    int second;
    RunKind run;
    const char* report;
    int code;
  } cases[] = {
      {SIGTERM, SIGTERM, RunKind::NO_OPTIONS, "Aborted by signal SIGTERM\n", 2},
      {SIGTERM, SIGTERM, RunKind::OPTIONS, "Aborted by signal SIGTERM on Problems/PUZ001-1.p\n", 2},
      {SIGQUIT, SIGXCPU, RunKind::OPTIONS_AND_STATISTICS, "Aborted by signal SIGQUIT on Problems/PUZ001-1.p\n", 2},
      {SIGXCPU, SIGINT, RunKind::OPTIONS, "Aborted by signal SIGXCPU on Problems/PUZ001-1.p\n", 3},
      // (Not SIGSEGV as second signal: user-mode emulation, which takes host
      // SIGSEGVs as guest faults, does not always deliver one sent by kill.)
      {SIGTERM, SIGHUP, RunKind::SPIDER, "", 2},
  };
  for (const Case& c : cases) {
    ChildProcess child([&c] {
      describeRun(c.run);
      System::setSignalHandlers();
      System::addExitHandler(&printExitMark, 0);
      sigset_t open;
      blockSignals({c.first, c.second}, open);
      sigdelset(&open, c.first);
      sigdelset(&open, c.second);
      ChildProcess::tell('r');
      while (!System::signalHandled) {
        sigsuspend(&open);
      }
      std::cout << "run goes on\n";
      std::cout.flush();
      ChildProcess::tell('a');
      for (;;) {
        sigsuspend(&open);
      }
      return 99;
    });
    ASSERT_EQ(child.await(), 'r');
    child.signal(c.first);
    ASSERT_EQ(child.await(), 'a');
    child.signal(c.second);
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << c.first;
    EXPECT_EQ(result.code, c.code) << c.first;
    EXPECT_EQ(result.output, std::string(c.report) + "run goes on\nexit handlers ran\n") << c.first;
  }
}

// A first SIGTERM while the program is blocked in a read does not make the
// read fail: the handler is installed to restart it.
TEST(SystemTest, TerminationSignalDoesNotBreakBlockedRead) {
  ChildProcess child([] {
    describeRun(RunKind::NO_OPTIONS);
    System::setSignalHandlers();
    ChildProcess::tell('r');
    char c = ChildProcess::receive();
    std::cout << "read " << c << " after signal " << System::signalHandled << "\n";
    return 0;
  });
  ASSERT_EQ(child.await(), 'r');
  // Wait until the child sleeps in its read, then interrupt it.
  EXPECT_TRUE(child.awaitSleeping());
  child.signal(SIGTERM);
  child.send('x');
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "Aborted by signal SIGTERM\nread x after signal 1\n");
}

// Fatal signals report (with the statistics when there are any), run the exit
// handlers and end with 2, or 3 for SIGINT.
TEST(SystemTest, FatalSignalsReportAndExit) {
  struct Case {
    int signal;
    RunKind run;
    const char* report;
    int code;
  } cases[] = {
      {SIGINT, RunKind::OPTIONS_AND_STATISTICS, "Aborted by signal SIGINT on Problems/PUZ001-1.p\nSTATISTICS\n", 3},
      {SIGSEGV, RunKind::OPTIONS_AND_STATISTICS, "Aborted by signal SIGSEGV on Problems/PUZ001-1.p\nSTATISTICS\n", 2},
      {SIGHUP, RunKind::NO_OPTIONS, "Aborted by signal SIGHUP\n", 2},
      {SIGFPE, RunKind::OPTIONS, "Aborted by signal SIGFPE\n", 2},
      {SIGILL, RunKind::OPTIONS_AND_STATISTICS, "Aborted by signal SIGILL on Problems/PUZ001-1.p\nSTATISTICS\n", 2},
      {SIGTRAP, RunKind::NO_OPTIONS, "Aborted by signal SIGTRAP\n", 2},
      {SIGABRT, RunKind::NO_OPTIONS, "Aborted by signal SIGABRT\n", 2},
      {SIGBUS, RunKind::NO_OPTIONS, "Aborted by signal SIGBUS\n", 2},
      {SIGSEGV, RunKind::SPIDER, "! PUZ001-1 12 t7\n", 2},
      {SIGINT, RunKind::SPIDER, "! PUZ001-1 12 t7\n", 3},
  };
  for (const Case& c : cases) {
    ChildProcess child([&c] {
      describeRun(c.run);
      System::setSignalHandlers();
      System::addExitHandler(&printExitMark, 1);
      raise(c.signal);
      std::cout << "not ended\n";
      return 99;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << System::signalName(c.signal);
    EXPECT_EQ(result.code, c.code) << System::signalName(c.signal);
    EXPECT_EQ(result.output, std::string(c.report) + "exit handlers ran\n") << System::signalName(c.signal);
  }
}

// A report at the process's end that standard output refuses (a full
// device, a descriptor open only for reading) is told on standard error,
// which the child points at the captured output: a fatal signal's, and a
// time limit's (as the clock writes it) that comes after the report of a
// first SIGTERM, held while the output stood inside a line, which is
// refused too and told with it once.
TEST(SystemTest, EndReportRefusedByStandardOutputIsTold) {
  struct Case {
    const char* output;
    int flags;
    int signal;
    int code;
  } cases[] = {{"/dev/full", O_WRONLY, SIGINT, 3}, {"/dev/null", O_RDONLY, SIGHUP, 2}, {"/dev/full", O_WRONLY, SIGTERM, 1}};
  for (const Case& c : cases) {
    ChildProcess child([&c] {
      describeRun(RunKind::OPTIONS_AND_STATISTICS);
      System::environment.outputAtBoundary = &no;
      System::setSignalHandlers();
      int refusing = open(c.output, c.flags);
      if (refusing < 0 || dup2(STDOUT_FILENO, STDERR_FILENO) < 0 || dup2(refusing, STDOUT_FILENO) < 0) {
        return 98;
      }
      raise(c.signal);
      System::beginReport() << "Time limit reached!\n";
      System::writeReport(true);
      System::endProcess(1);
      return 99;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << c.output;
    EXPECT_EQ(result.code, c.code) << c.output;
    EXPECT_EQ(result.output, "Error writing to standard output\n") << c.output;
  }
}

// writeWithin tells a write that failed from one that ran out of time: a
// timeout leaves errno ETIMEDOUT, a failure the failure's own.
TEST(SystemTest, WriteWithinTellsAFailureFromATimeout) {
  char bytes[PIPE_BUF] = {};
  int full = open("/dev/full", O_WRONLY);
  int readOnly = open("/dev/null", O_RDONLY);
  ASSERT_GE(full, 0);
  ASSERT_GE(readOnly, 0);
  int unread[2];
  int unreadable[2];
  ASSERT_EQ(pipe(unread), 0);
  ASSERT_EQ(pipe(unreadable), 0);
  ASSERT_EQ(fcntl(unread[1], F_SETFL, O_NONBLOCK), 0);
  while (write(unread[1], bytes, sizeof(bytes)) > 0) {
  }
  close(unreadable[0]);
  struct Case {
    const char* name;
    int descriptor;
    int error;
  } cases[] = {{"full device", full, ENOSPC},
               {"read-only descriptor", readOnly, EBADF},
               {"pipe without reader", unreadable[1], EPIPE},
               {"pipe not read", unread[1], ETIMEDOUT}};
  // The write to the pipe without reader fails instead of ending the test.
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    errno = 0;
    long long deadline = Lib::MilliClock::systemMilliseconds() + 50;
    EXPECT_EQ(System::writeWithin(c.descriptor, bytes, sizeof(bytes), deadline), 0u) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
  signal(SIGPIPE, previous);
  for (int descriptor : {full, readOnly, unread[0], unread[1], unreadable[1]}) {
    close(descriptor);
  }
}

// A fault signal sent by another process waits, inside a section of
// ending signals blocked, until the section ends, as the ending ones do: the
// steps of the section all run, then the signal is reported and the exit
// handlers run. (Not SIGFPE: user-mode emulation takes a host SIGFPE as a
// fault of the emulated code and ends it whatever its mask.)
TEST(SystemTest, SentFaultSignalsWaitForTheEndOfABlockedSection) {
  for (int signal : {SIGSEGV, SIGBUS}) {
    ChildProcess child([signal] {
      describeRun(RunKind::NO_OPTIONS);
      System::setSignalHandlers();
      System::addExitHandler(&printExitMark, 1);
      {
        System::EndingSignalBlock block;
        kill(getpid(), signal);
        std::cout << "section done\n" << std::flush;
      }
      std::cout << "not ended\n";
      return 99;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << System::signalName(signal);
    EXPECT_EQ(result.output, std::string("section done\nAborted by signal ") + System::signalName(signal) +
                                 "\nexit handlers ran\n")
        << System::signalName(signal);
  }
}

// A mask left by the caller stays while the handlers are installed (a
// pending signal must not meet its default action) and is then opened for
// the handled signals only: the one that arrived while it was blocked
// reaches its handler, the clock's SIGALRM and the parent-death SIGHUP are
// delivered again, and what the program does not handle stays blocked and
// pending.
TEST(SystemTest, SignalsTheCallerBlockedAreUnblockedOnceHandled) {
  ChildProcess child([] {
    describeRun(RunKind::OPTIONS);
    const int signals[] = {SIGALRM, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1};
    sigset_t previous;
    blockSignals({SIGALRM, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1}, previous);
    raise(SIGTERM);
    raise(SIGUSR1);
    System::setSignalHandlers();
    sigset_t now;
    sigprocmask(SIG_SETMASK, nullptr, &now);
    std::cout << "installed";
    for (int s : signals) {
      std::cout << " " << sigismember(&now, s);
    }
    std::cout << "\n";
    std::cout.flush();
    System::unblockHandledSignals();
    sigprocmask(SIG_SETMASK, nullptr, &now);
    std::cout << "opened";
    for (int s : signals) {
      std::cout << " " << sigismember(&now, s);
    }
    sigset_t pending;
    sigpending(&pending);
    std::cout << "\npending " << sigismember(&pending, SIGTERM) << sigismember(&pending, SIGUSR1) << "\n";
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output,
            "installed 1 1 1 1 1\nAborted by signal SIGTERM on Problems/PUZ001-1.p\nopened 0 0 0 1 1\npending 01\n");
}

namespace {

// Recurses until the stack ends (depth never comes back to -1).
int recurseWithoutEnd(int depth) {
  if (depth == -1) {
    return 0;
  }
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return recurseWithoutEnd(depth + 1) + frame[0];
}

} // namespace

// A stack overflow is reported as any other SIGSEGV, from the alternate
// stack: the report with the statistics, the exit handlers, exit code 2.
// (Under user-mode emulation the limit does not bound the emulated stack;
// the recursion then reaches that stack's end.)
TEST(SystemTest, StackOverflowIsReported) {
  ChildProcess child([] {
    describeRun(RunKind::OPTIONS_AND_STATISTICS);
    rlimit small = {256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_STACK, &small);
    System::setSignalHandlers();
    System::addExitHandler(&printExitMark, 0);
    return recurseWithoutEnd(0);
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.output, "Aborted by signal SIGSEGV on Problems/PUZ001-1.p\nSTATISTICS\nexit handlers ran\n");
}

// Every signal whose default action ends the process and that has no
// handler of its own, real-time signals included, ends it through the exit
// handlers once endOnDefaultEndingSignals is in place, still killed by that
// signal; restoreDefaultEndingActions puts the default action back. (Not
// the last real-time signals: user-mode emulation keeps them for itself.)
TEST(SystemTest, DefaultEndingSignalsRunTheExitHandlers) {
  std::vector<int> signals = {SIGPIPE, SIGUSR1, SIGUSR2,  SIGPROF,      SIGVTALRM,   SIGIO,
                              SIGPWR,  SIGXFSZ, SIGSYS,   SIGRTMIN,     SIGRTMIN + 1, SIGRTMIN + 10};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (bool restored : {false, true}) {
    for (int s : signals) {
      ChildProcess child([s, restored] {
        System::endOnDefaultEndingSignals();
        if (restored) {
          System::restoreDefaultEndingActions();
        }
        System::addExitHandler(&printExitMark, 1);
        raise(s);
        std::cout << "not ended\n";
        return 99;
      });
      ChildProcess::Result result = child.finish();
      EXPECT_FALSE(result.exited) << s;
      EXPECT_EQ(result.signal, s) << s;
      EXPECT_EQ(result.output, restored ? "" : "exit handlers ran\n") << s << (restored ? " restored" : "");
    }
  }
}

// A signal the caller ignores stays ignored through both calls, so that a
// write past a file-size limit fails with its reason instead of ending the
// process.
TEST(SystemTest, IgnoredEndingSignalsStayIgnored) {
  for (int s : {SIGXFSZ, SIGPIPE, SIGUSR1}) {
    ChildProcess child([s] {
      signal(s, SIG_IGN);
      System::endOnDefaultEndingSignals();
      raise(s);
      System::restoreDefaultEndingActions();
      raise(s);
      std::cout << "not ended\n";
      return 0;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << s << " ended by signal " << result.signal;
    EXPECT_EQ(result.output, "not ended\n") << s;
  }
}

// Once the handlers are in place, a write past the file-size limit fails
// with EFBIG, in the process and in a child forked from it, instead of
// ending it by SIGXFSZ; the bytes up to the limit are written.
TEST(SystemTest, WritePastTheFileSizeLimitFails) {
  ChildProcess child([] {
    System::setSignalHandlers();
    std::string name = ::testing::TempDir() + "talvoro-fsize-XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    int file = mkstemp(path.data());
    unlink(path.data());
    rlimit limit = {1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // What a write of 1.5 KiB and one byte more give, into an empty file.
    auto probe = [file] {
      char block[1536] = {};
      if (ftruncate(file, 0) != 0 || lseek(file, 0, SEEK_SET) != 0) {
        return std::string("no empty file\n");
      }
      ssize_t first = write(file, block, sizeof(block));
      errno = 0;
      bool tooLarge = write(file, block, 1) == -1 && errno == EFBIG;
      return std::to_string(first) + (tooLarge ? " then EFBIG\n" : " then no failure\n");
    };
    std::cout << probe();
    std::cout.flush();
    pid_t forked = fork();
    if (forked == 0) {
      std::cout << probe();
      std::cout.flush();
      _exit(0);
    }
    int status = 0;
    waitpid(forked, &status, 0);
    std::cout << (WIFEXITED(status) ? "child exited\n" : "child killed\n");
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
  EXPECT_EQ(result.output, "1024 then EFBIG\n1024 then EFBIG\nchild exited\n");
}

// A closed standard descriptor is taken by something that fails in its
// direction, so that a file opened later does not land on it; open ones
// are left alone. The interval timers that a caller left running stop, the
// real-time one too (its SIGALRM would come before the clock's handler is
// in place).
TEST(SystemTest, InheritedStateIsSettled) {
  ChildProcess child([] {
    int report = dup(STDOUT_FILENO);
    int inputBefore = dup(STDIN_FILENO);
    itimerval timer = {{0, 100000}, {10, 0}};
    signal(SIGALRM, SIG_IGN);
    setitimer(ITIMER_REAL, &timer, nullptr);
    setitimer(ITIMER_VIRTUAL, &timer, nullptr);
    setitimer(ITIMER_PROF, &timer, nullptr);
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    System::settleInheritedState();
    std::string text;
    char c = 'x';
    errno = 0;
    text += write(STDOUT_FILENO, &c, 1) == -1 && errno == EBADF ? "stdout fails" : "stdout writable";
    errno = 0;
    text += write(STDERR_FILENO, &c, 1) == -1 && errno == EBADF ? ", stderr fails" : ", stderr writable";
    struct stat before, after;
    fstat(inputBefore, &before);
    fstat(STDIN_FILENO, &after);
    text += before.st_ino == after.st_ino && before.st_dev == after.st_dev ? ", stdin kept" : ", stdin replaced";
    int next = open("/dev/null", O_RDONLY);
    text += next > STDERR_FILENO ? ", file above 2" : ", file on " + std::to_string(next);
    bool stopped = true;
    for (int which : {ITIMER_REAL, ITIMER_VIRTUAL, ITIMER_PROF}) {
      itimerval now;
      getitimer(which, &now);
      stopped = stopped && now.it_value.tv_sec == 0 && now.it_value.tv_usec == 0;
    }
    text += stopped ? ", timers stopped" : ", timers run";
    close(STDIN_FILENO);
    System::settleInheritedState();
    errno = 0;
    text += read(STDIN_FILENO, &c, 1) == -1 && errno == EBADF ? ", stdin fails\n" : ", stdin readable\n";
    ssize_t ignored = write(report, text.data(), text.size());
    (void)ignored;
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output,
            "stdout fails, stderr fails, stdin kept, file above 2, timers stopped, stdin fails\n");
}

// The end of exit flushes standard output with the ending signals blocked
// that the exit handlers leave so; what is left to flush when standard
// output is a full pipe is flushed before them, where signals still end the
// process: the first SIGTERM reports (and waits on the pipe too), SIGINT
// ends it.
TEST(SystemTest, ExitOnAFullStandardOutputCanBeEndedBySignals) {
  ChildProcess child([] {
    describeRun(RunKind::NO_OPTIONS);
    System::setSignalHandlers();
    std::cout.flush();
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    char block[4096] = {};
    while (write(STDOUT_FILENO, block, sizeof(block)) > 0 || errno == EINTR) {
    }
    fcntl(STDOUT_FILENO, F_SETFL, flags);
    std::cout << "left to flush\n";
    ChildProcess::tell('r');
    std::exit(0);
    return 99;
  });
  ASSERT_EQ(child.await(), 'r');
  EXPECT_TRUE(child.awaitSleeping());
  child.signal(SIGTERM);
  usleep(200000);
  child.signal(SIGINT);
  bool ended = endsWithin(child, 10000);
  EXPECT_TRUE(ended) << "the exit could not be ended by SIGTERM and SIGINT";
  ChildProcess::Result result = child.finish();
  if (ended) {
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 3);
  }
}

TEST(SystemTest, SigintIgnoredWhileParentWaits) {
  ChildProcess child([] {
    describeRun(RunKind::OPTIONS_AND_STATISTICS);
    System::setSignalHandlers();
    System::ignoreSIGINT = true;
    raise(SIGINT);
    std::cout << "ignored " << System::interrupted << System::signalHandled << "\n";
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "ignored 00\n");
}

namespace {
// Each flushes, as a handler that writes must: the process may end through
// _exit right after the handlers.
void handlerA() { std::cout << "a" << std::flush; }
void handlerB() { std::cout << "b" << std::flush; }
void handlerC() { std::cout << "c" << std::flush; }
void handlerD() { std::cout << "d" << std::flush; }
void handlerE() { std::cout << "e" << std::flush; }
} // namespace

// Priority 0 before 1 (and a priority beyond the table's first capacity
// after them), newest first within a priority, once however often the
// process tries to end.
TEST(SystemTest, ExitHandlersRunOnceByPriority) {
  enum class End { EXIT_NOW, ATEXIT_HOOK, FATAL_SIGNAL };
  struct Case {
    End end;
    int code;
  } cases[] = {{End::EXIT_NOW, 4}, {End::ATEXIT_HOOK, 5}, {End::FATAL_SIGNAL, 2}};
  for (const Case& c : cases) {
    ChildProcess child([&c] {
      describeRun(RunKind::NO_OPTIONS);
      System::setSignalHandlers();
      System::addExitHandler(&handlerA, 1);
      System::addExitHandler(&handlerB, 0);
      System::addExitHandler(&handlerE, 6);
      System::addExitHandler(&handlerC, 1);
      System::addExitHandler(&handlerD, 0);
      switch (c.end) {
        case End::EXIT_NOW:
          System::onExit();
          std::cout << "|";
          std::cout.flush();
          System::exitNow(4);
        case End::ATEXIT_HOOK:
          std::exit(5);
        case End::FATAL_SIGNAL:
          raise(SIGHUP);
      }
      return 99;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_EQ(result.code, c.code);
    std::string expected = c.end == End::EXIT_NOW ? "dbcae|" : c.end == End::FATAL_SIGNAL ? "Aborted by signal SIGHUP\ndbcae" : "dbcae";
    EXPECT_EQ(result.output, expected);
  }
}

TEST(SystemTest, InitHandlersHighestPriorityFirstThenAtOnce) {
  ChildProcess child([] {
    System::addInitHandler(&handlerA, 0);
    System::addInitHandler(&handlerB, 30);
    System::addInitHandler(&handlerC, 3);
    System::addInitHandler(&handlerD, 3);
    System::addInitHandler(&handlerE, 40);
    std::cout << "|";
    System::runInitHandlers();
    std::cout << "|";
    System::addInitHandler(&handlerA, 5);
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "|ebdca|a");
}

// In spider mode the status line is printed once per process, whoever asks;
// outside spider mode never.
TEST(SystemTest, SpiderLineAtMostOnce) {
  for (RunKind run : {RunKind::SPIDER, RunKind::OPTIONS}) {
    ChildProcess child([run] {
      describeRun(run);
      System::setSignalHandlers();
      System::printSpiderLine('?');
      System::printSpiderLine('+');
      raise(SIGSEGV);
      return 99;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.output,
              run == RunKind::SPIDER ? "? PUZ001-1 12 t7\n" : "Aborted by signal SIGSEGV\n");
  }
}

TEST(SystemTest, PathsAndCharacterReplacement) {
  EXPECT_EQ(System::fileNameOf("Problems/PUZ/PUZ001-1.p"), "PUZ001-1.p");
  EXPECT_EQ(System::fileNameOf("C:\\tptp\\a.p"), "a.p");
  EXPECT_EQ(System::fileNameOf("mixed\\dir/b.p"), "b.p");
  EXPECT_EQ(System::fileNameOf("plain.p"), "plain.p");
  EXPECT_EQ(System::fileNameOf("dir/"), "");

  // The buffer is reused: a shorter string after a longer one must not pick
  // up the longer one's tail.
  EXPECT_EQ(Lib::replaceChar("a.b.c.d.e.f", '.', '_'), "a_b_c_d_e_f");
  EXPECT_EQ(Lib::replaceChar("x.y", '.', '/'), "x/y");
  EXPECT_EQ(Lib::replaceChar("", '.', '/'), "");
  EXPECT_EQ(Lib::replaceChar(std::string("n\0l", 3), '\0', '0'), "n0l");

  EXPECT_EQ(System::getPID(), getpid());
  EXPECT_GE(System::getNumberOfCores(), 1);
  EXPECT_GT(System::getSystemMemory(), 0u);
}

namespace {

void noteSignal(int signal) { TestSupport::sharedCounters()[1] = signal; }

} // namespace

// A child whose parent ended before it asked for the parent-death signal
// would never get it: it gets it at once instead; a child whose parent
// lives does not. The signal is SIGUSR1 here, noted by a handler.
TEST(SystemTest, ParentDeathSignalComesAlsoWhenTheParentEndedFirst) {
  for (bool parentEnds : {true, false}) {
    volatile int* shared = TestSupport::sharedCounters();
    shared[0] = 0;  // the child's pid
    shared[1] = 0;  // the signal it got
    shared[2] = 0;  // set once it asked
    ChildProcess middle([parentEnds] {
      pid_t parent = getpid();
      pid_t child = Lib::ForkManager::instance().fork();
      if (child == 0) {
        signal(SIGUSR1, &noteSignal);
        TestSupport::sharedCounters()[0] = getpid();
        if (parentEnds) {
          TestSupport::eventually([parent] { return getppid() != parent; });
        }
        System::setParentDeathSignal(SIGUSR1);
        TestSupport::sharedCounters()[2] = 1;
        _exit(0);
      }
      if (parentEnds) {
        _exit(0);
      }
      TestSupport::eventually([] { return TestSupport::sharedCounters()[2] != 0; });
      int status;
      waitpid(child, &status, 0);
      return 0;
    });
    middle.finish();
    EXPECT_TRUE(TestSupport::eventually([shared] { return shared[2] != 0; })) << parentEnds;
    EXPECT_EQ(shared[1], parentEnds ? SIGUSR1 : 0) << parentEnds;
  }
}

// A process inside an allocation, as the allocator's lock holds it: the
// allocation that comes first waits for good (until a signal ends the
// process), and so does any that a signal handler starts on top of it. In
// the sanitizer build the allocations of the C library and of the
// sanitizer's own hooks, which do not go through operator new, wait too.
// The first one tells 'h' once it waits, and 's' once a signal has been
// handled and it waits again.
namespace {

volatile bool allocatorHeld = false;
volatile bool allocationInside = false;

void holdAllocation() {
  if (!allocatorHeld) {
    return;
  }
  sigset_t all, open;
  sigfillset(&all);
  // In a handler, open is the handler's mask: every signal blocked.
  sigprocmask(SIG_BLOCK, &all, &open);
  bool first = !allocationInside;
  allocationInside = true;
  if (first) {
    ChildProcess::tell('h');
  }
  bool toldHandled = false;
  for (;;) {
    if (first && System::signalHandled && !toldHandled) {
      toldHandled = true;
      ChildProcess::tell('s');
    }
    sigsuspend(&open);
  }
}

#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
void holdMalloc(const volatile void*, size_t) { holdAllocation(); }
// The sanitizer installs a malloc hook only with a free hook beside it.
void ignoreFree(const volatile void*) {}
#endif

// Stops the process inside an allocation; returns never.
void allocateWhileHeld() {
#ifdef __SANITIZE_ADDRESS__
  __sanitizer_install_malloc_and_free_hooks(&holdMalloc, &ignoreFree);
#endif
  TestSupport::allocationHook = &holdAllocation;
  allocatorHeld = true;
  delete[] new char[64];
}

// The exit handlers' mark, with write(2): nothing is allocated by it.
void writeExitMark() {
  const char text[] = "exit handlers ran\n";
  ssize_t ignored = write(STDOUT_FILENO, text, sizeof(text) - 1);
  (void)ignored;
}

// The limit passes once the process is inside the allocation.
bool limitPassed() { return allocationInside; }

} // namespace

// Every handler that ends the process, whatever it interrupted (here an
// allocation that holds the allocator), prints its report, runs the exit
// handlers and ends, with the exit code or signal of its kind. What standard
// output held unwritten comes before the report, once. (The fault signals
// take the path of SIGABRT; sent from outside, user-mode emulation takes
// them as faults of the emulated code.)
TEST(SystemTest, EndingHandlersEndAProcessInsideAnAllocation) {
  enum class Ending { SIGNALS, TIME_LIMIT, DEFAULT_ACTION };
  struct Case {
    const char* name;
    Ending ending;
    std::vector<int> signals;
    const char* pending;
    bool exited;
    int value;
    const char* output;
  };
  const std::string on = " on Problems/PUZ001-1.p\n";
  const std::string hangUp = "Aborted by signal SIGHUP" + on + "STATISTICS\n";
  const std::string interrupt = "Aborted by signal SIGINT" + on + "STATISTICS\n";
  const std::string terminate = "Aborted by signal SIGTERM" + on;
  const std::string cpu = "Aborted by signal SIGXCPU" + on;
  const std::string abort = "Aborted by signal SIGABRT" + on + "STATISTICS\n";
  const Case cases[] = {
      {"SIGHUP", Ending::SIGNALS, {SIGHUP}, "", true, 2, hangUp.c_str()},
      {"SIGHUP after unwritten text", Ending::SIGNALS, {SIGHUP}, "unwritten\n", true, 2, "unwritten\n"},
      {"SIGINT", Ending::SIGNALS, {SIGINT}, "", true, 3, interrupt.c_str()},
      {"SIGTERM twice", Ending::SIGNALS, {SIGTERM, SIGTERM}, "", true, 2, terminate.c_str()},
      {"SIGXCPU then SIGHUP", Ending::SIGNALS, {SIGXCPU, SIGHUP}, "", true, 2, cpu.c_str()},
      {"SIGABRT", Ending::SIGNALS, {SIGABRT}, "", true, 2, abort.c_str()},
      {"time limit", Ending::TIME_LIMIT, {}, "", true, 1, "Time limit reached!\nSTATISTICS\n"},
      {"SIGUSR1 to its default action", Ending::DEFAULT_ACTION, {SIGUSR1}, "", false, SIGUSR1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildProcess child([&c] {
      describeRun(RunKind::OPTIONS_AND_STATISTICS);
      System::setSignalHandlers();
      System::endOnDefaultEndingSignals();
      System::addExitHandler(&writeExitMark, 1);
      if (c.ending == Ending::TIME_LIMIT) {
        Lib::MilliClock::timeLimitReached = &limitPassed;
        Lib::MilliClock::initialize();
      }
      std::cout << c.pending;
      allocateWhileHeld();
      return 99;
    });
    ASSERT_EQ(child.await(), 'h');
    for (size_t i = 0; i < c.signals.size(); i++) {
      child.signal(c.signals[i]);
      if (i + 1 < c.signals.size()) {
        // Handled, and back inside the allocation.
        ASSERT_EQ(child.await(), 's');
      }
    }
    // A generous bound for an end that takes milliseconds.
    bool ended = endsWithin(child, 20000);
    EXPECT_TRUE(ended) << "the process did not end inside the allocation";
    ChildProcess::Result result = child.finish();
    if (!ended) {
      continue;
    }
    EXPECT_EQ(result.exited, c.exited);
    EXPECT_EQ(c.exited ? result.code : result.signal, c.value);
    std::string expected = c.output;
    if (c.pending[0] != '\0') {
      expected += hangUp;
    }
    EXPECT_EQ(result.output, expected + "exit handlers ran\n");
  }
}
