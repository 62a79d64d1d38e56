#ifndef SHELL_CASC_BATCH_MODE_HPP
#define SHELL_CASC_BATCH_MODE_HPP

#include <functional>
#include <istream>
#include <string>
#include <utility>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Property.hpp"

namespace Shell {
namespace CASC {

// Mode casc_ltb in the batch process: reads the batch configuration file,
// parses the shared axiom files once, and solves the listed problems one
// after another, each in a forked solver process that finds the shared
// axioms already parsed in its memory. The batch process only waits for
// each solver's outcome and reports it.
//
// Invariant of the batch process: every solver is in its Lib::ChildTable
// from its fork until it is reaped, and is reaped by it before the batch
// ends (before the "Solved" line, or at the overall limit before the
// report); a solver reaps its own writer and slices before it ends, so no
// process of a problem outlives the batch.
//
// The batch configuration file, line by line: "% SZS start
// BatchConfiguration"; the words division.category C limit.time.problem.wc
// N limit.time.overall.wc M (in this order, on one line or several); empty
// lines; "% SZS end BatchConfiguration"; "% SZS start BatchIncludes"; one
// include line each naming a file between its first and last "'"; "% SZS
// end BatchIncludes"; "% SZS start BatchProblems"; one line per problem, the
// problem file, a blank and the output file; "% SZS end BatchProblems".
// Lines are taken as read (a trailing blank or carriage return stays part
// of the line); a block ends at a line beginning with "%" or at the end of
// the file. Nothing after the last marker is read.
class BatchMode {
public:
  typedef Lib::List<std::string> NameList;
  typedef Lib::List<Kernel::Unit*> UnitList;
  // A problem line: the problem file and the file that receives its output.
  typedef std::pair<std::string, std::string> ProblemNames;
  typedef Lib::Stack<ProblemNames> ProblemStack;

  BatchMode();

  // The whole mode: reads the batch file, loads the includes and solves the
  // problems; returns after the "Solved" line.
  void perform();
  // Reads the file named by input_file into the batch settings below.
  void readBatchFile();
  // Parses the include files into units (in the order of the include
  // lines, flagged included) and scans them into property.
  void loadIncludes();

  // The reader that both batch modes share. With includeNames null the
  // lines of the include block are skipped unread; otherwise the names are
  // put at the front of *includeNames, one per line. Every error is a
  // Lib::UserErrorException.
  static void readBatchFile(std::string& category, int& problemTimeLimit, int& overallTimeLimit,
                            NameList** includeNames, ProblemStack& problems);
  static void readBatchStream(std::istream& in, std::string& category, int& problemTimeLimit,
                              int& overallTimeLimit, NameList** includeNames, ProblemStack& problems);

  // Fails with a Lib::UserErrorException naming both when the output file
  // of a problem would replace a file that the batch reads or writes: the
  // batch file, a listed problem file or, with includeNames not null, an
  // include file, a file that an include item of one of these names (as
  // the parser resolves it, also inside included files), or the output
  // file of an earlier problem. Existing files are compared by device and
  // inode, so also through another path or a link; a file that does not
  // exist yet by its normalised name, and then only with a problem after
  // the output's own, which would read what the output created, or with
  // an earlier output. Writing a device or another special file again is
  // no clash.
  static void checkOutputFiles(const std::string& batchFile, const ProblemStack& problems,
                               const NameList* includeNames);

  // The problem loop that both batch modes share: for each problem forks a
  // solver child that runs solveInChild (which never returns) once the
  // problem's Started and "solver pid" lines are out, so that whatever the
  // solver prints follows them and precedes its status line; waits for
  // its outcome (posted through Lib::ChildTable once its slices are done,
  // or its end) and writes the status lines; then the next problem starts
  // while the solver may still deliver its output file to a slow reader.
  // Every solver is reaped before the "Solved" line, which ends the loop.
  // When the output file of a problem could not be opened, written or
  // closed (its writer reported it on standard error), the process then
  // ends with exit code 1 instead of returning.
  // A solver stopped (by a signal) after the problem's limit (in seconds,
  // 0 for none) and STOPPED_SOLVER_GRACE_MILLISECONDS is continued, and
  // killed, its output file counted as lost, when it is still or again
  // stopped as long after that; a solver that runs may take up to the
  // overall limit, which ends the batch process: there the solvers are
  // hung up and reaped before the batch's report, so that nothing of
  // theirs follows it. On every other end of the batch process its solvers
  // get SIGCONT and SIGHUP, so that a stopped one acts on the hang-up too.
  static void solveProblems(const ProblemStack& problems, int problemTimeLimit,
                            const std::function<void(const ProblemNames&)>& solveInChild);
  static constexpr int STOPPED_SOLVER_GRACE_MILLISECONDS = 2000;

  // Batch settings. category is read and kept; nothing uses it.
  std::string category;
  int problemTimeLimit;
  int overallTimeLimit;
  // In reverse order of the include lines.
  NameList* includeNames;
  ProblemStack problems;
  // The units of all include files; never freed.
  UnitList* units;
  Property property;
};

} // namespace CASC
} // namespace Shell

#endif
