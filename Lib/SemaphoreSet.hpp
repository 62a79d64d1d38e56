#ifndef LIB_SEMAPHORE_SET_HPP
#define LIB_SEMAPHORE_SET_HPP

#include "Lib/LiveList.hpp"
#include "Lib/PoolAllocator.hpp"

#include <sys/sem.h>
#include <sys/types.h>

namespace Lib {

// A set of inter-process semaphores that stays valid across fork.
//
// The kernel set has count + 2 semaphores: 0 .. count - 1 are the user's
// (initially 0); semaphore count is the number of processes holding a
// reference; semaphore count + 1 is a lock (initially 1) that serialises
// releases, so that exactly one process sees the reference count reach 0 and
// removes the set. Every object with an id other than -1 holds one reference
// and is in liveSets.
//
// A forked child holds a reference, with undo, for every live set; until
// it has one, the set must outlive either process ending, killed at any
// instant. So the parent takes one reference per live set for the child
// before the fork, with undo (a fork it does not live through leaves
// nothing), and right after the fork, in one operation each, makes them
// references without undo (they outlast the parent) and marks them handed,
// in memory shared with the child. The child's fork handler waits for that
// (or for its parent's end) and takes each over: it marks it taken, and one
// operation adds its own reference with undo and drops the handed one, so
// that the count always has it. A parent that ended before it handed them
// had them given back by its undo, and the child takes references of its
// own. When the parent reaps the child (Lib::ForkManager::childReaped), or
// at its own end for a child that has ended, it gives back each reference
// that the child has not taken, as its own release (removing the set when
// it was the last); a taken one went with the child's undo. A parent that
// kills a child (Lib::ForkManager::childKilled) gives back at once what the
// child has not taken: it may not live to reap the child, and a handed
// reference of a dead child would outlast every holder. The child's taking
// over and the parent's taking back change the mark in one step each, so
// exactly one of them wins; a child that loses takes one of its own. So a child
// killed before its fork handler leaves no reference once its parent has
// reaped it, a parent killed after the fork leaves the child's in place,
// and a killed process's own references go with the kernel's undo, the
// locks included. What no process can undo is a removal or a handover left
// open: a set whose last holder was killed stays until its parent reaps
// it (removeOrphanedSets then removes it), and the set stays when every
// holder is killed at once, or a child
// between its mark and its taking over, or a parent between handing and
// marking; and a parent killed in the moment between the fork's return and
// its handing leaves its child to take a reference of its own, as before
// (removeOrphanedSets finds sets of the first kind).
//
// Taking a reference together with entering liveSets, and dropping one
// together with leaving it, happen with ending signals blocked: the exit
// handler, which may run in a signal handler, then always finds exactly the
// references this process holds, and releases them without allocating or
// freeing (liveSets is a fixed table of at most MAX_LIVE_SETS objects).
//
// Sets are made with keys KEY_TAG | n (n < 2^16) rather than private keys, so
// that sets which earlier runs left behind can be recognised as ours.
class SemaphoreSet {
public:
  USE_POOL_ALLOCATOR(SemaphoreSet)

  static constexpr int KEY_TAG = 0x7A1C0000;
  static constexpr int KEY_TAG_MASK = static_cast<int>(0xFFFF0000u);
  // Live set objects one process may hold; one more is refused with
  // Lib::SystemFailException.
  static constexpr unsigned MAX_LIVE_SETS = 256;

  explicit SemaphoreSet(int count);
  SemaphoreSet(const SemaphoreSet& other);
  SemaphoreSet& operator=(const SemaphoreSet& other);
  ~SemaphoreSet();

  int get(int i) const;
  // The process that operated on semaphore i last (the kernel's undo at a
  // process's end counts as its operation); -1 on failure. Only the system
  // call.
  int lastOperator(int i) const noexcept;
  void set(int i, int value);
  void increase(int i) { change(_id, i, 1, "Cannot increase semaphore."); }
  // Waits while semaphore i is 0.
  void decrease(int i) { change(_id, i, -1, "Cannot decrease semaphore."); }
  // Waits at most that long while semaphore i is 0: true when it was
  // decreased, false when the time ran out.
  bool decreaseWithin(int i, int milliseconds);
  // set and increase for exit handlers: only system calls and no
  // exception; false on failure, with errno set.
  bool trySet(int i, int value) noexcept;
  bool tryIncrease(int i) noexcept { return changeValue(_id, i, 1); }

  // Drops this process's reference (the last one removes the kernel set);
  // the object then holds no set.
  void release();
  bool isLastReference() const { return get(_count) == 1; }

  int id() const { return _id; }
  int count() const { return _count; }

  // Fork handlers: before the fork the parent takes a reference on every
  // live set for the child and notes them for the child's id after it; the
  // child takes them over; after a failed fork the parent gives them back.
  static void beforeFork();
  static void afterFork();
  static void onFork();
  static void afterFailedFork();
  // Reap handler: gives back the references taken for the child that it
  // has not taken over, and removes the sets that are orphaned now (the
  // child was killed as their last holder).
  static void childReaped(pid_t child);
  // Registers childReaped as a reap handler, once. Every process that
  // reaps children calls it (Lib::ChildTable), whether or not it ever
  // holds a set: a child killed as the last holder of a set it made
  // leaves the set to its parent's reap.
  static void watchReaps();
  // Kill handler, right after this process sent SIGKILL to the child:
  // gives back at once each reference taken for it that it has not taken
  // over (it takes one of its own for the moment it may still run).
  static void childKilled(pid_t child);
  // Exit handler: releases every live set and the references taken for
  // children that have ended. Only system calls: a failure is reported on
  // standard error with write(2) and the next set is released.
  static void releaseAll();
  // References this process holds for children not reaped yet.
  static unsigned heldForChildren() { return pendingCount; }
  // The number of live set objects of this process.
  static unsigned liveCount() { return liveSets.size(); }

  // Removes the sets of this program that no process holds any more and that
  // no live process touched last (their last holder, or their creator before
  // its first operation, was killed before it could remove them), whether
  // or not anyone operated on them. Returns how many were removed.
  static unsigned removeOrphanedSets();

private:
  static void registerProcessHandlers();
  static int createKernelSet(int semaphores);
  static void change(int id, int i, int delta, const char* failure);
  // One semop of delta on semaphore i, retried after EINTR; false with
  // errno set on failure.
  static bool changeValue(int id, int i, int delta, short flags = SEM_UNDO);
  // Drops a reference of this process on the kernel set with count user
  // semaphores, its own (SEM_UNDO) or one taken for a child (0); the last
  // holder removes the set. Null on success, else the
  // text of the failed step with errno set.
  static const char* dropReference(int id, int count, short flags);
  static void checkRoom();
  void adopt(const SemaphoreSet& other);

  int _id;
  int _count;

  static LiveList<SemaphoreSet, MAX_LIVE_SETS> liveSets;
  // The references taken for children: the child (0 from before the fork
  // until after it), the kernel set, its number of user semaphores and
  // the reference's mark (an index into marks, unique among them).
  struct HeldReference {
    pid_t child;
    int id;
    int count;
    unsigned mark;
  };
  static constexpr unsigned MAX_HELD_REFERENCES = 1024;
  static HeldReference pending[MAX_HELD_REFERENCES];
  static unsigned pendingCount;
  // Shared with this process's children, mapped at its first fork: 0 until
  // the parent has handed the reference over, then HANDED, then TAKEN once
  // the child has begun to take it over.
  static volatile int* marks;
  static volatile int* handoverMarks();
  // semop retried after EINTR; false with errno set on failure.
  static bool semopRetried(int id, struct sembuf* operations, size_t count);
  static unsigned freeMark();
  static void dropPending(unsigned index);
  static bool handlersRegistered;
  static bool reapsWatched;
};

} // namespace Lib

#endif
