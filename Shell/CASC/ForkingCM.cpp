#include "Shell/CASC/ForkingCM.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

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

int ForkingCM::waitForSlice(pid_t child) {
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

bool ForkingCM::runSlice(Options& options) {
  pid_t child = Lib::ForkManager::instance().fork();
  if (child == 0) {
    childBody(options);
  }
  System::ignoreSIGINT = true;
  beginSliceWait();
  int status;
  try {
    status = waitForSlice(child);
  } catch (...) {
    System::ignoreSIGINT = false;
    Lib::MilliClock::timeLimitEnforced = true;
    throw;
  }
  System::ignoreSIGINT = false;
  Lib::MilliClock::resync();
  return concludeSlice(sliceEnd(status));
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
  exit(refutation ? 0 : 1);
}

} // namespace CASC
} // namespace Shell
