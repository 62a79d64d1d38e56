#ifndef SHELL_CASC_FORKING_CM_HPP
#define SHELL_CASC_FORKING_CM_HPP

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
class ForkingCM : public CASCMode {
public:
  // Reads, scans and normalises the problem.
  ForkingCM();

  // Waits for exactly the given child, retrying a wait that a signal
  // handler interrupted; a wait that fails otherwise throws
  // Lib::SystemFailException, another process number
  // Lib::InvalidOperationException. Returns the wait status.
  static int waitForSlice(pid_t child);

protected:
  bool runSlice(Options& options) override;

private:
  // The child's whole life; ends the process.
  [[noreturn]] void childBody(Options& options);

  Lib::List<Kernel::Unit*>* _units = nullptr;
};

} // namespace CASC
} // namespace Shell

#endif
