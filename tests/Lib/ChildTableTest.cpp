#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Lib/ChildTable.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::ChildTable;
using TestSupport::ChildProcess;

namespace {

long long now() { return Lib::MilliClock::systemMilliseconds(); }

// What a child of the table does until it ends, or is ended.
enum class Body {
  SEARCH,             // runs for good
  RESULT,             // writes its result, and never ends by itself
  RESULT_LATE,        // the same from within the grace on
  BUSY,               // holds data and delivers nothing
  PROGRESS,           // holds data, delivering some every 20 ms, for
                      // twice its stall bound
  STOPPED_ONCE,       // stops itself once, then runs for twice its stall
                      // bound without holding data
};

// Spends the milliseconds by the clock, whatever stops the process meanwhile.
void runFor(long long milliseconds, bool delivering) {
  long long end = now() + milliseconds;
  while (now() < end) {
    if (delivering) {
      ChildTable::noteBusy();
    }
    usleep(20000);
    if (delivering) {
      ChildTable::noteProgress();
    }
  }
}

// stallMilliseconds: the child's stall bound, which the bodies that must
// not be cut outlast.
[[noreturn]] void run(Body body, int stallMilliseconds = 0) {
  switch (body) {
  case Body::SEARCH:
    for (;;) {
      pause();
    }
  case Body::RESULT:
    for (;;) {
      usleep(1000);
    }
  case Body::RESULT_LATE:
    usleep(250000);
    for (;;) {
      usleep(1000);
    }
  case Body::BUSY:
    ChildTable::noteBusy();
    for (;;) {
      pause();
    }
  case Body::PROGRESS:
    runFor(2LL * stallMilliseconds, true);
    _exit(7);
  case Body::STOPPED_ONCE:
    raise(SIGSTOP);
    runFor(2LL * stallMilliseconds, false);
    _exit(7);
  }
  _exit(1);
}

// A process that stops the child for 50 ms every 300 ms, as job control or
// a CPU limiter would, until the child is gone; 0 if it could not be made.
pid_t startPulses(pid_t child) {
  pid_t pulser = fork();
  if (pulser == 0) {
    for (int i = 0; i < 100 && kill(child, SIGSTOP) == 0; i++) {
      usleep(50000);
      kill(child, SIGCONT);
      usleep(250000);
    }
    _exit(0);
  }
  return pulser > 0 ? pulser : 0;
}

} // namespace

// A deadline ends a child (continued, then killed after the grace) whatever
// it does, a search or the writing of a result, begun before the deadline
// or within the grace; a child that stays busy without progress (or
// stopped) past its stall bound is cut, one that makes progress or goes on
// once continued is not, however long past the bound it runs. A stall
// counts from the last progress, however often the child is stopped and
// continued from outside meanwhile.
TEST(ChildTableTest, DeadlinesEndSearchesAndStallsCutChildren) {
  const struct {
    Body body;
    int deadlineMilliseconds;  // -1 for none
    int stallMilliseconds;
    bool pulsed;  // stopped and continued from outside again and again
    bool killed;
    bool stalled;
  } cases[] = {
      {Body::SEARCH, 100, 0, false, true, false},
      {Body::RESULT, 100, 0, false, true, false},
      {Body::RESULT_LATE, 100, 0, false, true, false},
      {Body::BUSY, -1, 200, false, true, true},
      {Body::BUSY, -1, 600, true, true, true},
      // The bodies outlast their bounds, which are ten times what they need
      // between two progresses (20 ms, and a pulse's 50 ms), or for the
      // table to continue a stopped child.
      {Body::PROGRESS, -1, 1000, false, false, false},
      {Body::PROGRESS, -1, 1000, true, false, false},
      {Body::STOPPED_ONCE, -1, 1000, false, false, false},
  };
  // The cases run side by side; each in a process of its own.
  std::vector<std::unique_ptr<ChildProcess>> parents;
  for (const auto& c : cases) {
    parents.push_back(std::make_unique<ChildProcess>([&c]() -> int {
      ChildTable& table = ChildTable::instance();
      ChildTable::Watch watch;
      if (c.deadlineMilliseconds >= 0) {
        watch.deadline = now() + c.deadlineMilliseconds;
      }
      watch.graceMilliseconds = 1000;
      watch.stallMilliseconds = c.stallMilliseconds;
      pid_t pid = table.fork(watch);
      if (pid == 0) {
        run(c.body, c.stallMilliseconds);
      }
      pid_t pulser = c.pulsed ? startPulses(pid) : 0;
      // Every case ends, by itself or by the table; the bound only keeps a
      // failed one from holding the test.
      ChildTable::End end = table.wait(pid, now() + 60000);
      if (pulser > 0) {
        kill(pulser, SIGKILL);
        table.wait(pulser);
      }
      std::cout << (end.pid == pid ? "reaped" : "not reaped") << (end.killed ? " killed" : "")
                << (end.stalled ? " stalled" : "") << (end.exitedWith(7) ? " exit 7" : "") << " known "
                << table.isKnown(pid) << '\n';
      if (end.pid != pid) {
        // Nothing of a failed case outlives it.
        table.killNow(pid);
        table.wait(pid);
      }
      return 0;
    }));
  }
  for (size_t i = 0; i < parents.size(); i++) {
    const auto& c = cases[i];
    ChildProcess::Result result = parents[i]->finish();
    std::string expected = std::string("reaped") + (c.killed ? " killed" : "") + (c.stalled ? " stalled" : "") +
                           (c.killed ? "" : " exit 7") + " known 0\n";
    EXPECT_EQ(result.output, expected) << static_cast<int>(c.body) << (c.pulsed ? " pulsed" : "");
  }
}

// What follows a reap (the entry's removal, the reap handlers that give
// back what was held for the child) runs with ending signals blocked, so
// that no exit handler comes between; the wait restores the mask.
namespace {
volatile int reapedWithTermBlocked = -1;
void noteMaskAtReap(pid_t) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  reapedWithTermBlocked = sigismember(&mask, SIGTERM);
}
} // namespace

TEST(ChildTableTest, ReapAndItsBookkeepingRunWithEndingSignalsBlocked) {
  ChildProcess parent([]() -> int {
    Lib::ForkManager::instance().registerReapHandler(&noteMaskAtReap);
    ChildTable& table = ChildTable::instance();
    pid_t pid = table.fork(ChildTable::Watch());
    if (pid == 0) {
      _exit(7);
    }
    ChildTable::End end = table.wait(pid);
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    std::cout << "exit 7 " << end.exitedWith(7) << " known " << table.isKnown(pid) << " blocked at reap "
              << reapedWithTermBlocked << " after " << sigismember(&mask, SIGTERM) << '\n';
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.output, "exit 7 1 known 0 blocked at reap 1 after 0\n");
}

// The ending that the process asks for sends the child's ending signal
// after SIGCONT, also to a stopped child, which both end on (the grace is
// far longer than the test); endAndReapAll leaves no child and no entry; a
// wait with no child to wait for reports it and drops the entry.
TEST(ChildTableTest, EndingSequenceReachesEveryChild) {
  ChildProcess parent([]() -> int {
    ChildTable& table = ChildTable::instance();
    ChildTable::Watch watch;
    watch.endingSignal = SIGTERM;
    watch.graceMilliseconds = 600000;
    pid_t searching = table.fork(watch);
    if (searching == 0) {
      run(Body::SEARCH);
    }
    pid_t stopped = table.fork(watch);
    if (stopped == 0) {
      raise(SIGSTOP);
      run(Body::SEARCH);
    }
    // Until the child has stopped; the table's wait still sees the stop.
    siginfo_t info;
    waitid(P_PID, static_cast<id_t>(stopped), &info, WSTOPPED | WNOWAIT);
    table.endAll();
    std::set<std::string> ends;
    for (int i = 0; i < 2; i++) {
      ChildTable::End end = table.wait();
      ends.insert(std::string(end.pid == stopped ? "stopped" : "searching") + " ended by " +
                  (!end.exited && !end.killed ? System::signalName(end.value) : "something else") + "\n");
    }
    for (const std::string& line : ends) {
      std::cout << line;
    }
    pid_t third = table.fork(watch);
    if (third == 0) {
      run(Body::SEARCH);
    }
    table.endAndReapAll();
    std::cout << "left " << table.size() << '\n';
    ChildTable::End end = table.wait(-1, now() + 100);
    std::cout << "wait " << end.pid << '\n';
    table.add(getpid(), watch);
    end = table.wait(getpid());
    std::cout << "wait " << end.pid << " known " << table.isKnown(getpid()) << '\n';
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.output, "searching ended by SIGTERM\nstopped ended by SIGTERM\nleft 0\nwait -1\nwait -1 known 0\n");
}

// A posted outcome comes once, before the child's end, which a later wait
// reaps as any other; the child keeps its entry in between.
TEST(ChildTableTest, PostedOutcomeComesBeforeTheEnd) {
  ChildProcess parent([]() -> int {
    ChildTable& table = ChildTable::instance();
    pid_t pid = table.fork(ChildTable::Watch());
    if (pid == 0) {
      ChildTable::postOutcome(5);
      ChildTable::postOutcome(6);
      run(Body::SEARCH);
    }
    ChildTable::End posted = table.wait();
    std::cout << "posted " << (posted.pid == pid) << posted.posted << posted.exitedWith(5) << " known "
              << table.isKnown(pid) << '\n';
    table.killNow(pid);
    ChildTable::End end = table.wait(pid);
    std::cout << "ended " << (end.pid == pid) << end.posted << end.killed << " known " << table.isKnown(pid)
              << '\n';
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.output, "posted 111 known 1\nended 101 known 0\n");
}

// What a process that adopts orphans is handed by a child that ended before
// its own children (one of them stopped for good, which never acts on a
// hang-up) is killed and reaped by reapAdopted once its time is up; a child
// with an entry is left to its own ending sequence.
TEST(ChildTableTest, AdoptedChildrenLeftAtTheEndAreKilledAndReaped) {
  ChildProcess parent([]() -> int {
    if (!ChildTable::adoptOrphans()) {
      return 77;
    }
    ChildTable& table = ChildTable::instance();
    pid_t kept = table.fork(ChildTable::Watch());
    if (kept == 0) {
      run(Body::SEARCH);
    }
    int ids[2];
    if (pipe(ids) != 0) {
      return 4;
    }
    pid_t middle = table.fork(ChildTable::Watch());
    if (middle == 0) {
      pid_t orphans[2];
      for (int i = 0; i < 2; i++) {
        orphans[i] = fork();
        if (orphans[i] == 0) {
          // Nothing of the test's output stays open in them.
          int nowhere = open("/dev/null", O_WRONLY);
          dup2(nowhere, STDOUT_FILENO);
          dup2(nowhere, STDERR_FILENO);
          if (i == 0) {
            raise(SIGSTOP);
          }
          run(Body::SEARCH);
        }
      }
      ssize_t written = write(ids[1], orphans, sizeof(orphans));
      _exit(written == static_cast<ssize_t>(sizeof(orphans)) ? 0 : 1);
    }
    pid_t orphans[2];
    if (read(ids[0], orphans, sizeof(orphans)) != static_cast<ssize_t>(sizeof(orphans))) {
      return 5;
    }
    ChildTable::End end = table.reap(middle);
    auto state = [](pid_t pid) {
      char path[64];
      snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
      FILE* file = fopen(path, "r");
      char text[512] = "";
      if (file) {
        size_t n = fread(text, 1, sizeof(text) - 1, file);
        text[n] = '\0';
        fclose(file);
      }
      const char* close = strrchr(text, ')');
      return close && close[1] == ' ' ? close[2] : '?';
    };
    TestSupport::eventually([&] { return state(orphans[0]) == 'T'; });
    std::cout << "middle " << end.exitedWith(0) << " stopped " << (state(orphans[0]) == 'T') << '\n';
    table.reapAdopted(now());
    std::cout << "orphans gone " << (kill(orphans[0], 0) != 0) << (kill(orphans[1], 0) != 0) << " kept "
              << (kill(kept, 0) == 0) << table.isKnown(kept) << '\n';
    for (pid_t orphan : orphans) {
      if (kill(orphan, SIGKILL) == 0) {
        waitpid(orphan, nullptr, 0);
      }
    }
    table.endAndReapAll();
    siginfo_t info;
    std::cout << "no child " << (waitid(P_ALL, 0, &info, WEXITED | WNOHANG) != 0 && errno == ECHILD) << '\n';
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  if (result.code == 77) {
    GTEST_SKIP() << "this system does not let a process adopt orphans";
  }
  EXPECT_EQ(result.output, "middle 1 stopped 1\norphans gone 11 kept 11\nno child 1\n");
}
