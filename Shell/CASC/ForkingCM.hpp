#ifndef SHELL_CASC_FORKING_CM_HPP
#define SHELL_CASC_FORKING_CM_HPP

#include <climits>
#include <sys/types.h>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Shell/CASC/CASCMode.hpp"

namespace Shell {
namespace CASC {

// The competition mode with one forked child per slice. The parent reads,
// scans and normalises the problem once; every child starts from that unit
// list (its own copy-on-write image), preprocesses and saturates it with the
// slice's options, prints its result and exits with 0 after a refutation,
// 1 otherwise. Only one child exists at a time; while the parent waits it
// ignores SIGINT, so an interrupt of the process group ends the child, whose
// exit code 3 the parent reports as the run's interrupt.
//
// No slice outlives the parent: while a child runs, runningSlice holds its
// id (set with ending signals blocked, so no signal finds a child unknown)
// until the child has ended, and the parent's exit handler, which runs on
// every end but SIGKILL (exit, fatal signals, a second SIGTERM), kills and
// reaps it. Signals whose default action ends the process without exit
// handlers (SIGPIPE, SIGUSR1, ...) end the slice the same way before they
// end the parent. A child the parent could not end (the parent was killed)
// is killed by the kernel as its parent-death signal, so it writes nothing
// after the parent's end.
class ForkingCM : public CASCMode {
public:
  // Reads, scans and normalises the problem.
  ForkingCM();

  // Waits for exactly the given child, retrying a wait that a signal
  // handler interrupted; a wait that fails otherwise throws
  // Lib::SystemFailException, another process number
  // Lib::InvalidOperationException. Returns the wait status. The child is
  // no longer the running slice once it has ended, before it is reaped (so
  // that its id cannot have gone to another process when the exit handler
  // kills the running slice). A child still there at the deadline (in
  // monotonic milliseconds, Lib::MilliClock::systemMilliseconds), running
  // or stopped, is killed.
  static int waitForSlice(pid_t child, long long deadline = LLONG_MAX);
  // How long a slice may run past its own time limit.
  static constexpr int SLICE_GRACE_MILLISECONDS = 2000;

protected:
  bool runSlice(Options& options) override;

private:
  // The child's whole life; ends the process.
  [[noreturn]] void childBody(Options& options);

  // Installs, once per process, the exit handler that ends the running
  // slice, makes the signals that end the process by their default action
  // run the exit handlers first (System::endOnDefaultEndingSignals; a slice
  // child puts their default actions back), and points the proof mark
  // (ProblemIO::proofMark) into memory shared with the slices, so that a
  // slice that printed its proof counts as proved however it ended.
  static void prepareSliceEnding();
  // Kills and reaps the running slice, if this process forked it (slices
  // inherit the handler). Only system calls: runs in signal handlers.
  static void endRunningSlice();

  static volatile pid_t runningSlice;
  static pid_t sliceParent;

  Lib::List<Kernel::Unit*>* _units = nullptr;
};

} // namespace CASC
} // namespace Shell

#endif
