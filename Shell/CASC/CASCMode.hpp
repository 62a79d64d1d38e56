#ifndef SHELL_CASC_CASC_MODE_HPP
#define SHELL_CASC_CASC_MODE_HPP

#include "Shell/CASC/SliceWatcher.hpp"
#include "Shell/Property.hpp"

namespace Shell {
class Options;

namespace CASC {


// The competition mode: a portfolio of built-in strategy schedules chosen by
// the problem's category, property flag word and atom count. Each strategy
// code runs for a slice of the remaining time until one finds a proof; then
// a two-code fallback schedule runs if time remains. How one slice runs is
// the subclass's business (a forked child or a spawned process); it reports
// the slice's end as a wait status that sliceEnd maps.
//
// A schedule is an array of strategy codes ended by a null entry; the number
// after a code's last "_" is the slice's nominal length in deciseconds.
//
// A time_limit of 0 means no limit here as everywhere else: every slice runs
// its full slice time and the run never reports Timeout.
class CASCMode {
public:
  // How a slice ended, from its wait status. PROOF_FILE_LOST: a proof
  // whose LaTeX proof file could not be written. PROOF_CUT: a slice that
  // printed its status line and whole proof, and then failed (its
  // interpolant, its time limit, a signal).
  enum class SliceEnd { PROOF, PROOF_FILE_LOST, PROOF_CUT, NO_PROOF, INTERRUPTED };
  // The exit code of a slice child for PROOF_FILE_LOST.
  static const int PROOF_FILE_LOST_EXIT = 4;

  static const char* const FALLBACK_SCHEDULE[];

  virtual ~CASCMode() = default;

  // Mode casc: reads the problem, runs the schedules in forked slices and
  // prints the outcome; true when a slice found a proof, the proof's
  // LaTeX file, if any, was written, and the slice ended cleanly after it.
  // The arguments are not used.
  static bool perform(int argc, char* argv[]);

  // Prints the greeting, runs the chosen schedule, then the fallback.
  bool chooseSchedule();
  bool runSchedule(const char* const* schedule);
  // Runs one slice: the global options with the code applied and the slice
  // time (deciseconds) as time limit.
  bool runCodedSlice(const char* code, unsigned sliceTime);
  // The slice time in deciseconds of a code: its nominal length U gives
  // floor(1.35 U) + 1, one more when that is at most 9.
  static unsigned sliceTime(const char* code);
  // Prints "% Terminated by SIGINT!", the status User and the statistics,
  // and ends the process with exit code 3.
  [[noreturn]] static void reportInterrupt();

  // The built-in schedule for a problem profile.
  static const char* const* scheduleFor(const Property& property);
  // Exit code 0 is a proof, PROOF_FILE_LOST_EXIT a proof whose LaTeX file
  // was lost; exit code 3 or death by SIGINT an interrupt; every other exit
  // code, signal or stop is a failed slice.
  static SliceEnd sliceEnd(int waitStatus);
  // The end of a slice that printed its proof whole: PROOF and
  // PROOF_FILE_LOST stay; any other end is PROOF_CUT, reported on standard
  // error with the exit code or signal, since the problem is proved all the
  // same and its status line must stay the only one.
  static SliceEnd endAfterProof(SliceEnd end, int waitStatus);

protected:
  CASCMode() = default;

  // Runs one slice with the given options; true when it found a proof.
  virtual bool runSlice(Options& options) = 0;

  // The parent's end of a slice, once the wait for it returned: an
  // interrupt ends the run; a proof is a proof even when the parent's own
  // limit passed during the wait; after a failure the parent's time limit
  // is enforced again, and a limit that passed ends the run as a timeout.
  // The wait itself runs between beginSliceWait and this call.
  bool concludeSlice(SliceEnd end);
  // While a slice runs the parent's clock does not end the run: the slice's
  // limit counts from the slice's own start and the slice stops enforcing
  // it when saturation ends, so the parent would report Timeout while its
  // slice still prints a proof.
  static void beginSliceWait();

  // Remaining time of the run in deciseconds; unlimited when time_limit is 0.
  static bool timeUnlimited();
  static int remainingDeciseconds();

  // "% SZS status " + status + " for " + problem name, flushed.
  static void printStatus(std::ostream& out, const char* status);
  // "% Proof not found in time " and the run's time, then the status
  // Timeout when at most 99 milliseconds of the limit remain, else GaveUp.
  static void printProofNotFound(std::ostream& out);
  // Memory the system refused to the parent where nothing gets round it:
  // the run ends as at the memory limit, with "Memory limit exceeded!" and
  // the lines of a run without a proof (none after a cut or a proof that
  // went out whole), exit code 1.
  [[noreturn]] static void endAtMemoryLimit();

  // How long after the run's time limit (or after the end of a slice that
  // ends later) the output of a slice may still be delivered.
  static constexpr int DELIVERY_GRACE_MILLISECONDS = 1000;
  // When deliveries to standard output end, in monotonic milliseconds:
  // the run's time limit and DELIVERY_GRACE_MILLISECONDS, counted from now
  // once the limit has passed; none when the time is unlimited.
  static long long deliveryDeadline();
  // Opens an output section for the parent's own lines, waiting for room
  // until deliveryDeadline; false, with no section open, once the output is
  // cut (then told here).
  static bool openOutput();
  // The competition mode's side of a SliceWatcher: standard output, until
  // deliveryDeadline, with the cuts told by tellCut.
  static SliceWatcher::Target sliceTarget();
  // Tells that the output was cut, for the reason given.
  static void tellCut(const char* reason, bool atLineStart);

  // The problem's profile as read, before normalisation.
  Property property;

  // The running slice writes a LaTeX proof file when it finds a proof.
  static bool latexFileAsked;

private:
  // A slice printed the proof and then failed: the run is no success.
  static bool failedAfterProof;
  // The output was cut: nothing more is written to it, and the run is no
  // success.
  static bool outputCut;
};

} // namespace CASC
} // namespace Shell

#endif
