#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/MilliClock.hpp"
#include "Shell/CASC/SliceOutput.hpp"
#include "Shell/ProblemIO.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Shell::CASC::SliceOutput;
using TestSupport::ChildProcess;

namespace {

// Reads what the pipe holds now, without waiting.
std::string drain(int descriptor) {
  std::string text;
  char buffer[4096];
  fcntl(descriptor, F_SETFL, O_NONBLOCK);
  for (ssize_t count; (count = read(descriptor, buffer, sizeof(buffer))) > 0;) {
    text.append(buffer, static_cast<size_t>(count));
  }
  return text;
}

} // namespace

// What a slice printed reaches a reader that takes it whole; a reader that
// takes nothing cuts the delivery at the deadline after whole lines only;
// a reader that is gone fails it. The slice's mark tells a finished proof
// from an unfinished result.
TEST(CASCSliceOutputTest, DeliversWholeLinesUntilTheDeadline) {
  const struct {
    int lines;
    bool readerGone;
    SliceOutput::Delivery delivery;
  } cases[] = {
      {10, false, SliceOutput::Delivery::WHOLE},
      {100000, false, SliceOutput::Delivery::CUT},
      {10, true, SliceOutput::Delivery::OUTPUT_FAILED},
  };
  for (const auto& c : cases) {
    ChildProcess parent([&c]() -> int {
      signal(SIGPIPE, SIG_IGN);
      SliceOutput output;
      std::cout.flush();
      pid_t slice = fork();
      if (slice == 0) {
        output.becomeSliceOutput();
        for (int i = 0; i < c.lines; i++) {
          std::cout << "line " << i << " of what the slice printed\n";
        }
        std::cout.flush();
        *Shell::ProblemIO::proofMark = static_cast<int>(getpid());
        _exit(0);
      }
      int status;
      waitpid(slice, &status, 0);
      int ends[2];
      if (pipe(ends) != 0) {
        return 2;
      }
      if (c.readerGone) {
        close(ends[0]);
      }
      long long start = Lib::MilliClock::systemMilliseconds();
      // Only the reader that takes nothing meets the deadline.
      long long deadline = c.delivery == SliceOutput::Delivery::CUT ? start + 300 : SliceOutput::NO_DEADLINE;
      SliceOutput::Delivery delivery = output.deliver(ends[1], deadline);
      std::string read = c.readerGone ? "" : drain(ends[0]);
      bool wholeLines = read.empty() || read.back() == '\n';
      std::cout << (delivery == c.delivery) << " finished " << output.proofFinished(slice) << " unfinished "
                << output.resultUnfinished(slice) << " whole lines " << wholeLines << " at line start "
                << (output.atLineStart() == wholeLines) << '\n';
      return 0;
    });
    ChildProcess::Result result = parent.finish();
    EXPECT_EQ(result.output, "1 finished 1 unfinished 0 whole lines 1 at line start 1\n") << c.lines;
  }
}
