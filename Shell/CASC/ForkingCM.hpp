#ifndef SHELL_CASC_FORKING_CM_HPP
#define SHELL_CASC_FORKING_CM_HPP

#include <climits>
#include <sys/types.h>

#include "Kernel/Unit.hpp"
#include "Lib/ChildTable.hpp"
#include "Lib/List.hpp"
#include "Shell/CASC/CASCMode.hpp"
#include "Shell/CASC/SliceWatcher.hpp"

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
// reaped; its deadline (its time limit and SLICE_GRACE_MILLISECONDS) kills
// it whatever it does. It prints into a SliceOutput of its own, which the
// parent's SliceWatcher drains while it waits and passes on to standard
// output as that takes it, a result once it is whole (or, past the bound,
// as it comes); a result that is not whole when the slice ends, however
// it ends, is dropped, or told as cut when part of it went.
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
  // Lib::MilliClock::systemMilliseconds), running or stopped, is killed.
  // The pause spends the time between the wait's looks.
  static int waitForSlice(pid_t child, long long deadline = LLONG_MAX,
                          const Lib::ChildTable::Pause& pause = Lib::ChildTable::Pause{});

protected:
  bool runSlice(Options& options) override;

private:
  // Installs, once per process, the exit handler that ends the running
  // slice, and makes the signals that end the process by their default
  // action run the exit handlers first (System::endOnDefaultEndingSignals;
  // a slice child puts their default actions back).
  static void prepareSliceEnding();
  // Kills and reaps the running slice, if this process forked it (a slice's
  // own table is empty), and reports on standard error a delivery that
  // the end cut, or a proof of the slice that it kept from being
  // delivered. Only system calls: runs in signal handlers.
  static void endRunningSlice();
  // The watcher of the slice that runs or is being delivered, and its
  // pid; null and 0 otherwise.
  static SliceWatcher* runningWatcher;
  static pid_t runningSlice;
  // A slice's watch: killed at the deadline, and at the parent's end.
  static Lib::ChildTable::Watch sliceWatch(long long deadline);

  Lib::List<Kernel::Unit*>* _units = nullptr;
};

} // namespace CASC
} // namespace Shell

#endif
