#ifndef SHELL_CASC_SLICE_OUTPUT_HPP
#define SHELL_CASC_SLICE_OUTPUT_HPP

#include <climits>
#include <cstddef>
#include <sys/types.h>

namespace Shell {
namespace CASC {

// What one strategy slice prints (its strategy line, its result, its proof,
// its statistics), kept in an unlinked temporary file of its own until the
// process that watches the slice delivers it to the run's output; with the
// slice's own result mark beside it, in memory shared with the slice.
//
// Invariant: the file and the mark exist from construction to destruction;
// the slice writes only through its standard output, which is the file, so
// it writes at disk speed and no reader can hold it; the watcher reads the
// file from its start and delivers whole lines whenever the output takes
// them, so that a report written after a cut delivery starts on a line of
// its own. The mark is 0 until the slice begins a refutation's result
// (beginResult: minus its pid) and its pid once the status line and the
// whole proof are in the file (ProblemIO::proofMark points at it in the
// slice).
class SliceOutput {
public:
  // How a delivery ended: everything written, cut because the deadline
  // came first, or the output failed (its reader is gone, a write failed).
  enum class Delivery { WHOLE, CUT, OUTPUT_FAILED };
  static constexpr long long NO_DEADLINE = LLONG_MAX;
  // Waits until the descriptor takes PIPE_BUF bytes without blocking, or
  // the deadline (monotonic milliseconds) passes: false then, or when the
  // output is gone.
  typedef bool (*RoomWait)(int descriptor, long long deadline, void* context);

  // Makes the file and the mark; throws Lib::SystemFailException when it
  // cannot, as a failed fork does.
  SliceOutput();
  SliceOutput(const SliceOutput&) = delete;
  SliceOutput& operator=(const SliceOutput&) = delete;
  ~SliceOutput();

  // In the slice: its standard output becomes the file (what the parent
  // left in the standard output buffer is dropped), and its result mark
  // this one's.
  void becomeSliceOutput();
  // Whether the slice with this pid finished its proof, or began a result
  // that it did not finish.
  bool proofFinished(pid_t slice) const { return *_mark == slice; }
  bool resultUnfinished(pid_t slice) const { return *_mark == -slice; }

  // Copies the file to the descriptor, waiting for room with wait (the
  // default: System::awaitRoomWithin) until the deadline.
  Delivery deliver(int target, long long deadline, RoomWait wait = nullptr, void* context = nullptr);
  // Whether what the deliveries wrote ends at a line's end (or is empty).
  bool atLineStart() const { return _atLineStart; }
  // Writes the text to the descriptor as deliver does; atLineStart tells
  // whether what was written ends at a line's end.
  static Delivery writeLines(int target, const char* text, size_t size, long long deadline, RoomWait wait,
                             void* context, bool& atLineStart);

private:
  int _file;
  volatile int* _mark;
  bool _atLineStart;
};

} // namespace CASC
} // namespace Shell

#endif
