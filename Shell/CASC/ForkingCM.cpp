#include "Shell/CASC/ForkingCM.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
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

  Lib::TimeCounters counter(Lib::TimeCounters::PREPROCESSING);
  Statistics& statistics = *globalContext.statistics;
  statistics.phase = ExecutionPhase::NORMALIZATION;
  {
    ProblemNormalizer normalizer;
    _units = normalizer.normalizeUnits(_units);
  }
  statistics.phase = ExecutionPhase::UNKNOWN;
}

int ForkingCM::waitForSlice(pid_t child, long long deadline) {
  Lib::ChildTable& children = Lib::ChildTable::instance();
  if (children.isKnown(child)) {
    children.setDeadline(child, deadline);
  } else {
    children.add(child, sliceWatch(deadline));
  }
  return children.reap(child, "Error in waiting for forked process.").waitStatus();
}

Lib::ChildTable::Watch ForkingCM::sliceWatch(long long deadline) {
  Lib::ChildTable::Watch watch;
  watch.deadline = deadline;
  watch.endingSignal = SIGKILL;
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
  void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    throw Lib::SystemFailException("Call to mmap() function failed.", errno);
  }
  ProblemIO::proofMark = static_cast<volatile int*>(shared);
}

void ForkingCM::endRunningSlice() {
  int saved = errno;
  Lib::ChildTable::instance().endAndReapAll();
  errno = saved;
}

bool ForkingCM::runSlice(Options& options) {
  prepareSliceEnding();
  *ProblemIO::proofMark = 0;
  // Its clock ends a slice at its limit, unless it is stopped.
  long long deadline = Lib::ChildTable::NO_DEADLINE;
  if (options.timeLimitInDeciseconds() > 0) {
    deadline = Lib::MilliClock::systemMilliseconds() + 100LL * options.timeLimitInDeciseconds() +
               SLICE_GRACE_MILLISECONDS;
  }
  pid_t child = Lib::ChildTable::instance().fork(sliceWatch(deadline));
  if (child == 0) {
    System::restoreDefaultEndingActions();
    // The parent ends its slice whenever it can; when it cannot, the slice
    // must not go on writing to the output the run shared.
    System::setParentDeathSignal(SIGKILL);
    childBody(options);
  }
  System::ignoreSIGINT = true;
  beginSliceWait();
  int status;
  try {
    status = waitForSlice(child, deadline);
  } catch (...) {
    System::ignoreSIGINT = false;
    Lib::MilliClock::timeLimitEnforced = true;
    throw;
  }
  System::ignoreSIGINT = false;
  Lib::MilliClock::resync();
  SliceEnd end = sliceEnd(status);
  if (*ProblemIO::proofMark != 0) {
    end = endAfterProof(end, status);
  }
  return concludeSlice(end);
}

void ForkingCM::childBody(Options& options) {
  sliceChild = true;
  Lib::Stopwatch& timer = *globalContext.runTimer;
  timer.reset();
  timer.start();
  Lib::TimeCounters::reinitialize();

  Options& global = *globalContext.options;
  global = options;
  // The parent normalised the units already.
  global.setByLongName("normalize", "off");

  globalContext.lockOutput();
  globalContext.outputStream() << global.testId() << " on " << global.problemName() << std::endl;
  globalContext.unlockOutput();

  Saturation::SaturationRun::runOnProblem(_units, &property);
  bool refutation = globalContext.statistics->terminationReason == Statistics::REFUTATION;

  globalContext.lockOutput();
  ProblemIO::outputResult(globalContext.outputStream());
  globalContext.unlockOutput();
  if (refutation && ProblemIO::outputFileFailed) {
    exit(PROOF_FILE_LOST_EXIT);
  }
  exit(refutation ? 0 : 1);
}

} // namespace CASC
} // namespace Shell
