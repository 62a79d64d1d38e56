// The talvoro program: reads the command line into the global options,
// applies the memory limit and the random seed, and runs the mode the
// options name. The exit code is 0 only after a success of that mode (a
// refutation in the single-run and spider modes).
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>

#include "Inferences/CompositeISE.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/Clause.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Random.hpp"
#include "Lib/System.hpp"
#include "Shell/CASC/BatchMode.hpp"
#include "Shell/CASC/CASCMode.hpp"
#include "Shell/CASC/SimpleBatchMode.hpp"
#include "Shell/CommandLine.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/Property.hpp"
#include "Shell/StandardInput.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TheoryRecognizer.hpp"
#include "Shell/TptpParser.hpp"
#include "Shell/TptpWriter.hpp"

namespace {

using Lib::globalContext;
using Shell::Options;
using Shell::ProblemIO;
using Shell::Statistics;

// What main returns; only a mode that succeeds sets it to 0.
int exitCode = 1;

const Options& options() { return *globalContext.options; }
Statistics& stats() { return *globalContext.statistics; }

void reportException(const Lib::Exception& exception) {
  globalContext.lockOutput();
  exception.report(globalContext.outputStream());
  globalContext.unlockOutput();
}

// The single proof attempt of the modes talvoro and consequence_finding.
void defaultMode() {
  globalContext.lockOutput();
  globalContext.outputStream() << options().testId() << " on " << options().problemName() << std::endl;
  globalContext.unlockOutput();

  ProblemIO::proveProblem();

  globalContext.lockOutput();
  ProblemIO::outputResult(globalContext.outputStream());
  globalContext.unlockOutput();
  if (stats().terminationReason == Statistics::REFUTATION) {
    exitCode = 0;
  }
}

// The clauses preprocessing makes, as TPTP units with an empty line after
// each; each clause gets the first of duplicate literal removal, tautology
// deletion and trivial inequality removal that changes it, and a tautology
// is not printed.
void clausifyMode() {
  using Inferences::CompositeISE;
  CompositeISE simplifier;
  simplifier.addFront(CompositeISE::EngineHandle(new Inferences::TrivialInequalitiesRemovalISE()));
  simplifier.addFront(CompositeISE::EngineHandle(new Inferences::TautologyDeletionISE()));
  simplifier.addFront(CompositeISE::EngineHandle(new Inferences::DuplicateLiteralRemovalISE()));

  Kernel::ClauseIterator clauses = ProblemIO::prepareProblem();
  globalContext.lockOutput();
  std::ostream& out = globalContext.outputStream();
  while (clauses.hasNext()) {
    Kernel::Clause* clause = simplifier.simplify(clauses.next());
    if (clause) {
      out << Shell::TptpWriter::unitToString(clause) << "\n";
    }
  }
  globalContext.unlockOutput();
  exitCode = 0;
}

// One line: the problem's category, its flag word and its atom count. The
// input is read as TPTP whatever input_syntax says.
void profileMode() {
  Shell::Property property;
  const std::string& fileName = options().inputFile();
  bool conjecture = false;
  Shell::TptpParser::UnitList* units;
  if (fileName.empty()) {
    units = Shell::StandardInput::read(
        [&conjecture](std::istream& input) { return Shell::TptpParser::parse(input, conjecture); });
  } else {
    std::ifstream input;
    if (!Shell::Lexer::openFile(input, fileName)) {
      throw Lib::UserErrorException("Cannot open input file: " + fileName);
    }
    units = Shell::TptpParser::parse(input, conjecture);
  }
  property.scan(units);
  Shell::TheoryRecognizer(units, &property).search();

  globalContext.lockOutput();
  globalContext.outputStream() << property.categoryName() << " " << static_cast<uint32_t>(property.flags) << " "
                               << property.atomCount << "\n";
  globalContext.unlockOutput();
  exitCode = 0;
}

// One proof attempt reported by the spider line alone (and the statistics).
void spiderMode() {
  try {
    ProblemIO::proveProblem();
  } catch (...) {
    globalContext.lockOutput();
    System::printSpiderFailLine();
    globalContext.unlockOutput();
    return;
  }
  globalContext.lockOutput();
  switch (stats().terminationReason) {
    case Statistics::REFUTATION:
      System::printSpiderLine('+');
      exitCode = 0;
      break;
    case Statistics::SATISFIABLE:
      System::printSpiderLine('-');
      break;
    case Statistics::REFUTATION_NOT_FOUND:
    case Statistics::UNKNOWN:
    case Statistics::TIME_LIMIT:
    case Statistics::MEMORY_LIMIT:
      System::printSpiderLine('?');
      break;
  }
  System::environment.printStatistics(globalContext.outputStream());
  globalContext.unlockOutput();
}

void runMode(int argc, char* argv[]) {
  switch (options().mode()) {
    case Options::Mode::CASC:
      if (Shell::CASC::CASCMode::perform(argc, argv)) {
        exitCode = 0;
      }
      break;
    case Options::Mode::CASC_LTB:
      Shell::CASC::BatchMode().perform();
      exitCode = 0;
      break;
    case Options::Mode::CASC_SIMPLE_LTB:
      Shell::CASC::SimpleBatchMode().perform();
      exitCode = 0;
      break;
    case Options::Mode::CLAUSIFY:
      clausifyMode();
      break;
    case Options::Mode::CONSEQUENCE_FINDING:
    case Options::Mode::TALVORO:
      defaultMode();
      break;
    case Options::Mode::GROUNDING:
      throw Lib::UserErrorException("Use the talground executable for grounding.");
    case Options::Mode::PROFILE:
      profileMode();
      break;
    case Options::Mode::RULE:
      throw Lib::UserErrorException("Rule mode is not implemented");
    case Options::Mode::SPIDER:
      spiderMode();
      break;
    default:
      throw Lib::UserErrorException("Unsupported mode");
  }
}

std::terminate_handler terminateAfterSetUp = nullptr;

// The end of a process whose static set-up threw (no handler of main can
// catch it there): memory the system refused (the pool's first allocator,
// a table of the global context), or no room left even for the exception,
// ends it as main's handler of a refusal does; anything else goes on to
// the usual end.
void endRefusedSetUp() {
  bool refused = true;
  if (std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
    } catch (const Lib::MemoryLimitExceededException&) {
    } catch (...) {
      refused = false;
    }
  }
  if (refused) {
    static const char text[] = "Insufficient system memory\n";
    ssize_t written = write(STDOUT_FILENO, text, sizeof text - 1);
    (void)written;
    _exit(1);
  }
  terminateAfterSetUp();
}

// Runs before every static initialiser of the program (which run at the
// default priority), so that none of them opens a file on a standard
// descriptor that the caller closed, and what they throw ends as above.
__attribute__((constructor(101))) void settleInheritedState() {
  System::settleInheritedState();
  terminateAfterSetUp = std::set_terminate(endRefusedSetUp);
}

} // namespace

int main(int argc, char* argv[]) {
  std::set_terminate(terminateAfterSetUp);
  System::setSignalHandlers();
  Shell::randomSeed = 123456;
  Lib::Random::setSeed(Shell::randomSeed);
  try {
    // The millisecond clock starts here, after the static set-up, which it
    // would otherwise interrupt; what failed in that set-up is reported here.
    globalContext.startRun();
    // Only now that the clock's handler is in place too: a SIGALRM that the
    // caller left pending would otherwise end the process.
    System::unblockHandledSignals();
    Shell::CommandLine(argc, argv).interpret(*globalContext.options);
    Shell::randomSeed = options().randomSeed();
    Lib::PoolAllocator::setMemoryLimit(options().memoryLimit() << 20);
    Lib::Random::setSeed(options().randomSeed());
    runMode(argc, argv);
  } catch (const Lib::MemoryLimitExceededException&) {
    // Memory the system refused outside a proof attempt (while the problem
    // is read, say) ends the run as the pool's own memory limit does.
    Lib::PoolAllocator::fatalHandler("Memory limit exceeded!\n", true);
  } catch (const std::bad_alloc&) {
    // So does memory refused to the runtime's own allocations; the rescue
    // gives room for the report.
    Lib::PoolAllocator::spendRescue();
    Lib::PoolAllocator::fatalHandler("Memory limit exceeded!\n", true);
  } catch (const Lib::UserErrorException& exception) {
    System::printSpiderFailLine();
    reportException(exception);
  } catch (const Lib::Exception& exception) {
    System::printSpiderFailLine();
    globalContext.lockOutput();
    reportException(exception);
    System::environment.printStatistics(globalContext.outputStream());
    globalContext.unlockOutput();
  }
  // A result that never reached its reader, or a proof file that could not
  // be written, is no success.
  if (!System::flushStandardOutput() || Shell::ProblemIO::outputFileFailed) {
    exitCode = 1;
  }
  System::exitNow(exitCode);
}
