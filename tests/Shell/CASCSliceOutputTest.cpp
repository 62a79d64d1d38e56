#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

const std::string BEGINS = std::string(1, SliceOutput::MARK) + SliceOutput::RESULT_BEGINS;
const std::string WHOLE = std::string(1, SliceOutput::MARK) + SliceOutput::RESULT_WHOLE;

// What a reader of the output gets from what a slice wrote (marks in it)
// once the slice's stream has ended: the text without the marks, and of
// a result only a whole one.
std::string expectedText(const std::string& written) {
  std::string text;
  size_t resultStart = std::string::npos;
  for (size_t i = 0; i < written.size(); i++) {
    if (written[i] == SliceOutput::MARK && i + 1 < written.size() &&
        (written[i + 1] == SliceOutput::RESULT_BEGINS || written[i + 1] == SliceOutput::RESULT_WHOLE)) {
      if (written[i + 1] == SliceOutput::RESULT_BEGINS) {
        resultStart = text.size();
      } else if (resultStart != std::string::npos) {
        resultStart = std::string::npos;
      }
      i++;
      continue;
    }
    text += written[i];
  }
  return resultStart == std::string::npos ? text : text.substr(0, resultStart);
}

// Forks a slice that writes the pieces into its channel one write each,
// each after the test sent a byte; the slice exits 0 after the last.
pid_t forkSlice(SliceOutput& output, const std::vector<std::string>& pieces, int go) {
  std::cout.flush();
  pid_t slice = fork();
  if (slice == 0) {
    output.becomeSliceOutput();
    for (const std::string& piece : pieces) {
      char byte;
      if (read(go, &byte, 1) != 1) {
        _exit(2);
      }
      if (write(STDOUT_FILENO, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) {
        _exit(3);
      }
    }
    _exit(0);
  }
  output.closeWriteEnd();
  return slice;
}

} // namespace

// What the watcher passes on equals what the slice wrote without its
// marks, whatever the reads cut it into (a mark split between two writes
// too); a result is passed on only whole, and one that is not whole when
// the stream ends leaves nothing, while what came before it goes; a NUL
// without a mark's letter is text.
TEST(CASCSliceOutputTest, PassesOnWhatTheSliceWroteAndOnlyWholeResults) {
  const std::vector<std::vector<std::string>> cases = {
      {"line 1\nline 2\n", BEGINS + "% SZS status Theorem\nproof\n", WHOLE + "statistics\n"},
      {"strategy\n", BEGINS + "Refutation found\n% SZS status", " Theorem\n"},
      {"strategy\n" + std::string(1, SliceOutput::MARK), std::string(1, SliceOutput::RESULT_BEGINS) + "result\n",
       std::string(1, SliceOutput::MARK), std::string(1, SliceOutput::RESULT_WHOLE) + "after\n"},
      {"a NUL " + std::string(1, SliceOutput::MARK) + "x inside\n", "and no end of line"},
      {std::string(100000, 'x') + "\n", BEGINS + std::string(200000, 'p') + "\n" + WHOLE, "tail\n"},
  };
  for (const auto& pieces : cases) {
    ChildProcess parent([&pieces]() -> int {
      SliceOutput output;
      int go[2];
      int out[2];
      if (pipe(go) != 0 || pipe(out) != 0) {
        return 2;
      }
      fcntl(out[1], F_SETPIPE_SZ, 1 << 20);
      pid_t slice = forkSlice(output, pieces, go[0]);
      std::string written;
      std::string passed;
      for (const std::string& piece : pieces) {
        written += piece;
        if (write(go[1], "g", 1) != 1) {
          return 3;
        }
        // Whatever comes of this piece; the test waits for nothing here.
        for (int look = 0; look < 20; look++) {
          usleep(1000);
          output.readAvailable();
          if (!output.passOnNow(out[1])) {
            return 4;
          }
          passed += drain(out[0]);
        }
        // Nothing of a result that is not whole is passed on yet.
        std::string sofar = expectedText(written);
        if (passed.size() > sofar.size() || sofar.compare(0, passed.size(), passed) != 0) {
          std::cout << "passed more than the whole text: " << passed.size() << '\n';
        }
      }
      while (waitpid(slice, nullptr, WNOHANG) == 0) {
        output.readAvailable();
        output.passOnNow(out[1]);
        passed += drain(out[0]);
        usleep(1000);
      }
      output.readAvailable(true);
      if (output.passOn(out[1], SliceOutput::NO_DEADLINE) != SliceOutput::Delivery::WHOLE) {
        return 5;
      }
      passed += drain(out[0]);
      std::cout << (passed == expectedText(written)) << " finished " << output.proofFinished()
                << (output.proofFinished() == (written.find(WHOLE) != std::string::npos)) << '\n';
      return 0;
    });
    ChildProcess::Result result = parent.finish();
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.output == "1 finished 11\n" || result.output == "1 finished 01\n") << result.output;
  }
}

// While the slice runs, its lines before a result are passed on as they
// come, whole lines only; a result is held until its mark of wholeness
// and then goes at once, the slice still running.
TEST(CASCSliceOutputTest, PassesLinesAndAWholeResultWhileTheSliceRuns) {
  ChildProcess parent([]() -> int {
    SliceOutput output;
    int go[2];
    int out[2];
    if (pipe(go) != 0 || pipe(out) != 0) {
      return 2;
    }
    std::vector<std::string> pieces = {"strategy line\nhalf a ", "line\n" + BEGINS + "% SZS status Theorem\n",
                                       "proof\n" + WHOLE, "never sent\n"};
    pid_t slice = forkSlice(output, pieces, go[0]);
    // What has been passed on once each piece is written (the slice then
    // waits for the next go).
    const char* expected[] = {"strategy line\n", "strategy line\nhalf a line\n",
                              "strategy line\nhalf a line\n% SZS status Theorem\nproof\n"};
    std::string passed;
    for (const char* text : expected) {
      if (write(go[1], "g", 1) != 1) {
        return 3;
      }
      bool reached = TestSupport::eventually([&] {
        output.readAvailable();
        output.passOnNow(out[1]);
        passed += drain(out[0]);
        return passed.size() >= std::string(text).size();
      });
      std::cout << (reached && passed == text) << (output.proofFinished() == (text == expected[2])) << ' ';
    }
    kill(slice, SIGKILL);
    waitpid(slice, nullptr, 0);
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.output, "11 11 11 ");
}

// What is passed on at the end reaches a reader that takes it whole; a
// reader that takes nothing cuts it at the deadline after whole lines
// only; a reader that is gone fails it. What is held stays within the
// bound: the slice then waits in its pipe, and a stream that ends while
// it was held counts as held.
TEST(CASCSliceOutputTest, EndsAtTheDeadlineOrTheFailureAndHoldsNoMoreThanTheBound) {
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
        _exit(0);
      }
      output.closeWriteEnd();
      int status;
      while (waitpid(slice, &status, WNOHANG) == 0) {
        output.readAvailable();
        usleep(1000);
      }
      output.readAvailable(true);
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
      SliceOutput::Delivery delivery = output.passOn(ends[1], deadline);
      std::string read = c.readerGone ? "" : drain(ends[0]);
      bool wholeLines = read.empty() || read.back() == '\n';
      std::cout << (delivery == c.delivery) << " whole lines " << wholeLines << " at line start "
                << (output.atLineStart() == wholeLines) << '\n';
      return 0;
    });
    ChildProcess::Result result = parent.finish();
    EXPECT_EQ(result.output, "1 whole lines 1 at line start 1\n") << c.lines;
  }

  ChildProcess bounded([]() -> int {
    const size_t bound = 100000;
    SliceOutput output(bound);
    std::cout.flush();
    pid_t slice = fork();
    if (slice == 0) {
      output.becomeSliceOutput();
      std::string text(10 * bound, 'x');
      ssize_t ignored = write(STDOUT_FILENO, text.data(), text.size());
      (void)ignored;
      _exit(0);
    }
    output.closeWriteEnd();
    // The watcher reads up to the bound and then no more: the slice
    // cannot end its write.
    bool full = TestSupport::eventually([&] {
      output.readAvailable();
      return output.full();
    });
    for (int look = 0; look < 50; look++) {
      output.readAvailable();
      usleep(1000);
    }
    bool waits = waitpid(slice, nullptr, WNOHANG) == 0;
    kill(slice, SIGKILL);
    waitpid(slice, nullptr, 0);
    output.readAvailable(true);
    std::cout << full << waits << output.ended();
    return 0;
  });
  ChildProcess::Result result = bounded.finish();
  EXPECT_EQ(result.output, "111");
}

namespace {

// One step of what a slice writes through its channel: text into its
// standard output, or a result mark where outputResult puts one.
struct SliceStep {
  enum Kind { TEXT, BEGINS_MARK, WHOLE_MARK } kind;
  std::string text;
};

// What a watcher with the bound passes on (draining its reader all the
// while) from a slice that writes the steps and ends; then, after a
// space, whether the proof was whole, whether its result was cut, and
// whether what was passed on is what is expected.
std::string watchSteps(const std::vector<SliceStep>& steps, size_t bound, const std::string& expected,
                       SliceOutput::HoldGrowth grow = nullptr) {
  ChildProcess parent([&]() -> int {
    SliceOutput output(bound, grow);
    int out[2];
    if (pipe(out) != 0) {
      return 2;
    }
    std::cout.flush();
    pid_t slice = fork();
    if (slice == 0) {
      output.becomeSliceOutput();
      for (const SliceStep& step : steps) {
        if (step.kind == SliceStep::TEXT) {
          std::cout << step.text;
        } else {
          Shell::ProblemIO::markResult(step.kind == SliceStep::BEGINS_MARK ? Shell::ProblemIO::ResultMark::BEGINS
                                                                           : Shell::ProblemIO::ResultMark::WHOLE);
        }
      }
      std::cout.flush();
      _exit(0);
    }
    output.closeWriteEnd();
    std::string passed;
    // The watcher as a mode runs it: looks while the slice runs, then
    // the rest once it has ended.
    bool ended = TestSupport::eventually([&] {
      output.readAvailable();
      output.passOnNow(out[1]);
      passed += drain(out[0]);
      return waitpid(slice, nullptr, WNOHANG) == slice;
    });
    if (!ended) {
      kill(slice, SIGKILL);
      waitpid(slice, nullptr, 0);
    }
    output.readAvailable(true);
    while (output.hasPassable()) {
      output.passOnNow(out[1]);
      passed += drain(out[0]);
    }
    std::cout << ended << output.proofFinished() << output.resultCut() << (passed == expected);
    return 0;
  });
  return parent.finish().output;
}

std::string withNul(const char* text) {
  std::string bytes(text);
  for (char& c : bytes) {
    if (c == '@') {
      c = '\0';
    }
  }
  return bytes;
}

} // namespace

// Whatever bytes the text of a slice holds (NUL followed by the letters of
// the marks, or by the escape's own letter), none passes for a mark and
// each reaches the output as written: a name like 'p\0B' neither begins
// a result that swallows the lines after it, nor does '\0W' end a real
// result early; only the channel's own marks count.
TEST(CASCSliceOutputTest, TextWithNulBytesIsPassedOnAsWrittenAndMarksNothing) {
  const std::string trace = withNul("[SA] active: p@B(X) => p@B(f@W(X))\nname @0 and @@ end\n");
  const std::string result = withNul("% SZS status Theorem\n~p('x@Wy')\n");
  const std::string after = withNul("statistics @B\n");
  const struct {
    std::vector<SliceStep> steps;
    std::string expected;
    const char* report;
  } cases[] = {
      // No result: the lines go as they are; nothing counts as a proof.
      {{{SliceStep::TEXT, trace}}, trace, "1001"},
      // A real result whose proof holds the forged letters is passed on
      // whole, with what follows its real mark.
      {{{SliceStep::TEXT, trace},
        {SliceStep::BEGINS_MARK, ""},
        {SliceStep::TEXT, result},
        {SliceStep::WHOLE_MARK, ""},
        {SliceStep::TEXT, after}},
       trace + result + after,
       "1101"},
      // A result whose real mark of wholeness never came is dropped, also
      // when its text holds a forged one.
      {{{SliceStep::TEXT, trace}, {SliceStep::BEGINS_MARK, ""}, {SliceStep::TEXT, result}}, trace, "1001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(watchSteps(c.steps, SliceOutput::HOLD_BOUND, c.expected), c.report) << c.expected;
  }
}

// A result larger than the bound is never lost: past the bound it goes on
// as it comes and arrives whole; one whose slice ends before it is whole
// is passed on as far as it came, and told as cut.
TEST(CASCSliceOutputTest, AResultLargerThanTheBoundGoesOnAsItComes) {
  const size_t bound = 64 * 1024;
  std::string proof;
  for (int line = 0; proof.size() < 20 * bound; line++) {
    proof += "proof line " + std::to_string(line) + " " + std::string(200, 'q') + "\n";
  }
  // And a line longer than the bound, in one piece.
  proof += std::string(3 * bound, 'r') + "\n";
  EXPECT_EQ(watchSteps({{SliceStep::TEXT, "trace\n"},
                        {SliceStep::BEGINS_MARK, ""},
                        {SliceStep::TEXT, proof},
                        {SliceStep::WHOLE_MARK, ""},
                        {SliceStep::TEXT, "statistics\n"}},
                       bound, "trace\n" + proof + "statistics\n"),
            "1101");
  EXPECT_EQ(watchSteps({{SliceStep::TEXT, "trace\n"}, {SliceStep::BEGINS_MARK, ""}, {SliceStep::TEXT, proof}},
                       bound, "trace\n" + proof),
            "1011");
}

namespace {

// The room the system grants the hold of a watcher.
size_t grantedRoom = 0;

void growWithinGrant(std::string& held, size_t capacity) {
  if (capacity > grantedRoom) {
    throw std::bad_alloc();
  }
  held.reserve(capacity);
}

} // namespace

// Memory the system refuses to the hold (long before its bound) costs no
// output: what the hold cannot take goes on as it comes, so a result many
// times the room granted arrives whole, its mark of wholeness seen, also
// when the refusal comes at the first growth; one whose slice ends before
// it is whole is told as cut. A hold refused its first room is no output.
TEST(CASCSliceOutputTest, WhatTheHoldIsRefusedGoesOnAsItComes) {
  std::string proof;
  for (int line = 0; proof.size() < (2u << 20); line++) {
    proof += "proof line " + std::to_string(line) + " " + std::string(100, 'q') + "\n";
  }
  const std::vector<SliceStep> whole = {{SliceStep::TEXT, "trace\n"},
                                        {SliceStep::BEGINS_MARK, ""},
                                        {SliceStep::TEXT, proof},
                                        {SliceStep::WHOLE_MARK, ""},
                                        {SliceStep::TEXT, "statistics\n"}};
  const std::vector<SliceStep> cut = {
      {SliceStep::TEXT, "trace\n"}, {SliceStep::BEGINS_MARK, ""}, {SliceStep::TEXT, proof}};
  // The room the hold takes at its start, and four times that.
  size_t first = 0;
  {
    grantedRoom = SIZE_MAX;
    SliceOutput measured(SliceOutput::HOLD_BOUND, [](std::string& held, size_t capacity) {
      grantedRoom = capacity;
      held.reserve(capacity);
    });
    first = grantedRoom;
  }
  for (size_t granted : {first, 4 * first}) {
    grantedRoom = granted;
    EXPECT_EQ(watchSteps(whole, SliceOutput::HOLD_BOUND, "trace\n" + proof + "statistics\n", &growWithinGrant),
              "1101")
        << granted;
    EXPECT_EQ(watchSteps(cut, SliceOutput::HOLD_BOUND, "trace\n" + proof, &growWithinGrant), "1011") << granted;
  }
  grantedRoom = first - 1;
  EXPECT_THROW(SliceOutput(SliceOutput::HOLD_BOUND, &growWithinGrant), std::bad_alloc);
}
