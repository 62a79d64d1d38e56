#include "Shell/CASC/BatchMode.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/CASC/BatchInputFiles.hpp"
#include "Shell/CASC/BatchOutputFile.hpp"
#include "Shell/CASC/BatchProblem.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TPTPLexer.hpp"
#include "Shell/TptpParser.hpp"

namespace Shell {
namespace CASC {

using Lib::globalContext;
using Lib::UserErrorException;

namespace {

// A marker line or key word must be exactly the expected text.
void expect(const std::string& found, const char* expected) {
  if (found != expected) {
    throw UserErrorException(std::string("\"") + expected + "\" expected, \"" + found + "\" found.");
  }
}

// Longest line (and so longest word) a batch file may hold; the reader
// keeps a line in memory whole.
constexpr size_t MAX_LINE = 1 << 20;

[[noreturn]] void lineTooLong() {
  throw UserErrorException("Batch file " + globalContext.options->inputFile() + " has a line longer than " +
                           std::to_string(MAX_LINE) + " characters");
}

// Reads a line; the newline is dropped and nothing else is trimmed. On a
// failed stream the line keeps what it held; the stream states are those
// of std::getline.
void readLine(std::istream& in, std::string& line) {
  std::istream::sentry ready(in, true);
  if (!ready) {
    return;
  }
  line.clear();
  std::streambuf& buffer = *in.rdbuf();
  std::ios_base::iostate state = std::ios_base::goodbit;
  bool extracted = false;
  for (;;) {
    int c;
    try {
      c = buffer.sbumpc();
    } catch (const std::exception&) {
      throw UserErrorException("Cannot read input file: " + globalContext.options->inputFile());
    }
    if (c == std::char_traits<char>::eof()) {
      state |= std::ios_base::eofbit;
      break;
    }
    extracted = true;
    if (c == '\n') {
      break;
    }
    if (line.size() == MAX_LINE) {
      lineTooLong();
    }
    line.push_back(static_cast<char>(c));
  }
  if (!extracted) {
    state |= std::ios_base::failbit;
  }
  in.setstate(state);
}

// Reads a word (after white space) of at most MAX_LINE characters.
void readWord(std::istream& in, std::string& word) {
  in >> std::setw(MAX_LINE + 1) >> word;
  if (word.size() > MAX_LINE) {
    lineTooLong();
  }
}

bool endsBlock(const std::string& line) { return !line.empty() && line[0] == '%'; }

// The name between the first and the last "'" of an include line.
std::string includeName(const std::string& line) {
  size_t first = line.find('\'');
  size_t last = line.rfind('\'');
  if (first == std::string::npos || first == last) {
    throw UserErrorException("Include specification must contain the file name enclosed in the ' characters:\"" +
                             line + "\".");
  }
  return line.substr(first + 1, last - first - 1);
}

// The problem file before the first blank and the output file after it, up
// to the next blank.
BatchMode::ProblemNames problemNames(const std::string& line) {
  size_t blank = line.find(' ');
  if (blank == std::string::npos || blank == 0 || blank + 1 == line.size()) {
    throw UserErrorException("Two file names separated by a single space expected:\"" + line + "\".");
  }
  size_t outputStart = blank + 1;
  size_t outputEnd = line.find(' ', outputStart);
  std::string output =
      line.substr(outputStart, outputEnd == std::string::npos ? std::string::npos : outputEnd - outputStart);
  return BatchMode::ProblemNames(line.substr(0, blank), output);
}

// At every end of the batch process its solvers are continued and hung
// up, so that a stopped one acts on the hang-up too; what it adopted from
// solvers that ended before their children goes with it.
pid_t batchProcess = 0;

void continueRunningSolver() {
  if (getpid() == batchProcess) {
    Lib::ChildTable::instance().endAll();
    Lib::ChildTable::instance().endAdopted();
  }
}

// The slices and writers of solvers that ended before them are this
// process's children once their parent is gone (Lib::ChildTable::
// adoptOrphans); they are ending already, and are given the ending grace
// to be reaped, and then killed (a stopped one never acts on its hang-up)
// and reaped, so that a semaphore set they were the last to use goes with
// them.
void reapOrphanedHelpers() {
  Lib::ChildTable::instance().reapAdopted(Lib::MilliClock::systemMilliseconds() +
                                          Lib::ChildTable::ENDING_GRACE_MILLISECONDS);
}

// At the overall limit the solvers end, and are reaped, before the batch's
// report, so that nothing of theirs follows it on standard output.
void endSolversBeforeReport() {
  if (getpid() == batchProcess) {
    Lib::MilliClock::timeLimitEnforced = false;
    Lib::ChildTable::instance().endAndReapAll();
    reapOrphanedHelpers();
  }
}

// A solver that has posted its outcome (or ended) while it may still
// deliver its output file.
struct FinishingSolver {
  pid_t pid;
  size_t problem;
};

} // namespace

BatchMode::BatchMode() : problemTimeLimit(0), overallTimeLimit(0), includeNames(nullptr), problems(8), units(nullptr) {}

void BatchMode::readBatchFile() {
  readBatchFile(category, problemTimeLimit, overallTimeLimit, &includeNames, problems);
}

void BatchMode::readBatchFile(std::string& category, int& problemTimeLimit, int& overallTimeLimit,
                              NameList** includeNames, ProblemStack& problems) {
  const std::string& fileName = globalContext.options->inputFile();
  if (fileName.empty()) {
    throw UserErrorException("Input file must be specified for cltb mode");
  }
  std::ifstream in;
  if (!Lexer::openFile(in, fileName)) {
    throw UserErrorException("Cannot open input file: " + fileName);
  }
  readBatchStream(in, category, problemTimeLimit, overallTimeLimit, includeNames, problems);
}

// Once a read fails the stream stays failed and later reads leave their
// targets as they were, so a check after the end of the file reports the
// text its target last held.
void BatchMode::readBatchStream(std::istream& in, std::string& category, int& problemTimeLimit,
                                int& overallTimeLimit, NameList** includeNames, ProblemStack& problems) {
  std::string line;
  readLine(in, line);
  expect(line, "% SZS start BatchConfiguration");

  std::string word;
  readWord(in, word);
  expect(word, "division.category");
  readWord(in, category);
  readWord(in, word);
  expect(word, "limit.time.problem.wc");
  in >> problemTimeLimit;
  readWord(in, word);
  expect(word, "limit.time.overall.wc");
  in >> overallTimeLimit;

  // The rest of the overall limit's line, then any empty lines.
  readLine(in, line);
  while (!in.eof() && line.empty()) {
    readLine(in, line);
  }
  expect(line, "% SZS end BatchConfiguration");
  readLine(in, line);
  expect(line, "% SZS start BatchIncludes");

  if (includeNames) {
    NameList::destroy(*includeNames);
    *includeNames = nullptr;
  }
  readLine(in, line);
  while (!in.eof() && !endsBlock(line)) {
    if (includeNames) {
      NameList::push(includeName(line), *includeNames);
    }
    readLine(in, line);
  }
  expect(line, "% SZS end BatchIncludes");
  readLine(in, line);
  expect(line, "% SZS start BatchProblems");

  readLine(in, line);
  while (!in.eof() && !endsBlock(line)) {
    problems.push(problemNames(line));
    readLine(in, line);
  }
  expect(line, "% SZS end BatchProblems");
}

void BatchMode::loadIncludes() {
  Statistics& statistics = *globalContext.statistics;
  Lib::TimeCounters parsing(Lib::TimeCounters::PARSING);
  statistics.phase = ExecutionPhase::PARSING;
  units = nullptr;

  // From the last include line to the first, each file's units go in front,
  // so units ends in the order of the lines.
  for (NameList::Iterator names(includeNames); names.hasNext();) {
    std::string path = globalContext.options->includeFileName(names.next());
    std::ifstream input;
    if (!Lexer::openFile(input, path)) {
      throw UserErrorException("Cannot open included file: " + path);
    }
    TPTPLexer lexer(input);
    TptpParser parser(lexer, 0);
    UnitList* fileUnits = parser.units();
    if (parser.conjectureSeen()) {
      throw UserErrorException("Axiom file " + path + " contains a conjecture.");
    }
    UnitList* last = nullptr;
    for (UnitList* cell = fileUnits; cell; cell = cell->tail()) {
      cell->head()->markIncluded();
      last = cell;
    }
    if (last) {
      last->setTail(units);
      units = fileUnits;
    }
  }

  parsing.stop();
  Lib::TimeCounters preprocessing(Lib::TimeCounters::PREPROCESSING);
  statistics.phase = ExecutionPhase::PROPERTY_SCANNING;
  property.scan(units);
  statistics.phase = ExecutionPhase::UNKNOWN;
}

void BatchMode::checkOutputFiles(const std::string& batchFile, const ProblemStack& problems,
                                 const NameList* includeNames) {
  BatchInputFiles inputs;
  inputs.note(batchFile, "the batch file " + batchFile, BatchInputFiles::BEFORE_PROBLEMS);
  for (size_t i = 0; i < problems.size(); i++) {
    inputs.note(problems[i].first, "the problem file " + problems[i].first, static_cast<int>(i));
  }
  // The options as loadIncludes leaves them to every solver: the shared
  // files are read in the order of the list, each one's name resolved after
  // the directives of those before it.
  Options batchOptions(*globalContext.options);
  for (NameList::Iterator names(includeNames); names.hasNext();) {
    std::string path = batchOptions.includeFileName(names.next());
    inputs.note(path, "the include file " + path, BatchInputFiles::BEFORE_PROBLEMS);
    inputs.noteIncludes(path, "the include file " + path, BatchInputFiles::BEFORE_PROBLEMS, batchOptions, nullptr);
  }
  // Each solver reads its problem with the options of the batch; the
  // problem's directives stay in its own process. An include item of a
  // problem that names a shared include file leads to that file.
  for (size_t i = 0; i < problems.size(); i++) {
    Options problemOptions(batchOptions);
    inputs.noteIncludes(problems[i].first, "problem " + problems[i].first, static_cast<int>(i), problemOptions,
                        includeNames);
  }

  // The output files of the problems so far; a device or another special
  // file that is written again loses nothing.
  BatchInputFiles outputs;
  for (size_t i = 0; i < problems.size(); i++) {
    const ProblemNames& names = problems[i];
    int writer = static_cast<int>(i);
    const std::string* clash = inputs.clashOf(names.second, writer);
    if (!clash) {
      clash = outputs.clashOf(names.second, writer);
    }
    if (clash) {
      throw UserErrorException("Output file " + names.second + " of problem " + names.first + " is " + *clash +
                               ".");
    }
    struct stat64 status;
    if (stat64(names.second.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
      outputs.note(names.second, "the output file " + names.second + " of problem " + names.first,
                   BatchInputFiles::TO_THE_END);
    }
  }
}

void BatchMode::perform() {
  readBatchFile();
  checkOutputFiles(globalContext.options->inputFile(), problems, includeNames);
  BatchProblem::setTimeOption(*globalContext.options, "time_limit", 10LL * overallTimeLimit);
  loadIncludes();
  solveProblems(problems, problemTimeLimit, [this](const ProblemNames& names) {
    BatchProblem problem(this, names.first, names.second);
    problem.solve();
  });
}

void BatchMode::solveProblems(const ProblemStack& problems, int problemTimeLimit,
                              const std::function<void(const ProblemNames&)>& solveInChild) {
  Lib::ChildTable& children = Lib::ChildTable::instance();
  // Before the first fork, so that every solver, writer and slice inherits
  // it: the signals that would end them by their default action end them
  // through the exit handlers, which remove the pipe's semaphore set.
  System::endOnDefaultEndingSignals();
  BatchOutputFile::startCounting(problems.size());
  if (batchProcess == 0) {
    System::addExitHandler(&continueRunningSolver, 0);
  }
  batchProcess = getpid();
  Lib::ChildTable::adoptOrphans();
  Lib::MilliClock::beforeTimeLimitReport = &endSolversBeforeReport;
  // What a solver's end leaves untold of its output file.
  auto reportEnd = [&problems](const Lib::ChildTable::End& end, const FinishingSolver& solver) {
    const ProblemNames& names = problems[solver.problem];
    if (end.stalled) {
      BatchOutputFile::report(solver.problem, "write", names.second, names.first,
                              "its solver was stopped past the problem's time limit");
    } else if (!end.exited && end.value == SIGKILL && !BatchOutputFile::lost(solver.problem)) {
      // A solver killed from outside may have been delivering a proof, and
      // could tell nothing itself.
      BatchOutputFile::report(solver.problem, "write", names.second, names.first, "its solver was killed");
    }
  };
  // Solvers whose outcome is reported and which still deliver their output
  // files; each is reaped here, before the "Solved" line.
  std::vector<FinishingSolver> finishing;
  auto reapFinishing = [&finishing, &reportEnd](const Lib::ChildTable::End& end) {
    for (size_t j = 0; j < finishing.size(); j++) {
      if (finishing[j].pid == end.pid && !end.posted) {
        reportEnd(end, finishing[j]);
        finishing[j] = finishing.back();
        finishing.pop_back();
        return;
      }
    }
  };
  size_t solved = 0;
  for (size_t i = 0; i < problems.size(); i++) {
    const std::string& inputName = problems[i].first;
    // A solver that runs may take up to the overall limit; one stopped
    // past its problem's limit is continued, and cut when it stays so.
    Lib::ChildTable::Watch watch;
    watch.endingSignal = SIGHUP;
    if (problemTimeLimit > 0) {
      watch.stallMilliseconds = STOPPED_SOLVER_GRACE_MILLISECONDS;
      watch.stallChecksFrom =
          Lib::MilliClock::systemMilliseconds() + 1000LL * problemTimeLimit + STOPPED_SOLVER_GRACE_MILLISECONDS;
    }
    while (children.size() >= Lib::ChildTable::MAX_CHILDREN) {
      reapFinishing(children.reap());
    }
    FinishingSolver solver{0, i};
    // The solver starts once its problem's Started and pid lines are out
    // (at the close of the write end, or the batch process's end), so
    // that all it prints comes after them.
    int start[2];
    if (pipe2(start, O_CLOEXEC) != 0) {
      throw Lib::SystemFailException("Call to pipe2() function failed.", errno);
    }
    // The solver starts without the batch's limit, which is this process's
    // to report, and enforces its own once it has set it.
    Lib::MilliClock::timeLimitEnforced = false;
    try {
      solver.pid = children.fork(watch);
    } catch (...) {
      Lib::MilliClock::timeLimitEnforced = true;
      close(start[0]);
      close(start[1]);
      throw;
    }
    if (solver.pid == 0) {
      close(start[1]);
      char ignored;
      while (read(start[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      close(start[0]);
      BatchOutputFile::countForProblem(i);
      Lib::MilliClock::beforeTimeLimitReport = nullptr;
      try {
        solveInChild(problems[i]);
      } catch (const Lib::SystemFailException& exception) {
        // The solver could not even begin (no semaphore set, pipe or
        // process to be had): the problem fails, and the batch with it.
        BatchOutputFile::report("write", problems[i].second, inputName, "its solver failed: " + exception.message());
        throw;
      }
    }
    Lib::MilliClock::timeLimitEnforced = true;
    close(start[0]);
    globalContext.lockOutput();
    globalContext.outputStream() << "% SZS status Started for " << inputName << std::endl
                                 << "solver pid " << solver.pid << std::endl;
    globalContext.unlockOutput();
    close(start[1]);

    // The problem's outcome, posted by its solver or told by its end; the
    // next problem does not wait for the solver's output file.
    Lib::ChildTable::End end = children.reap();
    while (end.pid != solver.pid) {
      reapFinishing(end);
      end = children.reap();
    }
    if (end.posted) {
      finishing.push_back(solver);
    } else {
      reportEnd(end, solver);
    }
    globalContext.lockOutput();
    std::ostream& out = globalContext.outputStream();
    if (end.exitedWith(0)) {
      out << "% SZS status Theorem for " << inputName << std::endl;
      solved++;
    } else {
      out << "% SZS status GaveUp for " << inputName << std::endl;
    }
    out << "% SZS status Ended for " << inputName << std::endl;
    globalContext.unlockOutput();
    Lib::MilliClock::resync();
  }
  while (!finishing.empty()) {
    reapFinishing(children.reap());
  }
  reapOrphanedHelpers();
  globalContext.lockOutput();
  globalContext.outputStream() << "Solved " << solved << " out of " << problems.size() << std::endl;
  globalContext.unlockOutput();
  if (BatchOutputFile::failures() != 0 || BatchOutputFile::lostProofFiles() != 0) {
    // The writers and slices reported each lost file on standard error;
    // the status lines stand, but the batch has not delivered its results.
    System::flushStandardOutput();
    System::exitNow(1);
  }
}

} // namespace CASC
} // namespace Shell
