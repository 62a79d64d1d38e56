#ifndef LIB_SEMAPHORE_SET_HPP
#define LIB_SEMAPHORE_SET_HPP

#include "Lib/LiveList.hpp"
#include "Lib/PoolAllocator.hpp"

#include <sys/sem.h>

namespace Lib {

// A set of inter-process semaphores that stays valid across fork.
//
// The kernel set has count + 2 semaphores: 0 .. count - 1 are the user's
// (initially 0); semaphore count is the number of processes holding a
// reference; semaphore count + 1 is a lock (initially 1) that serialises
// releases, so that exactly one process sees the reference count reach 0 and
// removes the set. Every object with an id other than -1 holds one reference
// and is in liveSets; a forked child takes a reference for every live set.
// The parent takes the child's reference before the fork, without undo, and
// the child makes it its own (undone at its end) in one step: so a parent
// that ends right after the fork, before the child runs, cannot remove a
// set that its child is about to use.
// All operations use SEM_UNDO, so the kernel gives back a process's
// references and locks however the process ends.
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
  // live set for the child; the child makes each its own; after a failed
  // fork the parent gives them back.
  static void beforeFork();
  static void onFork();
  static void afterFailedFork();
  // Exit handler: releases every live set. Only system calls: a failure is
  // reported on standard error with write(2) and the next set is released.
  static void releaseAll();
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
  // Drops this process's reference on the kernel set with count user
  // semaphores; the last holder removes the set. Null on success, else the
  // text of the failed step with errno set.
  static const char* dropReference(int id, int count);
  static void checkRoom();
  void adopt(const SemaphoreSet& other);

  int _id;
  int _count;

  static LiveList<SemaphoreSet, MAX_LIVE_SETS> liveSets;
  static bool handlersRegistered;
};

} // namespace Lib

#endif
