#ifndef LIB_GLOBAL_CONTEXT_HPP
#define LIB_GLOBAL_CONTEXT_HPP

#include <exception>
#include <ostream>

#include "Lib/PoolAllocator.hpp"

namespace Shell {
class Options;
class Statistics;
} // namespace Shell
namespace Kernel {
class Signature;
}
namespace Indexing {
class TermSharing;
}

namespace Lib {

class Stopwatch;
class SharedPipe;

// The process-wide environment of a run: the one instance `globalContext`
// owns the options, statistics, run stopwatch, signature and term-sharing
// store, and serialises output. Built during static initialisation, never
// destroyed; inherited by forked children.
//
// The millisecond clock does not run during static initialisation: its
// signal would interrupt the other static initialisers (under emulation it
// has been seen to corrupt their floating-point work), and nothing there may
// end the process. startRun, the first step of a program's main, starts it.
// What fails while the context is built is kept and thrown again by
// startRun, where the program reports it: an exception that left the
// constructor would end the process before main with no report.
//
// Output discipline: results, proofs, statistics and status lines are written
// between lockOutput and unlockOutput to outputStream. With a shared pipe as
// the output, the outermost section holds the pipe's write lock, so the
// output of processes sharing the pipe does not interleave.
class GlobalContext {
public:
  GlobalContext();
  GlobalContext(const GlobalContext&) = delete;
  GlobalContext& operator=(const GlobalContext&) = delete;

  // Throws what failed while this context was built; otherwise starts the
  // millisecond clock and restarts the run stopwatch on it, so that the
  // run's time counts from here.
  void startRun();

  void lockOutput();
  // lockOutput for a short report (at most PIPE_BUF bytes): waits at most
  // that many milliseconds in all for the pipe's write lock and for room
  // in the pipe, or, without a pipe, for room in standard output (whose
  // buffered text is written out first); false, with no section opened,
  // when the time ran out.
  bool lockOutputWithin(int milliseconds);
  void unlockOutput();
  // The section of a report that a signal handler writes with write(2)
  // (System::writeReport), with system calls only: lockOutputForReport
  // waits at most that many milliseconds for the pipe's write lock (false,
  // with no section opened, when the time ran out); unlockOutputAfterReport
  // closes the section, flushing nothing, and gives the lock back when the
  // section was the outermost.
  bool lockOutputForReport(int milliseconds);
  void unlockOutputAfterReport();
  // The descriptor that outputStream writes to: the pipe's write end, or
  // standard output.
  int outputDescriptor() const;
  // Standard output, or the pipe's write stream while this process holds
  // the pipe's write lock; throws "Unallowed write to pipe." otherwise.
  std::ostream& outputStream();
  void setOutputPipe(SharedPipe* pipe) { outputPipe = pipe; }
  bool outputSectionOpen() const { return outputDepth != 0; }
  // Whether a report may join the output now (System::Environment::
  // outputAtBoundary): no section open, and the stream at a boundary.
  bool outputAtBoundary() const { return outputDepth == 0 && streamAtBoundary(); }

  // time_limit in milliseconds minus the run's elapsed milliseconds,
  // computed in 64 bits: a limit of 25 days is already past the int range.
  long long remainingMilliseconds() const;
  // The same, saturated to the int range.
  int remainingTime() const;
  // Whether the run passed time_limit (whole deciseconds elapsed greater
  // than the limit); sets the termination reason TIME_LIMIT when it did.
  bool timeLimitReached() const;

  // Whether a saturation that runs out of clauses shows the problem
  // satisfiable: the options keep the calculus complete
  // (Shell::Options::isComplete), the signature holds no interpreted
  // symbol besides equality, and colours are not in use. The calculus
  // treats numerals and interpreted functions and predicates as ordinary
  // symbols, and the integer axioms are incomplete, so a saturated set of
  // clauses over them may have no model that gives them their meaning.
  // With colours in use, resolution and superposition refuse premises of
  // different colours, so running out of clauses may only mean that the
  // refutation needed such an inference.
  bool completeStrategy() const;

  Shell::Options* options = nullptr;
  Kernel::Signature* signature = nullptr;
  Indexing::TermSharing* sharing = nullptr;
  Shell::Statistics* statistics = nullptr;
  Stopwatch* runTimer = nullptr;
  // Colours of terms and clauses are computed only while this is set.
  bool colorsUsed = false;
  // Nesting depth of output sections, 0 outside.
  int outputDepth = 0;
  // Not owned; null means standard output.
  SharedPipe* outputPipe = nullptr;

  // Points the environment seams of the allocator, the system services, the
  // clock, the time counters and the statistics at this context.
  static void connectServices();

private:
  // Whether the stream's buffer is empty and what went through it stands at
  // a line's start outside a result, as far as it tells (a slice's
  // channel); sections aside. Only reads memory.
  bool streamAtBoundary() const;
  // What the constructor caught; null when it built everything.
  std::exception_ptr _setUpFailure;
};

extern GlobalContext globalContext;

} // namespace Lib

#endif
