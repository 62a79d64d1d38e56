/*
 * Lives through one strategy slice in a child process and words the report on how such a slice
 * ended. The child restarts its clocks, takes over the slice's options, prints its strategy line,
 * runs the saturation and prints the result under the output lock. It leaves only through
 * std::exit.
 */
#include "Shell/CASC/SliceChild.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/CASC/CASCMode.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {
namespace CASC {

bool sliceChild = false;

void reportEndAfterProof(const std::string& problem, bool exited, int value) {
  std::string how = "with exit code " + std::to_string(value);
  if (!exited) {
    // The name is null for a number without an abbreviation, and the number is printed instead;
    // signal 9 gives "by signal SIGKILL".
    const char* name = sigabbrev_np(value);
    how = "by signal " + (name ? "SIG" + std::string(name) : std::to_string(value));
  }
  std::cerr << "The slice that printed the proof of " << problem << " ended " << how << " after it" << std::endl;
}

void runSliceChild(const Options& options, Lib::List<Kernel::Unit*>*& units, Property& property) {
  using Lib::globalContext;
  sliceChild = true;
  globalContext.runTimer->reset();
  globalContext.runTimer->start();
  Lib::TimeCounters::reinitialize();
  // Enforced only once the stopwatch has restarted, so the parent's running time does not count
  // against the slice.
  Lib::MilliClock::timeLimitEnforced = true;

  Options& current = *globalContext.options;
  current = options;
  // The parent normalised the problem already.
  current.setByLongName("normalize", "off");

  globalContext.lockOutput();
  globalContext.outputStream() << current.testId() << " on " << current.problemName() << std::endl;
  globalContext.unlockOutput();

  Saturation::SaturationRun::runOnProblem(units, &property);
  bool refutation = globalContext.statistics->terminationReason == Statistics::REFUTATION;

  globalContext.lockOutput();
  ProblemIO::outputResult(globalContext.outputStream());
  globalContext.unlockOutput();
  if (refutation && ProblemIO::outputFileFailed) {
    std::exit(CASCMode::PROOF_FILE_LOST_EXIT);
  }
  std::exit(refutation ? 0 : 1);
}

} // namespace CASC
} // namespace Shell
