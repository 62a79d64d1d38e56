/*
 * Runs each strategy slice in a forked child that starts from one unit list, read and normalised
 * once in the constructor. For each slice, runSlice installs the ending handlers, works out a
 * deadline, forks through a watcher, waits while the watcher's pause handles the child's output,
 * and then settles the result from both the wait status and what was delivered. The static watcher
 * and pid exist so that the exit handler, which takes no arguments, can find the slice in
 * progress. They must be set after the fork and cleared before the local watcher goes away.
 */
#include "Shell/CASC/ForkingCM.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/CASC/SliceChild.hpp"
#include "Shell/CASC/SliceOutput.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/ProblemNormalizer.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {
namespace CASC {

using Lib::globalContext;

ForkingCM::ForkingCM() {
  _units = ProblemIO::readInputProblem();
  property.scan(_units);

  // Declared after the reading and the scan, so neither is counted as preprocessing here.
  Lib::TimeCounters counter(Lib::TimeCounters::PREPROCESSING);
  Statistics& statistics = *globalContext.statistics;
  statistics.phase = ExecutionPhase::NORMALIZATION;
  {
    ProblemNormalizer normalizer;
    _units = normalizer.normalizeUnits(_units);
  }
  statistics.phase = ExecutionPhase::UNKNOWN;
}

int ForkingCM::waitForSlice(pid_t child, long long deadline, const Lib::ChildTable::Pause& pause) {
  Lib::ChildTable& children = Lib::ChildTable::instance();
  // A slice from runSlice was entered in the table at its fork, so only its deadline is renewed; a
  // child forked elsewhere is entered here, with the same watch.
  if (children.isKnown(child)) {
    children.setDeadline(child, deadline);
  } else {
    children.add(child, sliceWatch(deadline));
  }
  return children.reap(child, "Error in waiting for forked process.", pause).waitStatus();
}

Lib::ChildTable::Watch ForkingCM::sliceWatch(long long deadline) {
  Lib::ChildTable::Watch watch;
  watch.deadline = deadline;
  watch.endingSignal = SIGKILL;
  // SIGKILL cannot be caught or delayed by the child, so waiting for a reaction to it would gain
  // nothing.
  watch.graceMilliseconds = 0;
  return watch;
}

void ForkingCM::prepareSliceEnding() {
  static bool prepared = false;
  if (prepared) {
    return;
  }
  prepared = true;
  System::addExitHandler(&ForkingCM::endRunningSlice, 0);
  System::endOnDefaultEndingSignals();
}

SliceWatcher* ForkingCM::runningWatcher = nullptr;
pid_t ForkingCM::runningSlice = 0;

void ForkingCM::endRunningSlice() {
  // A signal may arrive between a failed call and the reading of its errno, so the interrupted
  // code must find the value unchanged.
  int saved = errno;
  Lib::ChildTable::instance().endAndReapAll();
  // Only this process's own slice: a slice's table is empty, and it has
  // no output of a slice of its own.
  SliceWatcher* watcher = runningWatcher;
  SliceOutput* output = watcher && runningSlice != 0 ? watcher->outputOf(runningSlice) : nullptr;
  if (output && getpid() != runningSlice) {
    // The order matters: a result already whole or on its way out is told as a cut delivery, and
    // only otherwise is an unfinished proof or a doubtful LaTeX file reported. At most one message
    // is written.
    if (watcher->deliveryUnderWay() || output->holdsWholeResult() || output->resultFlowing()) {
      System::writeError("The output of the run was cut: the run ended while it delivered the output of its slice on ",
                         System::environment.problemName());
    } else if (output->resultUnfinished()) {
      System::writeError(latexFileAsked ? "The proof of a slice was not delivered, nor its LaTeX proof file made: "
                                          "the run ended before the slice on "
                                        : "The proof of a slice was not delivered: the run ended before the slice on ",
                         System::environment.problemName());
    } else if (output->proofFinished() && latexFileAsked) {
      System::writeError("The LaTeX proof file of a slice may not be whole: the run ended before the slice on ",
                         System::environment.problemName());
    }
  }
  errno = saved;
}

bool ForkingCM::runSlice(Options& options) {
  prepareSliceEnding();
  // Its clock ends a slice at its limit, unless it is stopped.
  long long deadline = Lib::ChildTable::NO_DEADLINE;
  if (options.timeLimitInDeciseconds() > 0) {
    // A limit of 30 deciseconds gives now + 3000 milliseconds plus the grace; a limit of 0 leaves
    // NO_DEADLINE. The long long factor keeps the product from overflowing int.
    deadline = Lib::MilliClock::systemMilliseconds() + 100LL * options.timeLimitInDeciseconds() +
               SLICE_GRACE_MILLISECONDS;
  }
  latexFileAsked = options.latexOutput() != "off";
  SliceWatcher watcher(sliceTarget(), nullptr, false);
  pid_t child = watcher.forkSlice(sliceWatch(deadline));
  if (child == 0) {
    System::restoreDefaultEndingActions();
    // The parent ends its slice whenever it can; when it cannot, the slice
    // must not go on after the parent's end.
    System::setParentDeathSignal(SIGKILL);
    runSliceChild(options, _units, property);
  }
  // Set after the fork, so the child's copy of these variables does not name the slice as its own
  // child.
  runningWatcher = &watcher;
  runningSlice = child;
  // Also set after the fork: the child still reacts to SIGINT, and its exit code carries the
  // interrupt to the parent.
  System::ignoreSIGINT = true;
  beginSliceWait();
  int status;
  try {
    status = waitForSlice(child, deadline, watcher.pause());
  } catch (...) {
    // concludeSlice is not reached on this path, so SIGINT handling and the parent's time limit
    // are put back here.
    System::ignoreSIGINT = false;
    Lib::MilliClock::timeLimitEnforced = true;
    // A result on its way out stops here.
    SliceOutput* output = watcher.outputOf(child);
    if (output && (watcher.deliveryUnderWay() || output->resultFlowing())) {
      tellCut("the run failed while the output of its slice was delivered", output->atLineStart());
    }
    runningWatcher = nullptr;
    throw;
  }
  System::ignoreSIGINT = false;
  Lib::MilliClock::resync();
  SliceEnd end = sliceEnd(status);
  // Whatever the slice wrote before its end is in the pipe; a result that
  // was not whole when its stream ended left nothing, and the next slice's
  // result is then the first.
  bool delivered = watcher.sliceEnded(child);
  bool proved = watcher.winner() == child;
  runningWatcher = nullptr;
  runningSlice = 0;
  if (proved && delivered) {
    *ProblemIO::proofMark = static_cast<int>(getpid());
  }
  // The delivered result outranks the exit status. A slice that printed its whole proof and then
  // exited with 1 becomes PROOF_CUT, while one that exited with 0 without a whole result counts as
  // NO_PROOF, so the schedule can go on.
  if (proved) {
    end = endAfterProof(end, status);
  } else if (end == SliceEnd::PROOF || end == SliceEnd::PROOF_FILE_LOST) {
    end = SliceEnd::NO_PROOF;
  }
  if (!delivered) {
    // True stops the schedule although no proof may have been found: with the output cut, a
    // further slice could not deliver anything.
    return true;
  }
  return concludeSlice(end);
}

} // namespace CASC
} // namespace Shell
