#ifndef SHELL_CASC_FORKING_CM_HPP
#define SHELL_CASC_FORKING_CM_HPP

#include <climits>
#include <sys/types.h>

#include "Kernel/Unit.hpp"
#include "Lib/ChildTable.hpp"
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
// The slice is in the process's Lib::ChildTable from its fork until it is
// reaped. Its deadline (its time limit and SLICE_GRACE_MILLISECONDS) kills
// it unless it has begun to write its proof, which it then writes whole.
// No slice outlives the parent: the parent's exit handler, which runs on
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

  // Waits for exactly the given child (entered in the child table when it
  // is not there yet) and reaps it; a wait that fails throws
  // Lib::SystemFailException. Returns the wait status. A child still there
  // at the deadline (in monotonic milliseconds,
  // Lib::MilliClock::systemMilliseconds), running or stopped, is killed,
  // unless it has begun to write its proof.
  static int waitForSlice(pid_t child, long long deadline = LLONG_MAX);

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
  // Kills and reaps the running slice, if this process forked it (a slice's
  // own table is empty). Only system calls: runs in signal handlers.
  static void endRunningSlice();
  // A slice's watch: killed at the deadline, and at the parent's end.
  static Lib::ChildTable::Watch sliceWatch(long long deadline);

  Lib::List<Kernel::Unit*>* _units = nullptr;
};

} // namespace CASC
} // namespace Shell

#endif
