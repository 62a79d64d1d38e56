#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Lib/ChildTable.hpp"
#include "Shell/CASC/SliceWatcher.hpp"
#include "Shell/ProblemIO.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Shell::CASC::SliceOutput;
using Shell::CASC::SliceWatcher;
using TestSupport::ChildProcess;

namespace {

// One step of a script of slices: the slice writes its text (a whole
// result when proof), or ends (END); then, unless quiet, the watcher
// takes one look, and a slice that ended is reaped and told to the
// watcher.
struct Step {
  int slice;
  const char* text;
  bool proof = false;
  bool quiet = false;
};
const char* const END = nullptr;

// Runs the slices 0 to count - 1 under one watcher that passes on into a
// pipe, as a batch solver does: once a look finds the winner, the others
// are ended, keepWinner runs, and the winner's end delivers the rest.
// Returns what was passed on, then "winner N" (-1 for none).
std::string watch(int count, const std::vector<Step>& steps) {
  ChildProcess parent([&]() -> int {
    static int out[2];
    if (pipe(out) != 0) {
      return 2;
    }
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(out[1], F_SETPIPE_SZ, 1 << 20);
    SliceWatcher::Target sink{[](void*) { return out[1]; }, [](void*) { return SliceOutput::NO_DEADLINE; },
                              nullptr, [](void*, SliceWatcher::Cut, bool) {}, nullptr};
    SliceWatcher watcher(sink, nullptr, true);
    std::vector<int> go(count), done(count);
    std::vector<pid_t> slices(count);
    for (int i = 0; i < count; i++) {
      int order[2], ack[2];
      if (pipe(order) != 0 || pipe(ack) != 0) {
        return 2;
      }
      slices[i] = watcher.forkSlice(Lib::ChildTable::Watch());
      if (slices[i] == 0) {
        close(order[1]);
        // Each byte names a step; the slice tells when it has written it.
        for (char byte; read(order[0], &byte, 1) == 1;) {
          const Step& step = steps[static_cast<size_t>(byte)];
          if (!step.text) {
            _exit(0);
          }
          if (step.proof) {
            Shell::ProblemIO::markResult(Shell::ProblemIO::ResultMark::BEGINS);
          }
          std::cout << step.text << std::flush;
          if (step.proof) {
            Shell::ProblemIO::markResult(Shell::ProblemIO::ResultMark::WHOLE);
          }
          if (write(ack[1], "a", 1) != 1) {
            _exit(3);
          }
        }
        _exit(2);
      }
      close(order[0]);
      close(ack[1]);
      go[i] = order[1];
      done[i] = ack[0];
    }
    std::string passed;
    auto drain = [&] {
      char buffer[4096];
      for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;) {
        passed.append(buffer, static_cast<size_t>(n));
      }
    };
    Lib::ChildTable& children = Lib::ChildTable::instance();
    std::vector<bool> ended(count, false);
    for (size_t i = 0; i < steps.size() && watcher.winner() == 0; i++) {
      int slice = steps[i].slice;
      char byte = static_cast<char>(i);
      char ack;
      if (write(go[slice], &byte, 1) != 1) {
        return 3;
      }
      if (steps[i].text) {
        if (read(done[slice], &ack, 1) != 1) {
          return 4;
        }
      } else {
        // Ended, not yet reaped: its stream has ended.
        siginfo_t info;
        waitid(P_PID, static_cast<id_t>(slices[slice]), &info, WEXITED | WNOWAIT);
        ended[slice] = true;
      }
      if (steps[i].quiet) {
        continue;
      }
      if (!watcher.look(0)) {
        break;
      }
      for (int s = 0; s < count; s++) {
        if (ended[s] && children.isKnown(slices[s])) {
          children.wait(slices[s]);
          watcher.sliceEnded(slices[s]);
        }
      }
      drain();
    }
    int winner = -1;
    for (int s = 0; s < count; s++) {
      if (watcher.winner() == slices[s]) {
        winner = s;
      } else {
        children.killNow(slices[s]);
        children.wait(slices[s]);
      }
    }
    if (winner >= 0) {
      watcher.keepWinner();
      close(go[winner]);
      children.wait(slices[winner]);
      watcher.sliceEnded(slices[winner]);
    }
    watcher.deliverAll();
    drain();
    std::cout << passed << "winner " << winner;
    return 0;
  });
  return parent.finish().output;
}

} // namespace

// Slices side by side reach the output each in one section, in the order
// they started, whatever order they write in: the first one's lines go as
// they come, a later one's once the sections before it are done.
TEST(CASCSliceWatcherTest, EachSliceHasItsSectionInOnePiece) {
  EXPECT_EQ(watch(3, {{1, "B1\n"},
                      {2, "C1\n"},
                      {0, "A1\n"},
                      {1, "B2\n"},
                      {1, END},
                      {0, "A2\n"},
                      {2, "C2\n"},
                      {0, END},
                      {2, END}}),
            "A1\nA2\nB1\nB2\nC1\nC2\nwinner -1");
}

// The first whole proof wins. The front's section ends where it was,
// sections that ended come before the winner's, a slice still running
// leaves nothing more, and a proof that became whole with the winner's
// (in the same look, from a slice started later) is no result: its
// section is dropped.
TEST(CASCSliceWatcherTest, TheWinnersSectionComesWhole) {
  EXPECT_EQ(watch(5, {{0, "A1\n"},
                      {1, "B1\n"},
                      {1, END},
                      {4, "E1\n"},
                      {2, "C1\n"},
                      {3, "D1\n"},
                      {2, "proof of C\n", true, true},
                      {3, "proof of D\n", true, true},
                      {3, END, false, true},
                      {0, "A2\n"}}),
            "A1\nB1\nC1\nproof of C\nwinner 2");
  // A winner in front: what ended after it started goes after it.
  EXPECT_EQ(watch(2, {{0, "A1\n"}, {1, "B1\n"}, {1, END}, {0, "proof of A\n", true}}),
            "A1\nproof of A\nB1\nwinner 0");
}
