#include "Shell/ProblemIO.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/StaticCastIterator.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/InterpolantBuilder.hpp"
#include "Shell/LatexProofPrinter.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/LispExpressionParser.hpp"
#include "Shell/LispLexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/Preprocessor.hpp"
#include "Shell/Property.hpp"
#include "Shell/SimplifySyntaxTranslator.hpp"
#include "Shell/StandardInput.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpParser.hpp"

namespace Shell {

bool ProblemIO::conjectureSeen = false;
bool ProblemIO::szsOutput = false;
bool ProblemIO::outputFileFailed = false;

namespace {
// The proof mark of a process that shares it with nobody.
volatile int ownProofMark = 0;
} // namespace
volatile int* ProblemIO::proofMark = &ownProofMark;

bool (*ProblemIO::markResult)(ProblemIO::ResultMark) = nullptr;
volatile int* ProblemIO::resultWinner = nullptr;

namespace {

using Lib::globalContext;

Statistics& stats() { return *globalContext.statistics; }
const Options& options() { return *globalContext.options; }

ProblemIO::UnitList* readUnits(std::istream& input) {
  if (options().inputSyntax() == Options::InputSyntax::SIMPLIFY) {
    LispLexer lexer(input);
    LispExpressionParser parser(lexer);
    LispExpressionParser::Expression* root = parser.parse();
    SimplifySyntaxTranslator translator;
    ProblemIO::UnitList* units = translator.units(root);
    LispExpressionParser::Expression::destroy(root);
    return units;
  }
  bool conjecture = false;
  ProblemIO::UnitList* units = TptpParser::parse(input, conjecture);
  ProblemIO::conjectureSeen = conjecture;
  return units;
}

Kernel::ClauseIterator clausesOf(ProblemIO::UnitList* units) {
  return Lib::makeVirtual(Lib::getStaticCastIterator<Kernel::Clause*>(ProblemIO::UnitList::Iterator(units)));
}

// Reports on standard error that the LaTeX file at path could not be
// opened, written or closed (what), with the reason (by default the one
// errno gives), and marks the run as failed; the result output goes on.
void latexFailed(const char* what, const std::string& path, const char* reason = nullptr) {
  if (!reason) {
    reason = std::strerror(errno);
  }
  std::cerr << "Cannot " << what << " the LaTeX proof file " << path << ": " << reason << std::endl;
  ProblemIO::outputFileFailed = true;
}

// Saturation has ended, but the time limit still holds while the
// interpolant and the LaTeX document are made: the clock's tick, which
// saturation's end turned off, checks it again while the guard lives, and
// ends the run as at any time limit.
class TimeLimitHeld {
public:
  TimeLimitHeld() : _enforced(Lib::MilliClock::timeLimitEnforced) { Lib::MilliClock::timeLimitEnforced = true; }
  ~TimeLimitHeld() { Lib::MilliClock::timeLimitEnforced = _enforced; }

private:
  bool _enforced;
};

// Waits until the file takes more, or its reader is gone, for as long as
// the time limit leaves (with no limit, as long as it takes); false when
// the limit came first.
bool awaitRoomInTime(int file) {
  bool limited = options().timeLimitInDeciseconds() != 0;
  long long left = limited ? globalContext.remainingMilliseconds() : INT_MAX;
  if (left <= 0) {
    return false;
  }
  System::awaitRoomWithin(file, static_cast<int>(std::min<long long>(left, INT_MAX)));
  return !limited || globalContext.remainingMilliseconds() > 0;
}

// Creates or truncates the file at path and writes the LaTeX document of
// the refutation into it. Written with the system calls themselves, so that
// a full device, a file size limit or a failing close is seen with its
// reason.
void writeLatexProof(const std::string& path) {
  std::string text;
  {
    TimeLimitHeld held;
    text = LatexProofPrinter().refutationToString(stats().refutation);
  }
  // Opened without blocking: a fifo that nobody reads fails at once (ENXIO)
  // instead of holding the run in open. The writes do not block either: a
  // reader that stops reading holds them until the time limit, and the file
  // then counts as not written, while the run keeps its result.
  int file;
  do {
    file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (file < 0 && errno == EINTR);
  if (file < 0) {
    latexFailed("open", path);
    return;
  }
  size_t written = 0;
  while (written < text.size()) {
    ssize_t count = write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0 && errno == EAGAIN) {
      if (awaitRoomInTime(file)) {
        continue;
      }
      latexFailed("write", path, "Time limit reached");
      close(file);
      return;
    }
    if (count <= 0) {
      if (count == 0) {
        errno = EIO;
      }
      latexFailed("write", path);
      close(file);
      return;
    }
    written += static_cast<size_t>(count);
  }
  // A close that fails may have lost what was written; it is not repeated,
  // since the descriptor is gone either way.
  if (close(file) != 0) {
    latexFailed("close", path);
  }
}

// The interpolant line of the refutation; the walk polls the time limit
// too. A formula naming a symbol that is not shared is refused.
std::string interpolantLine() {
  TimeLimitHeld held;
  std::string line;
  try {
    std::string unshared;
    InterpolantBuilder::BddDefinitions definitions;
    Kernel::Formula* interpolant = InterpolantBuilder::getInterpolant(stats().refutation, unshared, definitions);
    if (interpolant) {
      for (const InterpolantBuilder::BddDefinition& definition : definitions) {
        Kernel::BDDManager::instance()->defineVariable(definition.variable, definition.formula->toString());
      }
      // The text may be larger than all else the run holds: the prefix goes
      // in front of it rather than the text into a copy.
      line = interpolant->toString();
      line.insert(0, "Interpolant: ");
    } else {
      line = "Interpolant refused: it would name " + unshared + ", which neither part has";
    }
  } catch (const Lib::TimeLimitExceededException&) {
    Lib::MilliClock::onTimeLimit();
  }
  return line;
}

// Marks in a slice's channel where a result begins or is whole; true
// outside slices.
bool writeResultMark(ProblemIO::ResultMark mark) { return !ProblemIO::markResult || ProblemIO::markResult(mark); }

// Marks the proof as printed once the status line and the proof (when one
// is printed) have reached the output whole.
void markProofPrinted(std::ostream& out) {
  bool marked = writeResultMark(ProblemIO::ResultMark::WHOLE);
  out.flush();
  if (marked && out.good()) {
    *ProblemIO::proofMark = static_cast<int>(getpid());
  }
}

// Whether this process's result counts for its LaTeX file: always, unless
// a watcher decides; then once the watcher has put this process's id in
// the shared word, which it does as soon as it sees the whole proof (a
// slice that lost is ended by it). False, with the file reported as not
// written, when the time limit comes first.
bool resultWon(const std::string& path) {
  volatile int* winner = ProblemIO::resultWinner;
  int self = static_cast<int>(getpid());
  while (winner && *winner != self) {
    if (*winner != 0 || (options().timeLimitInDeciseconds() != 0 && globalContext.remainingMilliseconds() <= 0)) {
      if (*winner == 0) {
        latexFailed("write", path, "Time limit reached");
      }
      return false;
    }
    usleep(1000);
  }
  return true;
}

// Runs what; true when memory ran out in it (which throws inside a
// Shortfall instead of ending the run).
template <class What>
bool ranOutOfMemory(What what) {
  try {
    what();
    return false;
  } catch (const Lib::MemoryLimitExceededException&) {
  } catch (const std::bad_alloc&) {
  }
  return true;
}

void outputRefutation(std::ostream& out) {
  const std::string& name = options().problemName();
  if (ProblemIO::szsOutput) {
    out << "% SZS status " << (ProblemIO::conjectureSeen ? "Theorem" : "Unsatisfiable") << " for " << name
        << std::endl;
  }
  // A proof, once found, is printed whole or its cut is told; what comes
  // after it is made or told missing while the refutation stands.
  Lib::PoolAllocator::Shortfall shortfall;
  if (options().proof() != Options::Proof::OFF && ranOutOfMemory([&]() {
        if (ProblemIO::szsOutput) {
          out << "% SZS output start Proof for " << name << std::endl;
        }
        Kernel::InferenceStore::instance()->outputProof(out, stats().refutation);
        if (ProblemIO::szsOutput) {
          out << "% SZS output end Proof for " << name << std::endl;
        }
      })) {
    // The lines printed stand; the run ends as at the memory limit.
    out << "% Output cut for " << name << ": memory ran out while the proof was printed" << std::endl;
    Lib::PoolAllocator::endAtMemoryLimit();
  }
  // What is printed stays printed when the run is cut below, at the time
  // limit or by a kill.
  markProofPrinted(out);
  if (options().showInterpolant()) {
    std::string line;
    if (ranOutOfMemory([&]() { line = interpolantLine(); })) {
      line = "Interpolant not made: memory ran out while it was built";
    }
    out << line << std::endl;
  }
  const std::string& latex = options().latexOutput();
  if (latex != "off" && resultWon(latex) && ranOutOfMemory([&]() { writeLatexProof(latex); })) {
    latexFailed("write", latex, "memory ran out");
  }
}

} // namespace

ProblemIO::UnitList* ProblemIO::readInputProblem() {
  Lib::TimeCounters counter(Lib::TimeCounters::PARSING);
  stats().phase = ExecutionPhase::PARSING;
  const std::string& fileName = options().inputFile();
  UnitList* units;
  if (fileName.empty()) {
    units = StandardInput::read(readUnits);
  } else {
    std::ifstream input;
    if (!Lexer::openFile(input, fileName)) {
      throw Lib::UserErrorException("Cannot open problem file: " + fileName);
    }
    units = readUnits(input);
  }
  stats().phase = ExecutionPhase::UNKNOWN;
  return units;
}

Kernel::ClauseIterator ProblemIO::prepareProblem() {
  UnitList* units = readInputProblem();
  Lib::TimeCounters counter(Lib::TimeCounters::PREPROCESSING);
  stats().phase = ExecutionPhase::PROPERTY_SCANNING;
  Property property;
  property.scan(units);
  Preprocessor(property, options()).preprocess(units);
  return clausesOf(units);
}

void ProblemIO::proveProblem() {
  UnitList* units;
  try {
    units = readInputProblem();
  } catch (const Lib::TimeLimitExceededException&) {
    // Saturating what was read before the limit could call half a problem
    // satisfiable.
    stats().terminationReason = Statistics::TIME_LIMIT;
    stats().refutation = nullptr;
    return;
  }
  Saturation::SaturationRun::runOnProblem(units, nullptr);
}

void ProblemIO::outputResult(std::ostream& out) {
  switch (stats().terminationReason) {
    case Statistics::REFUTATION:
      // A result begun and not finished is never delivered as a proof.
      *ProblemIO::proofMark = -static_cast<int>(getpid());
      writeResultMark(ResultMark::BEGINS);
      out << "Refutation found. Thanks to " << options().thanks() << "!\n";
      outputRefutation(out);
      break;
    case Statistics::SATISFIABLE:
      out << "Refutation not found!\n";
      break;
    case Statistics::REFUTATION_NOT_FOUND:
      if (globalContext.completeStrategy()) {
        out << "Refutation not found, LRS age and weight limit was active for some time!\n";
      } else {
        out << "Refutation not found with incomplete strategy!\n";
      }
      break;
    case Statistics::UNKNOWN:
      out << "Unknown reason of termination!\n";
      break;
    case Statistics::TIME_LIMIT:
      out << "Time limit reached!\n";
      break;
    case Statistics::MEMORY_LIMIT:
      out << "Memory limit exceeded!\n";
      break;
  }
  System::environment.printStatistics(out);
}

} // namespace Shell
