#ifndef SHELL_PROBLEM_IO_HPP
#define SHELL_PROBLEM_IO_HPP

#include <ostream>

#include "Kernel/ClauseIterator.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Shell {

// Problem input and result output of a run, shared by every mode: read the
// problem the options name, turn it into clauses, saturate them, and print
// the outcome that the statistics record. The flags below are process-wide,
// false at start and never reset once set.
class ProblemIO {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // The units of the problem, in input order, from input_file (standard
  // input when it is empty) in the syntax of input_syntax. The phase is
  // PARSING while reading and UNKNOWN after; on an error it stays PARSING.
  // A file that cannot be opened is a user error "Cannot open problem
  // file: " + name, a failed read of standard input (at its start or later)
  // the user error "Cannot read standard input: " + the reason; syntax
  // errors pass unchanged.
  static UnitList* readInputProblem();
  // Reads, scans and preprocesses the problem; the clauses that saturation
  // starts from.
  static Kernel::ClauseIterator prepareProblem();
  // Prepares and saturates; the outcome is left in the statistics. When the
  // time limit ends reading, only the units read so far exist: they are not
  // saturated, and the termination reason stays TIME_LIMIT.
  static void proveProblem();
  // The result lines of the recorded outcome, after a refutation the SZS
  // lines (while szsOutput is set) and the proof, then the statistics. The
  // caller holds the output section.
  static void outputResult(std::ostream& out);

  // The TPTP input had a conjecture: a refutation is a Theorem, not merely
  // Unsatisfiable.
  static bool conjectureSeen;
  // This process prints SZS status lines: set by the competition mode when it
  // starts its schedule and by each batch solver process. The clock's
  // time-limit end prints the SZS timeout lines instead of the statistics
  // while it is set (outside slice children).
  static bool szsOutput;
  // The LaTeX proof file of outputResult could not be opened, written or
  // closed (reported on standard error): the run that printed the result
  // ends with exit status 1, as after a failed write to standard output.
  static bool outputFileFailed;
  // Where outputResult marks, with this process's id, that the status line
  // and the whole proof of a refutation have been written and flushed:
  // before the interpolant and the LaTeX file, whose failure (or the time
  // limit meanwhile) no longer makes the problem unproved. Minus the id
  // while such a result is being written, zero before. The competition
  // parent sets it once it has passed a slice's proof on.
  static volatile int* proofMark;
  // Where a refutation's result begins and where its proof is whole.
  enum class ResultMark { BEGINS, WHOLE };
  // Null, unless standard output is a slice's channel to its watcher: then
  // what writes the marks of outputResult there, in the stream's order
  // (what the stream holds goes first); false when a write failed.
  static bool (*markResult)(ResultMark mark);
  // Null unless a watcher decides among slices side by side whose result
  // counts: then a word shared with it, where it puts the id of the slice
  // that won. A slice writes its LaTeX file only once it finds its own id
  // there.
  static volatile int* resultWinner;
};

} // namespace Shell

#endif
