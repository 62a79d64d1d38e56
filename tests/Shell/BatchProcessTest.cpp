#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "Lib/ForkManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/CASC/BatchProblem.hpp"
#include "Shell/Options.hpp"
#include "Shell/Property.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Shell::CASC::BatchProblem;
using TestSupport::ChildProcess;

namespace {

// A solver whose writer and slices are plain children that end as a test
// tells them to.
class ProbeProblem : public BatchProblem {
public:
  ProbeProblem() : BatchProblem(0, "probe.p", "probe.out", Shell::Property()) {}
  void setWriter(pid_t pid) { writerPid = pid; }
  void addSlice(pid_t pid) { runningSlices.push(pid); }
};

// A child that waits the milliseconds, then exits with the code or, when
// the code is negative, dies by the signal.
pid_t child(int milliseconds, int code, int signal = 0) {
  pid_t pid = Lib::ForkManager::instance().fork();
  if (pid == 0) {
    usleep(static_cast<useconds_t>(milliseconds) * 1000);
    if (code < 0) {
      std::signal(signal, SIG_DFL);
      raise(signal);
    }
    _exit(code);
  }
  return pid;
}

std::string line(pid_t pid, const char* outcome) {
  return "terminated slice pid " + std::to_string(pid) + " (" + outcome + ")\n";
}

// A writer that ends with 0 is no successful slice; a slice that exits 1 or
// dies by a signal fails; only a slice's exit 0 succeeds, which ends the
// other slices and the solver with 0.
TEST(BatchProcessTest, OnlyASlicesExitZeroSucceeds) {
  ChildProcess solver([] {
    ProbeProblem problem;
    problem.setWriter(child(0, 0));
    pid_t failing = child(100, 1);
    pid_t killed = child(200, -1, SIGPIPE);
    pid_t succeeding = child(300, 0);
    pid_t endless = child(600000, 1);
    for (pid_t slice : {failing, killed, succeeding, endless}) {
      problem.addSlice(slice);
    }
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

// finish waits for the slices still running; a success among them is a
// success. Otherwise it writes the closing lines, waits for the writer and
// ends with 1.
TEST(BatchProcessTest, FinishReapsRunningSlicesFirst) {
  ChildProcess late([]() -> int {
    ProbeProblem problem;
    problem.setWriter(child(300, 0));
    pid_t slice = child(100, 0);
    problem.addSlice(slice);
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
    problem.setWriter(child(300, 0));
    problem.addSlice(child(100, 1));
    problem.finish();
  });
  ChildProcess::Result failedResult = failed.finish();
  ASSERT_TRUE(failedResult.exited);
  EXPECT_EQ(failedResult.code, 1);
  const std::string& out = failedResult.output;
  EXPECT_NE(out.find(" (fail)\n% Proof not found in time "), std::string::npos) << out;
  EXPECT_NE(out.find(" s\n% SZS status GaveUp for probe\nterminated solver pid "), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 8), " (fail)\n");
}

} // namespace
