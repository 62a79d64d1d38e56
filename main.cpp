// The talvoro program: sets up the run environment, reads the command line
// into the global options and applies the memory limit and random seed. The
// proving modes arrive later; for now a good command line ends the run.
#include <iostream>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Random.hpp"
#include "Lib/System.hpp"
#include "Shell/CommandLine.hpp"
#include "Shell/Options.hpp"

namespace {

// The millisecond clock starts before main, as part of the run environment
// that this program's global objects build.
struct ClockStart {
  ClockStart() { Lib::MilliClock::initialize(); }
} clockStart;

} // namespace

int main(int argc, char* argv[]) {
  using Lib::globalContext;
  System::setSignalHandlers();
  Lib::Random::setSeed(123456);
  try {
    Shell::Options& options = *globalContext.options;
    Shell::CommandLine(argc, argv).interpret(options);
    Lib::PoolAllocator::setMemoryLimit(options.memoryLimit() * 1048576ull);
    Lib::Random::setSeed(options.randomSeed());
  } catch (const Lib::UserErrorException& exception) {
    globalContext.lockOutput();
    exception.report(globalContext.outputStream());
    globalContext.unlockOutput();
    System::exitNow(1);
  }
  System::exitNow(0);
}
