#include "Lib/GlobalContext.hpp"

#include <algorithm>
#include <climits>
#include <iostream>
#include <unistd.h>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/Exception.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/SharedPipe.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/CASC/SliceChannel.hpp"
#include "Shell/CASC/SliceChild.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Statistics.hpp"

namespace Lib {

namespace {

int runMilliseconds() { return globalContext.runTimer ? globalContext.runTimer->elapsedMilliseconds() : 0; }

Shell::Statistics::PrintSettings printSettings() {
  Shell::Statistics::PrintSettings settings;
  if (const Shell::Options* options = globalContext.options) {
    settings.enabled = options->statistics() != Shell::Options::StatisticsLevel::NONE;
    settings.completeStrategy = globalContext.completeStrategy();
    settings.timeStatistics = options->timeStatistics();
  }
  return settings;
}

void printStatistics(std::ostream& out) {
  if (globalContext.statistics) {
    globalContext.statistics->print(out, printSettings());
  }
}

// The allocator's end of the process: termination reason, the message and
// the statistics inside an output section, then the exit handlers.
void allocatorFailure(const char* message, bool memoryLimit) {
  if (memoryLimit && globalContext.statistics) {
    globalContext.statistics->terminationReason = Shell::Statistics::MEMORY_LIMIT;
  }
  globalContext.lockOutput();
  System::printSpiderLine('?');
  std::ostream& out = globalContext.outputStream();
  out << message;
  printStatistics(out);
  globalContext.unlockOutput();
  if (globalContext.outputSectionOpen() && !globalContext.outputPipe) {
    // Nested in a section that stays open (a watcher passing a slice's
    // output on), whose close would have written it out.
    std::cout.flush();
  }
  System::exitNow(1);
}

} // namespace

GlobalContext::GlobalContext() {
  try {
    options = new Shell::Options();  // from the pool, through the class
    statistics = new Shell::Statistics();
    runTimer = new Stopwatch();
    signature = new Kernel::Signature();  // from the pool, through the class
    sharing = new Indexing::TermSharing();
  } catch (...) {
    _setUpFailure = std::current_exception();
  }
  // The services ask for each object before they use it.
  connectServices();
  if (runTimer) {
    runTimer->start();
  }
}

void GlobalContext::startRun() {
  if (_setUpFailure) {
    std::rethrow_exception(_setUpFailure);
  }
  MilliClock::initialize();
  runTimer->start();
}

bool GlobalContext::completeStrategy() const {
  return options && options->isComplete() && !(signature && signature->hasInterpretedSymbols()) && !colorsUsed;
}

void GlobalContext::connectServices() {
  PoolAllocator::fatalHandler = allocatorFailure;

  System::environment.hasOptions = [] { return globalContext.options != nullptr; };
  System::environment.spiderMode = [] { return globalContext.options->mode() == Shell::Options::Mode::SPIDER; };
  System::environment.inputFile = [] { return globalContext.options->inputFile().c_str(); };
  System::environment.problemName = [] { return globalContext.options->problemName().c_str(); };
  System::environment.testId = [] { return globalContext.options->testId().c_str(); };
  System::environment.hasStatistics = [] { return globalContext.statistics != nullptr; };
  System::environment.printStatistics = printStatistics;
  System::environment.elapsedMilliseconds = [] { return static_cast<long long>(runMilliseconds()); };
  System::environment.lockOutput = [] { globalContext.lockOutput(); };
  System::environment.unlockOutput = [] { globalContext.unlockOutput(); };
  System::environment.outputStream = []() -> std::ostream& { return globalContext.outputStream(); };
  System::environment.lockOutputForReport = [](int milliseconds) {
    return globalContext.lockOutputForReport(milliseconds);
  };
  System::environment.unlockOutputAfterReport = [] { globalContext.unlockOutputAfterReport(); };
  System::environment.outputDescriptor = [] { return globalContext.outputDescriptor(); };
  System::environment.outputAtBoundary = [] { return globalContext.outputAtBoundary(); };
  System::environment.writePendingOutput = [](long long deadline) {
    if (globalContext.outputPipe) {
      // Its write stream has no buffer.
      return true;
    }
    Shell::CASC::SliceChannel* channel = Shell::CASC::SliceChannel::standardOutput();
    return channel ? channel->writePendingWithin(deadline) : System::writePendingStandardOutput(deadline);
  };
  System::environment.reportsTimeout = [] {
    return Shell::ProblemIO::szsOutput && !Shell::CASC::sliceChild && *Shell::ProblemIO::proofMark == 0;
  };

  MilliClock::timeLimitReached = [] { return globalContext.timeLimitReached(); };

  TimeCounters::environment.timeStatistics = [] {
    return globalContext.options != nullptr && globalContext.options->timeStatistics();
  };
  TimeCounters::environment.elapsedMilliseconds = runMilliseconds;

  Shell::Statistics::elapsedMilliseconds = runMilliseconds;
  Shell::Statistics::printTimeReport = TimeCounters::printReport;
}

// A section is counted before its lock is taken: a signal handler that
// opens a section (the report of the process's end) while this one waits
// for the pipe's write lock takes the lock itself; the waiting section then
// finds it held, and only the outermost section gives it back.
void GlobalContext::lockOutput() {
  ++outputDepth;
  if (outputPipe && !outputPipe->holdsWrite()) {
    outputPipe->acquireWrite();
  }
}

// Standard output may be a pipe whose reader stopped too: what its buffer
// holds (at most PIPE_BUF bytes, System::prepareSignalPaths) is written
// first, once there is room for it, and the report then needs room again.
// A buffer left unwritten when the time runs out stays, and leaves with the
// process.
bool GlobalContext::lockOutputWithin(int milliseconds) {
  long long deadline = MilliClock::systemMilliseconds() + milliseconds;
  auto left = [deadline] { return static_cast<int>(std::max(0LL, deadline - MilliClock::systemMilliseconds())); };
  ++outputDepth;
  if (outputPipe && !outputPipe->holdsWrite() && !outputPipe->acquireWriteWithin(milliseconds)) {
    --outputDepth;
    return false;
  }
  if (outputPipe && !outputPipe->awaitRoomWithin(left())) {
    unlockOutput();
    return false;
  }
  if (!outputPipe) {
    bool room = System::awaitRoomWithin(STDOUT_FILENO, left());
    if (room) {
      std::cout.flush();
      room = System::awaitRoomWithin(STDOUT_FILENO, left());
    }
    if (!room) {
      --outputDepth;
      return false;
    }
  }
  return true;
}

// The outermost section's text goes out first; a report held meanwhile
// (System::writeHeldReport) follows it, inside the section (with the pipe's
// lock), where the stream then stands at a boundary.
void GlobalContext::unlockOutput() {
  if (outputDepth == 1 && System::reportHeld()) {
    if (!outputPipe) {
      std::cout.flush();
    }
    if (streamAtBoundary()) {
      System::writeHeldReport();
    }
  }
  if (--outputDepth == 0) {
    if (outputPipe) {
      outputPipe->releaseWrite();
    } else {
      std::cout.flush();
    }
  }
}

bool GlobalContext::lockOutputForReport(int milliseconds) {
  ++outputDepth;
  if (outputPipe && !outputPipe->holdsWrite() && !outputPipe->acquireWriteWithin(milliseconds)) {
    --outputDepth;
    return false;
  }
  return true;
}

void GlobalContext::unlockOutputAfterReport() {
  if (--outputDepth == 0 && outputPipe) {
    outputPipe->releaseWriteNow();
  }
}

bool GlobalContext::streamAtBoundary() const {
  if (outputPipe) {
    // Its write stream has no buffer; what else writes into the pipe holds
    // a section while it stands inside a line or a result.
    return true;
  }
  Shell::CASC::SliceChannel* channel = Shell::CASC::SliceChannel::standardOutput();
  return channel ? channel->atBoundary() : !System::standardOutputPending();
}

int GlobalContext::outputDescriptor() const { return outputPipe ? outputPipe->writeDescriptor() : STDOUT_FILENO; }

std::ostream& GlobalContext::outputStream() {
  if (!outputPipe) {
    return std::cout;
  }
  if (!outputPipe->holdsWrite()) {
    throw InvalidOperationException("Unallowed write to pipe.");
  }
  return *outputPipe->writeStream();
}

long long GlobalContext::remainingMilliseconds() const {
  return static_cast<long long>(options->timeLimitInDeciseconds()) * 100 - runMilliseconds();
}

int GlobalContext::remainingTime() const {
  long long remaining = remainingMilliseconds();
  if (remaining > INT_MAX) {
    return INT_MAX;
  }
  return remaining < INT_MIN ? INT_MIN : static_cast<int>(remaining);
}

bool GlobalContext::timeLimitReached() const {
  int limit = options->timeLimitInDeciseconds();
  if (limit == 0) {
    return false;
  }
  if (runMilliseconds() / 100 > limit) {
    statistics->terminationReason = Shell::Statistics::TIME_LIMIT;
    return true;
  }
  return false;
}

GlobalContext globalContext;

} // namespace Lib
