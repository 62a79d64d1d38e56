#ifndef SHELL_CASC_SLICE_OUTPUT_HPP
#define SHELL_CASC_SLICE_OUTPUT_HPP

#include <climits>
#include <cstddef>
#include <string>
#include <sys/types.h>

#include "Shell/CASC/SliceChannel.hpp"

namespace Shell {
namespace CASC {

// What one strategy slice prints (its strategy line, its traces, its
// result, its proof, its statistics), through a pipe that the process
// watching the slice drains as the slice writes, into memory of its own,
// and passes on to the run's output as that output takes it.
//
// The slice writes into the pipe through a SliceChannel, which marks at
// the exact byte where each happens where a result begins and where its
// proof is whole, and escapes every NUL byte of the text; the watcher
// restores those and takes the marks out. Invariant: what the watcher
// holds is what it read and has not passed on, marks removed; from a
// result's beginning to its mark of wholeness nothing of it is passed on
// while the result fits in the bound, and a result that never becomes
// whole is then dropped at the end of the slice's stream, so the output
// gets a result whole or nothing of it. A result that outgrows the bound
// goes on as it comes (it flows); if its stream ends before it is whole,
// the result was cut (resultCut), and whoever delivers it tells so. Before
// a result, only whole lines are passed on, so that lines of different
// writers never mix; at the stream's end the rest goes too. What is held
// stays within the bound while the slice runs: there the watcher reads
// nothing more (full), and the slice waits in the pipe; once the slice
// has ended, the rest of the pipe is read whole: while the slice runs, the
// hold keeps room for a whole pipe above what it holds. Where the system
// refuses the hold's growth, the bound comes down to what the hold has
// room for, and what it cannot hold goes on as it comes, as past the
// bound.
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
  // Gives the hold room for at least that many bytes; throws std::bad_alloc
  // when the system refuses the memory (the default: std::string::reserve).
  typedef void (*HoldGrowth)(std::string& held, size_t capacity);

  // The marks in the slice's stream.
  static constexpr char MARK = SliceChannel::MARK;
  static constexpr char RESULT_BEGINS = SliceChannel::RESULT_BEGINS;
  static constexpr char RESULT_WHOLE = SliceChannel::RESULT_WHOLE;
  // What a watcher holds for its slices at most (slices side by side
  // share it).
  static constexpr size_t HOLD_BOUND = 64u << 20;

  // How much the watcher reads at a time.
  static constexpr size_t READ_CHUNK = 16 * 1024;

  // Makes the pipe and the hold's first room (a pipe's capacity and a
  // read); throws Lib::SystemFailException when it cannot make the pipe,
  // as a failed fork does, and std::bad_alloc when the room is refused.
  explicit SliceOutput(size_t holdBound = HOLD_BOUND, HoldGrowth grow = nullptr);
  SliceOutput(const SliceOutput&) = delete;
  SliceOutput& operator=(const SliceOutput&) = delete;
  ~SliceOutput();

  // In the slice: its standard output becomes the pipe, written through a
  // SliceChannel (what the parent left in the standard output buffer is
  // dropped), and its results are marked in it.
  void becomeSliceOutput();
  // In the watcher, right after the fork: the slice holds the write end
  // alone, so that its end ends the stream. closeAll: in a sibling slice,
  // which has no business with this channel.
  void closeWriteEnd();
  void closeAll();
  int readDescriptor() const { return _read; }

  // Reads what the pipe holds now without waiting, while what is held
  // stays within the bound; at the end of the stream (the slice and
  // every copy of its write end gone) the stream has ended. untilEnd
  // (once the slice was reaped): reads what is left, whole, and ends the
  // stream. False when a read failed; the stream counts as ended then,
  // and what it held after is lost.
  bool readAvailable(bool untilEnd = false);
  bool readFailed() const { return _readFailed; }
  bool ended() const { return _ended; }
  bool full() const { return heldSize() >= _holdBound; }
  // Whether the slice's proof is whole in the stream, or a result began
  // that is not (yet) whole.
  bool proofFinished() const { return _whole; }
  bool resultUnfinished() const { return _resultStart != NOT_BEGUN || _flowing; }
  // The stream ended inside a result that had begun to flow: what was
  // passed on of it is not the whole result.
  bool resultCut() const { return _resultCut; }
  // Part of an unfinished result has gone on as it came.
  bool resultFlowing() const { return _flowing; }
  // Whether something held may be passed on now.
  bool hasPassable() const { return passableSize() > 0; }
  // Whether a whole result is held that was not passed on yet.
  bool holdsWholeResult() const { return _wholeEnd > _begin; }
  // Drops what is held (the output takes nothing more).
  void discard();

  // Passes on what may go to the descriptor, waiting for room with wait
  // (the default: System::awaitRoomWithin) until the deadline.
  Delivery passOn(int target, long long deadline, RoomWait wait = nullptr, void* context = nullptr);
  // Passes on only what the descriptor takes without waiting; false when
  // the output failed.
  bool passOnNow(int target);
  // Whether what was passed on ends at a line's end (or is empty).
  bool atLineStart() const { return _atLineStart; }
  // Writes the text to the descriptor as passOn does; atLineStart tells
  // whether what was written ends at a line's end; written counts the
  // bytes written.
  static Delivery writeLines(int target, const char* text, size_t size, long long deadline, RoomWait wait,
                             void* context, bool& atLineStart, size_t* written = nullptr);

private:
  static constexpr size_t NOT_BEGUN = static_cast<size_t>(-1);
  // Takes in what was read, marks and text; never more bytes than read
  // and the byte of a mark that the read before opened.
  void take(const char* bytes, size_t size);
  // How many of the wanted bytes the hold takes in now without growing
  // further, after growing it where the system allows (the bound comes
  // down where it does not); while the slice runs, a pipe's capacity
  // stays free beyond them.
  size_t roomInHold(size_t wanted, bool untilEnd);
  // Moves what is held to the hold's start.
  void compact();
  // An unfinished result that fills the bound alone flows from now on.
  void flowWhenHeld();
  // How many bytes from _begin may go now.
  size_t passableSize() const;
  void dropPassed(size_t count);
  size_t heldSize() const { return _held.size() - _begin; }

  int _read;
  int _write;
  size_t _holdBound;
  HoldGrowth _grow;
  // What the pipe holds at most.
  size_t _pipeCapacity;
  // What is held is _held from _begin on.
  std::string _held;
  size_t _begin;
  // Where in _held an unfinished result begins.
  size_t _resultStart;
  // Where in _held the whole result ends; what is before may go at once.
  size_t _wholeEnd;
  bool _whole;
  // An unfinished result outgrew the bound and goes on as it comes.
  bool _flowing;
  bool _resultCut;
  bool _ended;
  bool _readFailed;
  // The last byte read was MARK; its letter follows.
  bool _markOpen;
  bool _atLineStart;
};

} // namespace CASC
} // namespace Shell

#endif
