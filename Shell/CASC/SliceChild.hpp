#ifndef SHELL_CASC_SLICE_CHILD_HPP
#define SHELL_CASC_SLICE_CHILD_HPP

namespace Shell {
namespace CASC {

// This process is a strategy slice child of the competition or batch modes:
// set at the start of every slice child, right before it restarts the run
// stopwatch and reinitialises the time counters. On the time limit a slice
// child prints its statistics and no SZS timeout lines.
extern bool sliceChild;

} // namespace CASC
} // namespace Shell

#endif
