#include "Shell/CASC/ForkingCM.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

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

volatile pid_t ForkingCM::runningSlice = 0;
pid_t ForkingCM::sliceParent = 0;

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
  if (!Lib::ForkManager::awaitChildEnd(child, deadline)) {
    kill(child, SIGKILL);
  }
  siginfo_t info;
  int ended;
  do {
    std::memset(&info, 0, sizeof(info));
    errno = 0;
    ended = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  } while (ended == -1 && errno == EINTR);
  if (ended == -1) {
    throw Lib::SystemFailException("Error in waiting for forked process.", errno);
  }
  if (runningSlice == child) {
    runningSlice = 0;
  }
  int status = 0;
  pid_t waited;
  do {
    errno = 0;
    waited = waitpid(child, &status, 0);
  } while (waited == -1 && errno == EINTR);
  if (waited == -1) {
    throw Lib::SystemFailException("Error in waiting for forked process.", errno);
  }
  if (waited != child) {
    throw Lib::InvalidOperationException("Invalid waitpid return value: " + std::to_string(waited) +
                                         "  pid of forked Talvoro: " + std::to_string(child));
  }
  return status;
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
  pid_t slice = runningSlice;
  if (slice == 0 || getpid() != sliceParent) {
    return;
  }
  int saved = errno;
  kill(slice, SIGKILL);
  int status;
  while (waitpid(slice, &status, 0) == -1 && errno == EINTR) {
  }
  runningSlice = 0;
  errno = saved;
}

bool ForkingCM::runSlice(Options& options) {
  prepareSliceEnding();
  *ProblemIO::proofMark = 0;
  // Until runningSlice names the child, an ending signal would leave it
  // unknown to the exit handler.
  System::EndingSignalBlock block;
  pid_t child = Lib::ForkManager::instance().fork();
  if (child == 0) {
    System::restoreDefaultEndingActions();
    // The parent ends its slice whenever it can; when it cannot, the slice
    // must not go on writing to the output the run shared.
    System::setParentDeathSignal(SIGKILL);
    block.restore();
    childBody(options);
  }
  // Its clock ends a slice at its limit, unless it is stopped.
  long long deadline = LLONG_MAX;
  if (options.timeLimitInDeciseconds() > 0) {
    deadline = Lib::MilliClock::systemMilliseconds() + 100LL * options.timeLimitInDeciseconds() +
               SLICE_GRACE_MILLISECONDS;
  }
  sliceParent = getpid();
  runningSlice = child;
  block.restore();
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
