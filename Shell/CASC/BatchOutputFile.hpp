#ifndef SHELL_CASC_BATCH_OUTPUT_FILE_HPP
#define SHELL_CASC_BATCH_OUTPUT_FILE_HPP

#include <cstddef>
#include <string>

namespace Shell {
namespace CASC {

// The output file of one batch problem, as its writer fills it. The first
// failure to open, write or close the file is reported on standard error,
// naming the file and the problem, and counted in memory that the batch
// process shares with its solvers' writers, for all problems and for the
// problem that it names alone (the reporting process's own, its solver's,
// which solvers that run at the same time do not share, or the one that the
// batch process names); from then on nothing more is written, so that the
// writer can still read its pipe to the end.
//
// Invariant: the descriptor is open exactly from a successful open to
// close, and failed() stays true once a step failed.
class BatchOutputFile {
public:
  // Opens path for writing, truncating an existing file; a fifo without a
  // reader is a failure to open.
  BatchOutputFile(const std::string& path, const std::string& problem);
  BatchOutputFile(const BatchOutputFile&) = delete;
  BatchOutputFile& operator=(const BatchOutputFile&) = delete;
  // Closes a file still open without a report.
  ~BatchOutputFile();

  // Writes all of text, unless a step failed before; to a file that a
  // reader empties, in pieces of at most PIPE_BUF bytes, each noted as
  // progress of this process.
  void write(const std::string& text);
  // Closes the file; false when any step failed.
  bool close();
  bool failed() const { return _failed; }

  // In the batch process, before the first solver: a fresh count of
  // failed output files, in all and for each of the problems, shared
  // with every process forked afterwards.
  static void startCounting(size_t problems = 1);
  // In a solver right after its fork: what it and its children report
  // counts for the problem (a number below the count of startCounting).
  static void countForProblem(size_t problem);
  // The output files that failed since startCounting; 0 without it.
  static int failures();
  // Whether the output file of the problem (by default the one this
  // process counts for) was reported lost.
  static bool lost(size_t problem);
  static bool lost() { return lost(ownProblem); }
  // Counts, in the same shared memory, a LaTeX proof file that a slice
  // could not write (it reported that itself), and the number so counted.
  static void countLostProofFile();
  static int lostProofFiles();
  // Reports and counts a lost output file as a failed step does: "Cannot "
  // action " output file " path " of problem " problem ": " reason.
  // It counts for the problem this process counts for; the batch process,
  // which has none of its own, names the problem's number.
  static void report(const char* action, const std::string& path, const std::string& problem,
                     const std::string& reason);
  static void report(size_t number, const char* action, const std::string& path, const std::string& problem,
                     const std::string& reason);
  // The same report for exit and signal handlers: write(2) only, nothing
  // allocated.
  static void reportAtExit(const char* action, const char* path, const char* problem, const char* reason);

private:
  void fail(const char* action, int error);
  static void reportAtExit(size_t number, const char* action, const char* path, const char* problem,
                           const char* reason);

  std::string _path;
  std::string _problem;
  int _descriptor;
  bool _failed;
  // False for a regular file, whose writes cannot be held by a reader.
  bool _mayStall;

  // Null until startCounting, in a process that counts for no batch; the
  // second cell counts the lost LaTeX proof files, the cells after it the
  // failures of each problem.
  static volatile int* failureCount;
  static size_t problemCount;
  static size_t ownProblem;
};

} // namespace CASC
} // namespace Shell

#endif
