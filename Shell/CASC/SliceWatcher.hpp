#ifndef SHELL_CASC_SLICE_WATCHER_HPP
#define SHELL_CASC_SLICE_WATCHER_HPP

#include <sys/types.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Stack.hpp"
#include "Shell/CASC/SliceOutput.hpp"

namespace Shell {
namespace CASC {

// The watcher of a mode's slices, which the competition mode (one slice at
// a time) and a batch solver (slices side by side) both use: it drains the
// slices' outputs while the mode waits for them (its pause), passes them
// on to the mode's output, decides which slice's proof wins, and delivers
// what is left once a slice has ended.
//
// Invariant: the watcher holds one section per slice that it was given
// and has not delivered whole (running, or ended while another section was
// in front), in the order the slices started. Only the front section
// passes anything on, so that each slice's section reaches the output in
// one piece: the winner's once there is one, else the first. The winner is
// the first slice whose proof is whole in its stream, except while the
// front's result goes on as it comes (it outgrew the bound): then only the
// front may win. Whether the output was cut is the mode's to keep: its
// target has no descriptor then, and nothing more is passed on.
//
// The watcher passes on inside an output section of the process
// (Lib::GlobalContext::lockOutput), opened before a piece goes and closed
// once the output stands at a boundary again: at a line's start outside a
// result, or at the end of the front's section (or of the output). A
// report that a signal handler holds meanwhile (the first SIGTERM's)
// follows at the close, never inside a line or a result.
class SliceWatcher {
public:
  // Why the output was cut: a delivery met the deadline, the output
  // failed (its reader gone, a failed write), a slice's stream could not
  // be read, or a slice ended inside a result that went on as it came.
  enum class Cut { DEADLINE, OUTPUT_FAILED, UNREADABLE, RESULT_CUT };
  // The mode's side of the output: the descriptor that takes it now (-1
  // when the output is gone, which is told already), how long and how a
  // delivery waits for room there, and how a cut is told (whether what
  // went before it ended at a line's end).
  struct Target {
    int (*descriptor)(void* context);
    long long (*deadline)(void* context);
    SliceOutput::RoomWait awaitRoom;
    void (*tellCut)(void* context, Cut cut, bool atLineStart);
    void* context;
  };

  // winnerWord: where the slices find the id of the slice that won (a
  // word shared with them), or null when none is shared. stopAtWinner:
  // the pause ends the wait in which it runs once a winner is found.
  SliceWatcher(const Target& target, volatile int* winnerWord, bool stopAtWinner);
  SliceWatcher(const SliceWatcher&) = delete;
  SliceWatcher& operator=(const SliceWatcher&) = delete;
  ~SliceWatcher();

  // Forks a slice through the child table with the watch, with an output
  // of its own that holds at most holdBound bytes: in the slice (0
  // returned) its standard output is that output's channel and the
  // channels of its siblings are closed; in this process the watcher
  // watches it from now on. Throws as the table's fork does, or when no
  // channel can be made.
  pid_t forkSlice(const Lib::ChildTable::Watch& watch, size_t holdBound = SliceOutput::HOLD_BOUND);
  // Watches the slice's output from now on; the watcher owns it.
  void add(pid_t slice, SliceOutput* output);
  // One look, at most the milliseconds given: reads what the slices
  // wrote, decides the winner, and passes on what the front may pass and
  // the output takes at once; false, with nothing passed on, when the
  // wait should end (a winner was found while stopAtWinner).
  bool look(int milliseconds);
  // The pause of a wait for slices: look between the wait's looks.
  Lib::ChildTable::Pause pause();
  // After the slice was reaped: reads the rest of its stream, decides the
  // winner, and (unless that found a winner while stopAtWinner) delivers
  // every section in front that has ended, waiting for room until the
  // target's deadline; while stopAtWinner, the winner's is left to
  // deliverAll. False when a delivery was cut.
  bool sliceEnded(pid_t slice);
  // Drops the sections of every slice but the winner that has not ended
  // or holds a proof that lost; the others go before the winner's section
  // (delivered now), or, when that is in front already, after it.
  void keepWinner();
  // Delivers what is left of every section, in order; false when a
  // delivery was cut.
  bool deliverAll();

  // The slice that won, 0 before.
  pid_t winner() const { return *_winner; }
  // The output of the slice, null when the watcher holds none for it.
  SliceOutput* outputOf(pid_t slice) const;
  // A delivery to the target is under way, for the exit handlers' report.
  bool deliveryUnderWay() const { return _deliveryUnderWay; }
  // Tells the cut of the output through the target.
  void cut(Cut why, bool atLineStart);

private:
  int indexOf(pid_t slice) const;
  size_t frontIndex() const;
  void takeWinner();
  // Passes on what the front may pass and the target takes at once.
  void passFront();
  // Delivers the section at the index whole and drops it; false when the
  // delivery was cut.
  bool deliver(size_t index);
  void drop(size_t index);
  void openSection();
  void closeSection();

  Target _target;
  volatile int* _winner;
  volatile int _ownWinner;
  bool _stopAtWinner;
  volatile bool _deliveryUnderWay;
  // The output section of the passing on is open.
  bool _sectionOpen;
  Lib::Stack<pid_t> _slices;
  Lib::Stack<SliceOutput*> _outputs;
};

} // namespace CASC
} // namespace Shell

#endif
