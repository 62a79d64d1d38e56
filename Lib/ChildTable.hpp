#ifndef LIB_CHILD_TABLE_HPP
#define LIB_CHILD_TABLE_HPP

#include <climits>
#include <sys/types.h>

namespace Lib {

// The children of this process that it watches, ends and reaps; one table
// per process (a forked child starts with an empty one).
//
// Invariant: a child has an entry from its fork (or add) until the wait that
// reaps it, and only then leaves it; the table signals only children that
// have an entry, so it never signals a pid that the kernel may have given
// to another process. Every reaping of the process goes through wait, the
// one wait of the program: with ending signals blocked from the reap until
// the entry is gone and Lib::ForkManager is told that the child is gone (so
// that what the process holds for the child, the semaphore references it
// took at the fork, is given back), an exit handler never finds an entry
// whose pid is free again.
//
// Each child has a deadline, past which its ending sequence starts,
// whatever the child is doing then. The ending sequence is always the same,
// in one order: SIGCONT (a stopped child acts on what follows), the child's
// ending signal if it has one and this process ends it (at a deadline the
// child's own clock ends it), SIGKILL once its grace has passed. A child
// with a stall bound that stays stopped, or busy without progress
// (noteBusy, noteProgress), for longer than the bound once its stall
// checks have begun is continued when it stops and killed when it stays
// so; its end then says it was cut. A stall counts from the child's last
// progress (or its start), whatever stops and continues come between.
//
// A child may post its outcome before it ends (postOutcome), to be judged
// by it while it finishes what it still does; a wait returns the post once,
// as an end with posted set, and the child keeps its entry until it is
// reaped as any other.
//
// The waits look every few milliseconds and use only system calls, so that
// exit handlers in signal handlers use them too; nothing allocates. A
// caller that watches something else meanwhile (the output of its
// children) gives its wait a pause, which spends the time between two
// looks instead of the wait's own sleep.
class ChildTable {
public:
  static constexpr unsigned MAX_CHILDREN = 64;
  static constexpr long long NO_DEADLINE = LLONG_MAX;
  // From SIGCONT and the ending signal to SIGKILL, unless a child's own.
  static constexpr int ENDING_GRACE_MILLISECONDS = 1000;
  // What a wait does between two looks instead of sleeping: run, with the
  // context and the milliseconds until the next look, which it may spend
  // (in a poll, say) but not much exceed; when it returns false, the wait
  // returns as when its time ran out. No run: the wait sleeps.
  struct Pause {
    bool (*run)(void* context, int milliseconds);
    void* context;
  };

  // How a child ended (pid 0: the wait's time ran out; -1: no child to
  // wait for, with error the errno of the failed wait).
  struct End {
    pid_t pid;
    bool exited;
    // The exit code when exited, otherwise the signal number.
    int value;
    // Killed by the table: past its grace, or stalled.
    bool killed;
    bool stalled;
    int error;
    // The child's posted outcome (exited, value the code), not its end.
    bool posted;
    bool exitedWith(int code) const { return exited && value == code; }
    // The status that waitpid would give.
    int waitStatus() const { return exited ? (value & 0xff) << 8 : value & 0x7f; }
  };

  // What the table does with one child; times in monotonic milliseconds
  // (Lib::MilliClock::systemMilliseconds).
  struct Watch {
    long long deadline = NO_DEADLINE;
    // Sent after SIGCONT when this process ends the child (end, endAll);
    // 0 for none. At a deadline the child's own clock is what ends it.
    int endingSignal = 0;
    int graceMilliseconds = ENDING_GRACE_MILLISECONDS;
    // 0 for no stall checks; they begin at stallChecksFrom.
    int stallMilliseconds = 0;
    long long stallChecksFrom = 0;
    // Called (with system calls only) right before the table kills it.
    void (*beforeKill)(pid_t) = nullptr;
  };

  static ChildTable& instance();
  ChildTable(const ChildTable&) = delete;
  ChildTable& operator=(const ChildTable&) = delete;

  // Forks through Lib::ForkManager with ending signals blocked until the
  // entry exists; the child's id in the parent, 0 in the child. Throws
  // Lib::SystemFailException when the table is full or the fork fails.
  pid_t fork(const Watch& watch);
  // Enters a child forked otherwise.
  void add(pid_t pid, const Watch& watch);
  void setDeadline(pid_t pid, long long deadline);
  // Moves when the child's stall checks begin (its watch's stallChecksFrom).
  void setStallChecksFrom(pid_t pid, long long from);

  // Waits until the child (any child of the process when pid is -1) ends,
  // and reaps it, or until the time given has passed; meanwhile every
  // entry is watched as the class comment says. A wait that finds no such
  // child drops its entry (all entries for -1).
  End wait(pid_t pid = -1, long long until = NO_DEADLINE, const Pause& pause = Pause{});
  // wait without a time limit, for callers that may throw: a failed wait
  // throws Lib::SystemFailException with the text given and its error.
  End reap(pid_t pid = -1, const char* failure = "Call to waitid() function failed.", const Pause& pause = Pause{});
  // Starts the ending sequence of the child now, if it has an entry.
  void end(pid_t pid);
  // Starts the ending sequence of every child that has not begun it.
  void endAll();
  // Kills the child now, if it has an entry (its sequence at once).
  void killNow(pid_t pid);
  // endAll, then waits until every entry is reaped (the sequences kill
  // what is left). For exit handlers.
  void endAndReapAll();
  // Makes this process the one that its descendants are handed to when
  // their parent ends before them, so that its waits reap them (they have
  // no entry) and Lib::ForkManager hears of their end: a semaphore set
  // that such a process was the last to use is removed then, though the
  // child that held it last was killed first. A fork does not pass it on.
  // False where the system does not let a process adopt (user-mode
  // emulation, say): the orphans then go where they went before.
  static bool adoptOrphans();
  // Waits until no child of this process is left, or until the time given,
  // reaping whatever ends: the adopted ones, once the entries are reaped;
  // then ends the adopted ones still left (endAdopted).
  void reapAdopted(long long until);
  // Kills the children of this process that have no entry (the adopted
  // ones: a stopped one never acts on the hang-up that its parent's end
  // gave it) and reaps them, within ENDING_GRACE_MILLISECONDS, so that a
  // semaphore set that they held goes with them. Where the system lists
  // no children (Linux's /proc children list), nothing. For exit handlers
  // too.
  void endAdopted();

  bool isKnown(pid_t pid) const { return find(pid) >= 0; }
  unsigned size() const { return _size; }
  // In a child of the table: it holds data it has not delivered yet (busy)
  // or has delivered some (progress).
  static void noteBusy();
  static void noteProgress();
  // In a child of the table: its outcome, an exit code (0 to 255), for the
  // parent's waits to return before the child ends. Only the first post
  // counts.
  static void postOutcome(int code);

private:
  ChildTable() = default;

  // What a child shares with its parent's table.
  struct Shared {
    volatile int busy;
    volatile unsigned progress;
    // 0, or the posted exit code + 1.
    volatile int outcome;
  };
  struct Entry {
    pid_t pid;
    Watch watch;
    Shared* shared;
    long long endingSince;
    // The ending began at the deadline (not by this process's wish).
    bool byDeadline;
    bool killed;
    bool stalled;
    bool stopped;
    bool continuedInStop;
    bool outcomeTaken;
    // Stopped, or busy without progress, when last looked at.
    bool held;
    long long stalledSince;
    unsigned lastProgress;
  };
  static constexpr long long NOT_ENDING = LLONG_MAX;

  int find(pid_t pid) const;
  Shared* sharedSlots();
  void insert(pid_t pid, const Watch& watch, Shared* shared);
  void remove(int index);
  // Whether the child has delivered something since this was last asked.
  static bool progressed(Entry& entry);
  void startEnding(Entry& entry, long long now, bool withSignal);
  void killEntry(Entry& entry);
  void watch(long long now);
  static void onFork();

  Entry _entries[MAX_CHILDREN];
  unsigned _size = 0;
  // MAX_CHILDREN slots shared with the children; mapped at the first fork.
  Shared* _slots = nullptr;
  // In a child of a table: its slot in its parent's shared memory.
  static Shared* ownSlot;
  static bool handlersRegistered;
};

} // namespace Lib

#endif
