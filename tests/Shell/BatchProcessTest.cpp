#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Shell/CASC/BatchOutputFile.hpp"
#include "Shell/CASC/BatchProblem.hpp"
#include "Shell/CASC/SliceOutput.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Property.hpp"
#include "Shell/TptpTestSupport.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Shell::CASC::BatchOutputFile;
using Shell::CASC::BatchProblem;
using TestSupport::ChildProcess;

namespace {

// A solver whose writer and slices are plain children that end as a test
// tells them to.
class ProbeProblem : public BatchProblem {
public:
  explicit ProbeProblem(const std::string& output = "probe.out")
      : BatchProblem(0, "probe.p", output, Shell::Property()) {}
  void setWriter(pid_t pid) {
    writerPid = pid;
    Lib::ChildTable::instance().add(pid, writerWatch());
  }
  Lib::SharedPipe& pipe() { return outputPipe; }
  using BatchProblem::endChildrenAtExitOfThisProcess;
  // A slice killed once the monotonic milliseconds pass the deadline,
  // with its output (an empty one of its own when none is given).
  void addSlice(pid_t pid, long long deadline = NO_DEADLINE, Shell::CASC::SliceOutput* output = nullptr) {
    runningSlices.push(pid);
    watcher.add(pid, output ? output : new Shell::CASC::SliceOutput());
    Lib::ChildTable::instance().add(pid, sliceWatch(deadline));
  }
  // A slice that has its proof whole in its output, then waits the
  // milliseconds and exits with the code or dies by the signal.
  pid_t addProvedSlice(int milliseconds, int code, int signal = 0);
  // Forks the real writer; this process keeps the pipe's write end.
  pid_t forkWriter() {
    std::cout.flush();
    pid_t writer = Lib::ChildTable::instance().fork(writerWatch());
    if (writer == 0) {
      runWriter();
    }
    writerPid = writer;
    outputPipe.closeReadEnd();
    return writer;
  }
};

// Writes the marks of a result's beginning and (when whole) its wholeness
// into this slice's channel; what the slice prints after a result that is
// not whole belongs to the result.
void writeResult(bool whole) {
  Shell::ProblemIO::markResult(Shell::ProblemIO::ResultMark::BEGINS);
  if (whole) {
    Shell::ProblemIO::markResult(Shell::ProblemIO::ResultMark::WHOLE);
  }
  std::cout << std::flush;
}

// A child that waits the milliseconds, then exits with the code or, when
// the code is negative, dies by the signal. With an output, it prints into
// it and writes its proof whole there once the time has passed.
pid_t child(int milliseconds, int code, int signal = 0, Shell::CASC::SliceOutput* proved = nullptr) {
  std::cout.flush();
  pid_t pid = Lib::ForkManager::instance().fork();
  if (pid == 0) {
    if (proved) {
      proved->becomeSliceOutput();
    }
    usleep(static_cast<useconds_t>(milliseconds) * 1000);
    if (proved) {
      writeResult(true);
    }
    if (code < 0) {
      std::signal(signal, SIG_DFL);
      raise(signal);
    }
    _exit(code);
  }
  return pid;
}

// Waits (at most a minute) until the process catches the signal, as its
// status in /proc tells.
bool catchesSignal(pid_t pid, int signal) {
  const unsigned long long bit = 1ull << (signal - 1);
  for (int i = 0; i < 6000; i++) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.compare(0, 7, "SigCgt:") == 0 && (std::stoull(line.substr(7), nullptr, 16) & bit)) {
        return true;
      }
    }
    usleep(10000);
  }
  return false;
}

pid_t ProbeProblem::addProvedSlice(int milliseconds, int code, int signal) {
  Shell::CASC::SliceOutput* output = new Shell::CASC::SliceOutput();
  pid_t pid = child(milliseconds, code, signal, output);
  output->closeWriteEnd();
  addSlice(pid, NO_DEADLINE, output);
  return pid;
}

void printLostProofFiles() { std::cout << "lost proof files " << BatchOutputFile::lostProofFiles() << std::flush; }

std::string line(pid_t pid, const char* outcome) {
  return "terminated slice pid " + std::to_string(pid) + " (" + outcome + ")\n";
}

// A writer that ends with 0 is no successful slice; a slice that exits 1 or
// dies by a signal fails, and so does one that exits 0 without its proof
// finished in its output; only a slice's exit 0 with its proof succeeds,
// which ends the other slices and the solver with 0.
TEST(BatchProcessTest, OnlyASlicesExitZeroSucceeds) {
  ChildProcess solver([] {
    ProbeProblem problem;
    problem.setWriter(child(0, 0));
    pid_t failing = child(100, 0);
    pid_t killed = child(200, -1, SIGPIPE);
    for (pid_t slice : {failing, killed, child(600000, 1)}) {
      problem.addSlice(slice);
    }
    pid_t succeeding = problem.addProvedSlice(300, 0);
    // The expected lines first, then the lines of the waits.
    std::cout << line(failing, "fail") << line(killed, "fail") << line(succeeding, "success") << std::flush;
    problem.waitForSlice();
    problem.waitForSlice();
    std::cout << "two returned\n" << std::flush;
    problem.waitForSlice();
    std::cout << "returned\n";
    return 5;
  });
  ChildProcess::Result result = solver.finish();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0);
  // The two failures may end in either order where forks are slow.
  std::vector<std::string> lines;
  std::istringstream text(result.output);
  for (std::string l; std::getline(text, l);) {
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 7u) << result.output;
  EXPECT_EQ(lines[5], "two returned");
  std::sort(lines.begin(), lines.begin() + 2);
  std::sort(lines.begin() + 3, lines.begin() + 5);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            std::vector<std::string>({lines[3], lines[4], lines[6]}));
}

// A slice whose proof is in its output whole (marked so in its stream)
// solves the problem however it ends after that, by an exit code or a
// signal: the solver ends with 0, reports the slice's end on standard
// error and counts it with the lost proof files. A slice that fails
// without the mark still fails.
TEST(BatchProcessTest, SliceThatFailsAfterItsProofSucceeds) {
  const struct {
    int code;
    int signal;
    const char* how;
  } cases[] = {{1, 0, "with exit code 1"}, {2, 0, "with exit code 2"}, {-1, SIGHUP, "by signal SIGHUP"},
               {-1, SIGXFSZ, "by signal SIGXFSZ"}};
  for (const auto& c : cases) {
    ChildProcess solver([&c]() -> int {
      dup2(1, 2);
      BatchOutputFile::startCounting();
      System::addExitHandler(&printLostProofFiles, 1);
      ProbeProblem problem;
      problem.setWriter(child(0, 0));
      pid_t unproved = child(0, 1);
      problem.addSlice(unproved);
      problem.waitForSlice();
      problem.addProvedSlice(100, c.code, c.signal);
      pid_t endless = child(600000, 1);
      problem.addSlice(endless);
      problem.waitForSlice();
      Lib::ChildTable::instance().killNow(endless);
      Lib::ChildTable::instance().wait(endless);
      printLostProofFiles();
      return 5;
    });
    ChildProcess::Result result = solver.finish();
    ASSERT_TRUE(result.exited);
    const std::string& out = result.output;
    EXPECT_EQ(result.code, 0) << c.how;
    std::string report = std::string("The slice that printed the proof of probe.p ended ") + c.how + " after it\n";
    size_t fail = out.find(" (fail)\n");
    size_t reported = out.find(report);
    size_t success = out.find(" (success)\n");
    ASSERT_NE(reported, std::string::npos) << out;
    EXPECT_LT(fail, reported) << out;
    EXPECT_LT(reported, success) << out;
    EXPECT_EQ(out.find(" (fail)\n", fail + 1), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 18), "lost proof files 1") << out;
  }
}

// A slice past its deadline is continued (a stopped one never reaches its
// own time limit) and, still there a little later, killed: it fails.
TEST(BatchProcessTest, SlicePastItsDeadlineIsKilled) {
  ChildProcess solver([]() -> int {
    ProbeProblem problem;
    pid_t stopped = Lib::ForkManager::instance().fork();
    if (stopped == 0) {
      raise(SIGSTOP);
      for (;;) {
        pause();
      }
    }
    problem.addSlice(stopped, Lib::MilliClock::systemMilliseconds() + 300);
    std::cout << line(stopped, "fail") << std::flush;
    problem.waitForSlice();
    return 5;
  });
  ChildProcess::Result result = solver.finish();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.code, 5);
  ASSERT_NE(result.output.find(" (fail)\n"), std::string::npos) << result.output;
  size_t half = result.output.size() / 2;
  EXPECT_EQ(result.output.substr(0, half), result.output.substr(half));
}

// A slice writes into its own channel, and a result that is not whole
// when the slice ends is not delivered: a slice killed while it writes its
// result, or one that exits in the middle of it, leaves nothing of it in
// the output and loses no file; a failing slice's own lines are delivered,
// also when it is killed.
TEST(BatchProcessTest, OnlyAWholeResultIsDelivered) {
  const struct {
    bool killed;
    bool resultBegun;
    bool delivered;
  } cases[] = {{true, true, false}, {false, true, false}, {false, false, true}, {true, false, true}};
  for (const auto& c : cases) {
    ChildProcess solver([&c]() -> int {
      dup2(1, 2);
      BatchOutputFile::startCounting();
      ProbeProblem problem;
      Shell::CASC::SliceOutput* output = new Shell::CASC::SliceOutput();
      std::cout.flush();
      pid_t slice = Lib::ForkManager::instance().fork();
      if (slice == 0) {
        output->becomeSliceOutput();
        if (c.resultBegun) {
          writeResult(false);
        }
        std::cout << "slice lines" << std::endl;
        if (!c.killed) {
          _exit(1);
        }
        for (;;) {
          pause();
        }
      }
      output->closeWriteEnd();
      // The slice's lines are written before it is killed.
      pollfd written = {output->readDescriptor(), POLLIN, 0};
      poll(&written, 1, TestSupport::DEADLINE_MS);
      problem.addSlice(slice, c.killed ? Lib::MilliClock::systemMilliseconds() : Lib::ChildTable::NO_DEADLINE, output);
      problem.waitForSlice();
      std::cout << "failures " << BatchOutputFile::failures() << '\n';
      return 0;
    });
    ChildProcess::Result result = solver.finish();
    ASSERT_TRUE(result.exited);
    std::string last = std::string(c.delivered ? "slice lines\n" : "") + "terminated slice pid ";
    EXPECT_EQ(result.output.substr(0, last.size()), last) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - 19), " (fail)\nfailures 0\n") << result.output;
  }
}

// finish waits for the slices still running; a success among them is a
// success. Otherwise it writes the closing lines, waits for the writer and
// ends with 1.
TEST(BatchProcessTest, FinishReapsRunningSlicesFirst) {
  ChildProcess late([]() -> int {
    ProbeProblem problem;
    problem.setWriter(child(300, 0));
    pid_t slice = problem.addProvedSlice(100, 0);
    std::cout << line(slice, "success") << std::flush;
    problem.finish();
  });
  ChildProcess::Result lateResult = late.finish();
  ASSERT_TRUE(lateResult.exited);
  EXPECT_EQ(lateResult.code, 0);
  size_t half = lateResult.output.size() / 2;
  EXPECT_EQ(lateResult.output.substr(0, half), lateResult.output.substr(half));

  ChildProcess failed([]() -> int {
    Lib::globalContext.options->setInputFile("dir/probe.p");
    ProbeProblem problem;
    // A writer gone before the closing lines would take them with it.
    problem.setWriter(child(3000, 0));
    problem.addSlice(child(100, 1));
    problem.finish();
  });
  ChildProcess::Result failedResult = failed.finish();
  ASSERT_TRUE(failedResult.exited);
  EXPECT_EQ(failedResult.code, 1);
  const std::string& out = failedResult.output;
  // Its own line comes before its outcome is posted, the closing lines
  // after.
  EXPECT_NE(out.find(" (fail)\nterminated solver pid "), std::string::npos) << out;
  EXPECT_NE(out.find(" (fail)\n% Proof not found in time "), std::string::npos) << out;
  const std::string closing = " s\n% SZS status GaveUp for probe\n";
  ASSERT_GE(out.size(), closing.size());
  EXPECT_EQ(out.substr(out.size() - closing.size()), closing) << out;
}

// After a slice's success the solver still waits for its writer: a writer
// that does not end with exit code 0 and has not reported the file itself
// loses it, which is reported on standard error and counted for the batch
// process, as a failed write is. The solver's own outcome stands.
TEST(BatchProcessTest, WriterThatEndsBadlyLosesTheOutputFile) {
  const std::string lost = "Cannot write output file probe.out of problem probe.p: ";
  const struct {
    int code;
    int signal;
    bool writerReports;  // the writer counts a failure of its own first
    std::string report;  // empty for none
  } cases[] = {
      {0, 0, false, ""},
      {-1, SIGKILL, false, lost + "its writer was ended by signal SIGKILL\n"},
      {-1, SIGSEGV, false, lost + "its writer was ended by signal SIGSEGV\n"},
      {-1, SIGXFSZ, false, lost + "its writer was ended by signal SIGXFSZ\n"},
      {1, 0, false, lost + "its writer ended with exit code 1\n"},
      {1, 0, true, ""},
  };
  for (const auto& c : cases) {
    ChildProcess solver([&c]() -> int {
      dup2(1, 2);
      BatchOutputFile::startCounting();
      ProbeProblem problem;
      problem.setWriter(child(200, c.code, c.signal));
      problem.addProvedSlice(0, 0);
      if (c.writerReports) {
        BatchOutputFile::report("write", "probe.out", "probe.p", "Broken pipe");
        std::cout << "failures " << BatchOutputFile::failures() << '\n' << std::flush;
      }
      problem.waitForSlice();
      return 5;
    });
    ChildProcess::Result result = solver.finish();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0) << c.report;
    std::string expected = c.writerReports ? lost + "Broken pipe\nfailures 1\n" : "";
    EXPECT_EQ(result.output.substr(0, expected.size()), expected);
    std::string rest = result.output.substr(std::min(expected.size(), result.output.size()));
    // The success line first, then what the solver reports, once (an
    // emulator may tell of the writer's signal in between).
    size_t end = rest.find(" (success)\n");
    ASSERT_NE(end, std::string::npos) << result.output;
    rest = rest.substr(end + 11);
    ASSERT_GE(rest.size(), c.report.size()) << rest;
    EXPECT_EQ(rest.substr(rest.size() - c.report.size()), c.report) << c.code << " " << c.signal;
    EXPECT_EQ(rest.find("Cannot") == rest.size() - c.report.size(), !c.report.empty()) << rest;
  }
}

// However the solver learns of its writer's end, while it runs or in its
// exit handler, the writer's end is told the same way, its signal named.
TEST(BatchProcessTest, WritersEndIsToldTheSameWayOnEveryPath) {
  for (bool atExit : {false, true}) {
    ChildProcess solver([atExit]() -> int {
      dup2(1, 2);
      BatchOutputFile::startCounting();
      ProbeProblem problem;
      pid_t writer = child(0, -1, SIGKILL);
      problem.setWriter(writer);
      if (atExit) {
        problem.endChildrenAtExitOfThisProcess();
        siginfo_t info;
        waitid(P_PID, static_cast<id_t>(writer), &info, WEXITED | WNOWAIT);
        System::exitNow(3);
      }
      problem.addProvedSlice(0, 0);
      problem.waitForSlice();
      return 5;
    });
    ChildProcess::Result result = solver.finish();
    EXPECT_NE(result.output.find("Cannot write output file probe.out of problem probe.p: its writer was ended by "
                                 "signal SIGKILL\n"),
              std::string::npos)
        << atExit << result.output;
  }
  const struct {
    Lib::ChildTable::End end;
    const char* loss;
  } ends[] = {
      {{1, true, 0, false, false, 0, false}, nullptr},
      {{1, true, 7, false, false, 0, false}, "its writer ended with exit code 7"},
      {{1, false, SIGSEGV, false, false, 0, false}, "its writer was ended by signal SIGSEGV"},
      {{1, false, SIGKILL, true, true, 0, false}, BatchProblem::WRITER_STALLED},
      {{1, false, SIGKILL, true, false, 0, false}, "its writer did not end after its solver"},
  };
  for (const auto& e : ends) {
    char reason[BatchProblem::WRITER_LOSS_SIZE];
    const char* loss = BatchProblem::writerLoss(e.end, reason);
    EXPECT_EQ(loss ? std::string(loss) : "none", e.loss ? std::string(e.loss) : "none");
  }
}

// A writer whose file takes no more data (a fifo whose reader has stopped
// reading) still ends after its solver has ended: its first hang-up gives
// it a few seconds, and the copy, cut then, ends it with 1. The writer
// reports and counts the cut file itself, since its solver may be gone.
TEST(BatchProcessTest, HungUpWriterHeldByItsFileEnds) {
  // The orphaned writer must come to the batch process; user-mode emulators
  // may not offer that.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    GTEST_SKIP() << "no child subreaper here";
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  TptpTestSupport::TptpFolder folder;
  std::string fifo = folder.path() + "/stalled.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ChildProcess batch([&fifo]() -> int {
    dup2(1, 2);
    BatchOutputFile::startCounting();
    // The writer, orphaned, comes to this process, which reaps it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int reader = open(fifo.c_str(), O_RDWR);
    int channel[2];
    if (pipe(channel) != 0) {
      return 2;
    }
    pid_t solver = fork();
    if (solver == 0) {
      ProbeProblem problem(fifo);
      pid_t writer = problem.forkWriter();
      Lib::SharedPipe& pipe = problem.pipe();
      // More than the fifo holds, less than the fifo and the pipe together.
      pipe.acquireWrite();
      for (int i = 0; i < 1000; i++) {
        *pipe.writeStream() << std::string(99, 'x') << '\n';
      }
      pipe.releaseWrite();
      if (write(channel[1], &writer, sizeof(writer)) != sizeof(writer)) {
        _exit(2);
      }
      // The solver ends; its writer gets its parent-death hang-up.
      _exit(0);
    }
    pid_t writer = 0;
    if (read(channel[0], &writer, sizeof(writer)) != sizeof(writer)) {
      return 2;
    }
    waitpid(solver, nullptr, 0);
    int status = 0;
    while (waitpid(writer, &status, 0) == -1 && errno == EINTR) {
    }
    close(reader);
    std::cout << (WIFEXITED(status) ? "exit " : "signal ") << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status))
              << " failures " << BatchOutputFile::failures() << '\n';
    return 0;
  });
  ChildProcess::Result result = batch.finish();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.output, "Cannot write output file " + fifo +
                               " of problem probe.p: its copy was cut after its solver ended\nexit 1 failures 1\n");
}

// A hang-up that reaches the writer while its solver lives does not cut
// the copy: the solver still writes into the pipe, and its file ends whole.
TEST(BatchProcessTest, StrayHangUpLeavesTheWriterCopying) {
  TptpTestSupport::TptpFolder folder;
  std::string output = folder.path() + "/stray.out";
  ChildProcess solver([&output]() -> int {
    dup2(1, 2);
    BatchOutputFile::startCounting();
    ProbeProblem problem(output);
    pid_t writer = problem.forkWriter();
    Lib::SharedPipe& pipe = problem.pipe();
    // The hang-up must find the writer's own handler in place.
    if (!catchesSignal(writer, SIGHUP)) {
      return 6;
    }
    kill(writer, SIGHUP);
    // Longer than a writer lingers after its solver's end.
    sleep(BatchProblem::WRITER_LINGER_SECONDS);
    usleep(500000);
    pipe.acquireWrite();
    *pipe.writeStream() << "closing line\n";
    pipe.releaseWrite();
    pipe.closeWriteEnd();
    Lib::ChildTable::End end = Lib::ChildTable::instance().reap(writer);
    std::cout << (end.exitedWith(0) ? "writer 0" : "writer failed") << " failures " << BatchOutputFile::failures()
              << '\n';
    return 0;
  });
  ChildProcess::Result result = solver.finish();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.output, "writer 0 failures 0\n");
  std::ifstream file(output);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "closing line\n\n");
}

// A writer whose solver is gone before the writer asks for the parent-death
// signal still copies what is in the pipe: its own hang-up handler is in
// place first. A child fork handler holds the writer until the solver has
// ended.
namespace {
int solverGone[2] = {-1, -1};
void awaitSolverEnd() {
  if (solverGone[0] == -1) {
    return;
  }
  close(solverGone[1]);
  char c;
  while (read(solverGone[0], &c, 1) == -1 && errno == EINTR) {
  }
}
} // namespace

TEST(BatchProcessTest, WriterOfASolverGoneAtItsStartCopiesThePipe) {
  TptpTestSupport::TptpFolder folder;
  std::string output = folder.path() + "/probe.out";
  ChildProcess solver([&output]() -> int {
    System::setSignalHandlers();
    Lib::ForkManager::instance().registerForkHandlers(nullptr, nullptr, &awaitSolverEnd);
    if (pipe(solverGone) != 0) {
      return 4;
    }
    ProbeProblem problem(output);
    problem.forkWriter();
    Lib::SharedPipe& pipe = problem.pipe();
    pipe.acquireWrite();
    *pipe.writeStream() << "the proof\n";
    pipe.releaseWrite();
    // Ending closes the write ends of both pipes: the writer goes on.
    System::exitNow(0);
  });
  ChildProcess::Result result = solver.finish();
  ASSERT_TRUE(result.exited);
  std::string copied;
  for (int i = 0; i < 200 && copied != "the proof\n\n"; i++) {
    usleep(50000);
    std::ifstream file(output);
    copied = std::string(std::istreambuf_iterator<char>(file), {});
  }
  EXPECT_EQ(copied, "the proof\n\n");
  EXPECT_EQ(result.output.find("Aborted"), std::string::npos) << result.output;
}

// A writer still copying when the problem's time is up has the time that
// the batch's overall limit leaves (more than a fixed grace); one that has
// not ended by then is killed, and its file is lost.
TEST(BatchProcessTest, WriterHasTheTimeTheOverallLimitLeaves) {
  const struct {
    int overallDeciseconds;  // left of the batch's limit when the solver starts
    int writerMilliseconds;
    const char* report;  // what ends the output; empty for no report
  } cases[] = {
      {6000, BatchProblem::WRITER_GRACE_MILLISECONDS + 2400, ""},
      {-10, 600000,
       " (success)\nCannot write output file probe.out of problem probe.p: its writer did not end within the "
       "batch's time limit\n"},
  };
  for (const auto& c : cases) {
    ChildProcess solver([&c]() -> int {
      dup2(1, 2);
      BatchOutputFile::startCounting();
      Shell::Options& options = *Lib::globalContext.options;
      long long elapsed = Lib::globalContext.runTimer->elapsedMilliseconds() / 100;
      BatchProblem::setTimeOption(options, "time_limit", std::max(1LL, elapsed + c.overallDeciseconds));
      ProbeProblem problem;
      // The problem's limit, as the solver sets it, is over at once.
      BatchProblem::setTimeOption(options, "time_limit", 1);
      problem.setWriter(child(c.writerMilliseconds, 0));
      problem.addProvedSlice(0, 0);
      problem.waitForSlice();
      return 5;
    });
    ChildProcess::Result result = solver.finish();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    std::string report = c.report;
    if (report.empty()) {
      EXPECT_EQ(result.output.find("Cannot"), std::string::npos) << result.output;
      continue;
    }
    ASSERT_GE(result.output.size(), report.size()) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
  }
}

// The writer copies the pipe to the output file, a newline after each line
// read. An output file that cannot be opened or written is reported on
// standard error with the file and the problem, counted for the batch
// process, and ends the writer with 1; the pipe is still read to its end.
// A fifo without a reader is such a file.
void ignoreSignal(int) {}

TEST(BatchProcessTest, WriterHeldAfterAPartOfItsWriteIsCutAsStalled) {
  TptpTestSupport::TptpFolder folder;
  std::string fifo = folder.path() + "/held.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that takes nothing: the fifo holds part of the text.
  int reader = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  int capacity = fcntl(reader, F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  Lib::ChildTable& children = Lib::ChildTable::instance();
  Lib::ChildTable::Watch watch;
  watch.stallMilliseconds = 500;
  pid_t writer = children.fork(watch);
  if (writer == 0) {
    struct sigaction action = {};
    action.sa_handler = &ignoreSignal;
    sigaction(SIGUSR1, &action, nullptr);
    BatchOutputFile file(fifo, "probe.p");
    file.write(std::string(1 << 20, 'x'));
    _exit(0);
  }
  // The signal ends the blocked write with the part the fifo took; the
  // write of the rest blocks as the first did. The writer is inside its
  // write once the fifo is full.
  bool full = TestSupport::eventually([reader, capacity] {
    int queued = 0;
    return ioctl(reader, FIONREAD, &queued) == 0 && queued >= capacity;
  });
  EXPECT_TRUE(full) << "the fifo holds less than its " << capacity << " bytes";
  kill(writer, SIGUSR1);
  Lib::ChildTable::End end = children.wait(writer, Lib::MilliClock::systemMilliseconds() + 5000);
  if (end.pid == 0) {
    children.killNow(writer);
    children.wait(writer);
  }
  close(reader);
  EXPECT_EQ(end.pid, writer);
  EXPECT_TRUE(end.stalled);
}

// A reader slower than one write of the writer's but steady: the writer
// is not cut, however long the text it writes at once, and the file gets
// all of it.
TEST(BatchProcessTest, WriterOfASlowSteadyReaderIsNotCut) {
  TptpTestSupport::TptpFolder folder;
  std::string fifo = folder.path() + "/slow.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // One page of fifo keeps the run short: 32 KiB at 8 KiB a second.
  fcntl(reader, F_SETPIPE_SZ, 4096);
  const size_t size = 32 * 1024;
  Lib::ChildTable& children = Lib::ChildTable::instance();
  Lib::ChildTable::Watch watch;
  watch.stallMilliseconds = 2000;
  pid_t writer = children.fork(watch);
  if (writer == 0) {
    BatchOutputFile file(fifo, "probe.p");
    file.write(std::string(size, 'x'));
    _exit(file.close() ? 0 : 1);
  }
  // 4 KiB every half second, between waits that watch the writer.
  size_t copied = 0;
  char chunk[4096];
  Lib::ChildTable::End end;
  for (;;) {
    ssize_t n = read(reader, chunk, sizeof(chunk));
    copied += n > 0 ? static_cast<size_t>(n) : 0;
    end = children.wait(writer, Lib::MilliClock::systemMilliseconds() + 500);
    if (end.pid != 0 || copied > size) {
      break;
    }
  }
  for (ssize_t n; (n = read(reader, chunk, sizeof(chunk))) > 0;) {
    copied += static_cast<size_t>(n);
  }
  close(reader);
  EXPECT_EQ(end.pid, writer);
  EXPECT_FALSE(end.stalled);
  EXPECT_TRUE(end.exitedWith(0));
  EXPECT_EQ(copied, size);
}

TEST(BatchProcessTest, WriterReportsALostOutputFile) {
  TptpTestSupport::TptpFolder folder;
  const struct {
    std::string output;
    const char* report;  // null for none
  } cases[] = {
      {folder.path() + "/probe.out", nullptr},
      {"/dev/full", "Cannot write output file /dev/full of problem probe.p: "},
      {folder.path() + "/missing/probe.out",
       "Cannot open output file @/missing/probe.out of problem probe.p: No such file or directory\n"},
      {folder.path(), "Cannot open output file @ of problem probe.p: Is a directory\n"},
      {folder.path() + "/nobody.fifo",
       "Cannot open output file @/nobody.fifo of problem probe.p: No such device or address\n"},
  };
  // A fifo that nobody reads: the writer must not wait in open.
  ASSERT_EQ(mkfifo((folder.path() + "/nobody.fifo").c_str(), 0600), 0);
  for (const auto& c : cases) {
    if (c.output == "/dev/full" && access("/dev/full", W_OK) != 0) {
      continue;
    }
    ChildProcess batch([&c]() -> int {
      // The reports come with the captured standard output.
      dup2(1, 2);
      BatchOutputFile::startCounting();
      ProbeProblem problem(c.output);
      pid_t writer = problem.forkWriter();
      Lib::SharedPipe& pipe = problem.pipe();
      for (int i = 0; i < 3; i++) {
        pipe.acquireWrite();
        *pipe.writeStream() << "line " << i << '\n';
        pipe.releaseWrite();
      }
      pipe.closeWriteEnd();
      Lib::ChildTable::End end = Lib::ChildTable::instance().reap(writer);
      std::cout << "writer " << (end.exitedWith(0) ? 0 : end.exitedWith(1) ? 1 : -1) << " failures "
                << BatchOutputFile::failures() << '\n';
      return 0;
    });
    ChildProcess::Result result = batch.finish();
    ASSERT_TRUE(result.exited) << c.output;
    if (!c.report) {
      EXPECT_EQ(result.output, "writer 0 failures 0\n");
      std::ifstream file(c.output);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "line 0\nline 1\nline 2\n\n");
      continue;
    }
    std::string report = c.report;
    for (size_t at = report.find('@'); at != std::string::npos; at = report.find('@')) {
      report.replace(at, 1, folder.path());
    }
    EXPECT_EQ(result.output.substr(0, report.size()), report) << result.output;
    const std::string last = "\nwriter 1 failures 1\n";
    ASSERT_GE(result.output.size(), last.size()) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - last.size()), last) << result.output;
    // One report each, whatever the number of lines.
    EXPECT_EQ(result.output.find("Cannot", 1), std::string::npos) << result.output;
  }
}

} // namespace
