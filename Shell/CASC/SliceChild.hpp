#ifndef SHELL_CASC_SLICE_CHILD_HPP
#define SHELL_CASC_SLICE_CHILD_HPP

#include <string>

namespace Shell {
namespace CASC {

// This process is a strategy slice child of the competition or batch modes:
// set at the start of every slice child, right before it restarts the run
// stopwatch and reinitialises the time counters. On the time limit a slice
// child prints its statistics and no SZS timeout lines.
extern bool sliceChild;

// How long a slice may run past its own time limit (its clock ends it
// then) before its parent ends it.
constexpr int SLICE_GRACE_MILLISECONDS = 2000;

// Reports on standard error that the slice that printed the proof of the
// problem ended otherwise than with success: by exit with the code, or by
// the signal (exited false).
void reportEndAfterProof(const std::string& problem, bool exited, int value);

} // namespace CASC
} // namespace Shell

#endif
