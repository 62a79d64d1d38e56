#ifndef SHELL_CASC_SLICE_CHILD_HPP
#define SHELL_CASC_SLICE_CHILD_HPP

#include <string>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Shell {
class Options;
class Property;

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

// A slice child's life once its mode has set it up: with the run's clocks
// started anew, it tries the options on the units its parent normalised,
// prints its strategy line and its result, and ends the process with exit
// code 0 after a refutation, CASCMode::PROOF_FILE_LOST_EXIT after one whose
// proof file was lost, 1 otherwise. The parent's watcher decides by the
// marks in the slice's output; the exit code only tells how it ended.
[[noreturn]] void runSliceChild(const Options& options, Lib::List<Kernel::Unit*>*& units, Property& property);

} // namespace CASC
} // namespace Shell

#endif
