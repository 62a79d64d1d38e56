#ifndef SHELL_CASC_BATCH_OUTPUT_FILE_HPP
#define SHELL_CASC_BATCH_OUTPUT_FILE_HPP

#include <string>

namespace Shell {
namespace CASC {

// The output file of one batch problem, as its writer fills it. The first
// failure to open, write or close the file is reported on standard error,
// naming the file and the problem, and counted in memory that the batch
// process shares with its solvers' writers; from then on nothing more is
// written, so that the writer can still read its pipe to the end.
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

  // Writes all of text, unless a step failed before.
  void write(const std::string& text);
  // Closes the file; false when any step failed.
  bool close();
  bool failed() const { return _failed; }

  // In the batch process, before the first solver: a fresh count of
  // failed output files, shared with every process forked afterwards.
  static void startCounting();
  // The output files that failed since startCounting; 0 without it.
  static int failures();
  // Counts, in the same shared memory, a LaTeX proof file that a slice
  // could not write (it reported that itself), and the number so counted.
  static void countLostProofFile();
  static int lostProofFiles();
  // Reports and counts a lost output file as a failed step does: "Cannot "
  // action " output file " path " of problem " problem ": " reason.
  static void report(const char* action, const std::string& path, const std::string& problem,
                     const std::string& reason);
  // The same report for exit and signal handlers: write(2) only, nothing
  // allocated.
  static void reportAtExit(const char* action, const char* path, const char* problem, const char* reason);

private:
  void fail(const char* action, int error);

  std::string _path;
  std::string _problem;
  int _descriptor;
  bool _failed;
  // False for a regular file, whose writes cannot be held by a reader.
  bool _mayStall;

  // Null until startCounting, in a process that counts for no batch; the
  // second cell counts the lost LaTeX proof files.
  static volatile int* failureCount;
};

} // namespace CASC
} // namespace Shell

#endif
