#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <iostream>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/SemaphoreSet.hpp"
#include "Lib/SharedPipe.hpp"
#include "Lib/System.hpp"
#include "tests/Lib/AllocationCount.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::SemaphoreSet;
using TestSupport::ChildProcess;

namespace {

union Argument {
  int value;
  semid_ds* status;
};

bool kernelSetExists(int id) {
  semid_ds status;
  Argument argument;
  argument.status = &status;
  return semctl(id, 0, IPC_STAT, argument) != -1;
}

int kernelSetSize(int id) {
  semid_ds status;
  Argument argument;
  argument.status = &status;
  return semctl(id, 0, IPC_STAT, argument) == -1 ? -1 : static_cast<int>(status.sem_nsems);
}

key_t kernelSetKey(int id) {
  semid_ds status;
  Argument argument;
  argument.status = &status;
  semctl(id, 0, IPC_STAT, argument);
  return status.sem_perm.__key;
}

int waiters(int id, int semaphore) { return semctl(id, semaphore, GETNCNT); }

} // namespace

TEST(SemaphoreSetTest, CreationLayout) {
  int id;
  {
    SemaphoreSet set(3);
    id = set.id();
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(kernelSetSize(id), 5);
    EXPECT_EQ(kernelSetKey(id) & SemaphoreSet::KEY_TAG_MASK, SemaphoreSet::KEY_TAG);
    int expected[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(set.get(i), expected[i]) << i;
    }
    EXPECT_TRUE(set.isLastReference());
    set.set(1, 7);
    set.increase(1);
    EXPECT_EQ(set.get(1), 8);
    set.increase(0);
    set.decrease(0);
    EXPECT_EQ(set.get(0), 0);
  }
  EXPECT_FALSE(kernelSetExists(id));
}

TEST(SemaphoreSetTest, CopiesHoldReferences) {
  SemaphoreSet set(1);
  int id = set.id();
  {
    SemaphoreSet copy(set);
    EXPECT_EQ(copy.id(), id);
    EXPECT_EQ(set.get(1), 2);
    EXPECT_FALSE(set.isLastReference());

    SemaphoreSet other(2);
    int otherId = other.id();
    other = set;  // gives up its own set, which nobody else holds
    EXPECT_FALSE(kernelSetExists(otherId));
    EXPECT_EQ(other.id(), id);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(set.get(1), 3);

    other = other;
    EXPECT_EQ(set.get(1), 3);
  }
  EXPECT_TRUE(set.isLastReference());
  set.release();
  EXPECT_EQ(set.id(), -1);
  EXPECT_FALSE(kernelSetExists(id));
}

// A forked child holds its own reference, which it gives back however it
// ends; the last holder removes the kernel set, whichever process that is.
TEST(SemaphoreSetTest, ForkedChildReferences) {
  enum class End { KILLED, EXIT_NOW, PLAIN_EXIT };
  for (End end : {End::KILLED, End::EXIT_NOW, End::PLAIN_EXIT}) {
    SemaphoreSet set(1);
    int id = set.id();
    ChildProcess child(
        [end] {
          ChildProcess::tell('r');
          ChildProcess::receive();
          if (end == End::EXIT_NOW) {
            System::exitNow(0);
          }
          _exit(0);  // the kernel's undo gives the reference back
          return 0;
        },
        true);
    ASSERT_EQ(child.await(), 'r');
    // The parent's own and the child's, which took over the one the parent
    // took for it.
    EXPECT_EQ(set.get(1), 2);
    if (end == End::KILLED) {
      child.signal(SIGKILL);
      EXPECT_EQ(child.finish().signal, SIGKILL);
    } else {
      child.send('x');
      EXPECT_EQ(child.finish().code, 0);
    }
    EXPECT_TRUE(set.isLastReference());
    set.release();
    EXPECT_FALSE(kernelSetExists(id));
  }

  // The parent lets go first; the child, last, removes the set at its exit.
  SemaphoreSet* set = new SemaphoreSet(2);
  int id = set->id();
  ChildProcess child(
      [] {
        ChildProcess::tell('r');
        ChildProcess::receive();
        System::exitNow(0);
        return 0;
      },
      true);
  ASSERT_EQ(child.await(), 'r');
  delete set;
  EXPECT_TRUE(kernelSetExists(id));
  child.send('x');
  EXPECT_EQ(child.finish().code, 0);
  EXPECT_FALSE(kernelSetExists(id));
}

// A parent that lets go of its set right after the fork, before its child
// has run a line of its own, leaves the set to the child: the child's
// reference is taken before the fork. A child handler registered after the
// set's own runs first and holds the child until the parent has let go;
// and a fork that fails gives back the references taken for it.
namespace {
int forkGate = -1;
void awaitForkGate() {
  char c;
  if (forkGate != -1 && read(forkGate, &c, 1) != 1) {
    _exit(3);
  }
}
} // namespace

TEST(SemaphoreSetTest, ParentEndingAtTheForkLeavesTheSetToTheChild) {
  ChildProcess parent([]() -> int {
    SemaphoreSet* set = new SemaphoreSet(1);
    int id = set->id();
    Lib::ForkManager::instance().registerForkHandlers(nullptr, nullptr, &awaitForkGate);
    int gate[2];
    if (pipe(gate) != 0) {
      return 4;
    }
    forkGate = gate[0];
    pid_t pid;
    try {
      pid = Lib::ForkManager::instance().fork();
    } catch (const Lib::Exception& e) {
      std::cout << "fork: " << e.message() << '\n';
      return 5;
    }
    if (pid == 0) {
      // The child's own work on the set.
      try {
        set->increase(0);
        std::cout << "child " << set->get(0) << " references " << set->get(1) << '\n';
      } catch (const Lib::Exception& e) {
        std::cout << "child: " << e.message() << '\n';
      }
      std::cout.flush();
      System::exitNow(0);
    }
    delete set;
    std::cout << "parent let go, set " << (kernelSetExists(id) ? "kept" : "removed") << '\n' << std::flush;
    if (write(gate[1], "g", 1) != 1) {
      return 6;
    }
    Lib::ChildTable::End end = Lib::ChildTable::instance().reap(pid);
    std::cout << "child ended " << end.value << ", set " << (kernelSetExists(id) ? "kept" : "removed") << '\n';
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "parent let go, set kept\nchild 1 references 1\nchild ended 0, set removed\n");
}

// A parent killed between the fork and its child's fork handler leaves the
// child's reference in place: another holder that lets go meanwhile does not
// remove the set, the child's handler takes the reference over, and the set
// goes when the child, its last holder, ends.
TEST(SemaphoreSetTest, ParentKilledAtTheForkLeavesTheSetToTheChild) {
  ChildProcess holder([]() -> int {
    SemaphoreSet* set = new SemaphoreSet(1);
    int id = set->id();
    Lib::ForkManager::instance().registerForkHandlers(nullptr, nullptr, &awaitForkGate);
    int gate[2];
    int done[2];
    if (pipe(gate) != 0 || pipe(done) != 0) {
      return 4;
    }
    std::cout.flush();
    pid_t parent = Lib::ForkManager::instance().fork();
    if (parent == 0) {
      close(gate[1]);
      forkGate = gate[0];
      try {
        pid_t child = Lib::ForkManager::instance().fork();
        if (child != 0) {
          // Before the child's handler has taken anything over.
          kill(getpid(), SIGKILL);
        }
        std::cout << "child holds the set, references " << set->get(1) << '\n' << std::flush;
      } catch (const Lib::Exception& e) {
        std::cout << "child: " << e.message() << '\n' << std::flush;
      }
      System::exitNow(0);
    }
    close(done[1]);
    Lib::ChildTable::End end = Lib::ChildTable::instance().reap(parent);
    delete set;
    std::cout << "parent killed by " << end.value << ", set " << (kernelSetExists(id) ? "kept" : "removed") << '\n'
              << std::flush;
    if (write(gate[1], "g", 1) != 1) {
      return 6;
    }
    // The child's end closes the last write end.
    char c;
    pollfd p = {done[0], POLLIN, 0};
    if (poll(&p, 1, TestSupport::DEADLINE_MS) != 1 || read(done[0], &c, 1) != 0) {
      return 7;
    }
    bool left = kernelSetExists(id);
    std::cout << "after the child: set " << (left ? "left" : "removed") << '\n';
    if (left) {
      semctl(id, 0, IPC_RMID);
    }
    return 0;
  });
  ChildProcess::Result result = holder.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output,
            "parent killed by 9, set kept\nchild holds the set, references 1\nafter the child: set removed\n");
}

// A child killed at any instant after the fork, before its own fork
// handler ran included, leaves no reference once its parent has reaped it:
// the set goes with the parent's release. A child handler registered after
// the set's own runs first; it stops the child there for good.
namespace {
bool stopAtFork = false;
void stopChildAtFork() {
  if (stopAtFork) {
    pause();
  }
}
} // namespace

TEST(SemaphoreSetTest, ChildKilledBeforeItsForkHandlerLeavesNoReference) {
  ChildProcess parent([]() -> int {
    Lib::ForkManager::instance().registerForkHandlers(nullptr, nullptr, &stopChildAtFork);
    for (bool beforeHandler : {true, false}) {
      SemaphoreSet* set = new SemaphoreSet(1);
      int id = set->id();
      stopAtFork = beforeHandler;
      pid_t pid = Lib::ForkManager::instance().fork();
      if (pid == 0) {
        pause();
        _exit(0);
      }
      stopAtFork = false;
      usleep(50000);
      kill(pid, SIGKILL);
      Lib::ChildTable::instance().reap(pid);
      delete set;
      std::cout << (beforeHandler ? "before" : "after") << " its handler: set "
                << (kernelSetExists(id) ? "left" : "removed") << '\n';
      if (kernelSetExists(id)) {
        semctl(id, 0, IPC_RMID);
      }
    }
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "before its handler: set removed\nafter its handler: set removed\n");
}

// A parent that kills a child which has not taken its reference over yet
// may not live to reap it: the kill itself gives that reference back, so
// that the set goes with its last holder although the parent was killed
// before the reap. Both ways the table kills: at once, and by ending the
// child with SIGKILL as its ending signal. The child stops for good before
// the set's own fork handler.
TEST(SemaphoreSetTest, ChildKilledBeforeTakingOverLeavesNothingWhenItsParentDiesUnreaped) {
  for (bool byEnding : {false, true}) {
    ChildProcess holder([byEnding]() -> int {
      SemaphoreSet* set = new SemaphoreSet(1);
      int id = set->id();
      Lib::ForkManager::instance().registerForkHandlers(nullptr, nullptr, &stopChildAtFork);
      std::cout.flush();
      pid_t parent = Lib::ForkManager::instance().fork();
      if (parent == 0) {
        Lib::ChildTable& table = Lib::ChildTable::instance();
        Lib::ChildTable::Watch watch;
        watch.endingSignal = SIGKILL;
        stopAtFork = true;
        pid_t child = table.fork(watch);
        if (child == 0) {
          _exit(0);
        }
        stopAtFork = false;
        if (byEnding) {
          table.end(child);
        } else {
          table.killNow(child);
        }
        kill(getpid(), SIGKILL);
        _exit(0);
      }
      Lib::ChildTable::End end = Lib::ChildTable::instance().reap(parent);
      delete set;
      bool left = kernelSetExists(id);
      std::cout << "parent killed by " << end.value << ", set " << (left ? "left" : "removed") << '\n';
      if (left) {
        semctl(id, 0, IPC_RMID);
      }
      return 0;
    });
    ChildProcess::Result result = holder.finish();
    EXPECT_EQ(result.code, 0) << (byEnding ? "ended" : "killed");
    EXPECT_EQ(result.output, "parent killed by 9, set removed\n") << (byEnding ? "ended" : "killed");
  }
}

// A child killed as the only holder of a set it made leaves it with no
// reference and nobody to remove it; its parent's reap removes it. A set
// that a live process holds stays.
TEST(SemaphoreSetTest, ReapOfAKilledLastHolderRemovesItsSet) {
  ChildProcess parent([]() -> int {
    SemaphoreSet* kept = new SemaphoreSet(1);
    int report[2];
    if (pipe(report) != 0) {
      return 4;
    }
    std::cout.flush();
    pid_t pid = Lib::ChildTable::instance().fork(Lib::ChildTable::Watch());
    if (pid == 0) {
      delete kept;
      SemaphoreSet* own = new SemaphoreSet(1);
      int id = own->id();
      if (write(report[1], &id, sizeof(id)) != static_cast<ssize_t>(sizeof(id))) {
        _exit(3);
      }
      pause();
      _exit(0);
    }
    int id = -1;
    pollfd p = {report[0], POLLIN, 0};
    if (poll(&p, 1, TestSupport::DEADLINE_MS) != 1 || read(report[0], &id, sizeof(id)) != static_cast<ssize_t>(sizeof(id))) {
      kill(pid, SIGKILL);
      return 5;
    }
    Lib::ChildTable::instance().killNow(pid);
    Lib::ChildTable::End end = Lib::ChildTable::instance().reap(pid);
    bool left = kernelSetExists(id);
    std::cout << "child killed by " << end.value << ", its set " << (left ? "left" : "removed") << ", ours "
              << (kernelSetExists(kept->id()) ? "kept" : "removed") << '\n';
    if (left) {
      semctl(id, 0, IPC_RMID);
    }
    delete kept;
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "child killed by 9, its set removed, ours kept\n");
}

namespace {

// A process that adopts orphans (or not) forks a holder that makes a set and
// forks a user of it; the user drops its reference and stays a moment, and
// the holder is killed then as the set's last holder, while its user still
// lives. Prints whether the set is there once the process has reaped what
// it could and the user has ended. Without adoption it runs in an IPC
// namespace of its own, where no other process's clean-up removes the set
// that the user's end leaves orphaned; "no namespace" where it cannot make
// one.
std::string killedHolderWithLiveUser(bool adopt) {
  ChildProcess parent([adopt]() -> int {
    if (adopt && !Lib::ChildTable::adoptOrphans()) {
      return 77;
    }
    if (!adopt && unshare(CLONE_NEWIPC) != 0) {
      return 78;
    }
    int report[2];
    int go[2];
    // Its write end lives in the user only: the read end sees the end of
    // the file once the user has ended, its undo done.
    int alive[2];
    if (pipe(report) != 0 || pipe(go) != 0 || pipe(alive) != 0) {
      return 4;
    }
    std::cout.flush();
    Lib::ChildTable& children = Lib::ChildTable::instance();
    pid_t holder = children.fork(Lib::ChildTable::Watch());
    if (holder == 0) {
      SemaphoreSet* own = new SemaphoreSet(1);
      int id = own->id();
      pid_t user = Lib::ChildTable::instance().fork(Lib::ChildTable::Watch());
      if (user == 0) {
        own->release();
        char c = 0;
        if (write(report[1], &id, sizeof(id)) != static_cast<ssize_t>(sizeof(id)) || read(go[0], &c, 1) != 1) {
          _exit(3);
        }
        _exit(0);
      }
      close(alive[1]);
      pause();
      _exit(0);
    }
    close(alive[1]);
    int id = -1;
    pollfd p = {report[0], POLLIN, 0};
    if (poll(&p, 1, TestSupport::DEADLINE_MS) != 1 || read(report[0], &id, sizeof(id)) != static_cast<ssize_t>(sizeof(id))) {
      kill(holder, SIGKILL);
      return 5;
    }
    children.killNow(holder);
    children.reap(holder);
    std::cout << "after the holder's reap " << (kernelSetExists(id) ? "there" : "gone");
    // The user ends now; an adopted one is this process's to reap.
    if (write(go[1], "g", 1) != 1) {
      return 6;
    }
    children.reapAdopted(TestSupport::nowMs() + TestSupport::DEADLINE_MS);
    char c;
    pollfd ended = {alive[0], POLLIN, 0};
    if (poll(&ended, 1, TestSupport::DEADLINE_MS) != 1 || read(alive[0], &c, 1) != 0) {
      return 7;
    }
    bool left = kernelSetExists(id);
    std::cout << ", after the user's end " << (left ? "there" : "gone") << '\n';
    if (left) {
      semctl(id, 0, IPC_RMID);
    }
    return 0;
  });
  ChildProcess::Result result = parent.finish();
  if (result.code == 77) {
    return "cannot adopt";
  }
  if (result.code == 78) {
    return "no namespace";
  }
  EXPECT_EQ(result.code, 0);
  return result.output;
}

} // namespace

// A set whose last holder was killed while another process it forked, which
// had used the set last, still lived: the process that adopts the orphaned
// user reaps it and removes the set then. Without adoption the user's end
// reaches nobody who would remove it.
TEST(SemaphoreSetTest, AdoptedUserOfAKilledHoldersSetTakesTheSetWithIt) {
  std::string adopted = killedHolderWithLiveUser(true);
  if (adopted != "cannot adopt") {
    EXPECT_EQ(adopted, "after the holder's reap there, after the user's end gone\n");
  }
  std::string unadopted = killedHolderWithLiveUser(false);
  if (unadopted != "no namespace") {
    EXPECT_EQ(unadopted, "after the holder's reap there, after the user's end there\n");
  }
  if (adopted == "cannot adopt" || unadopted == "no namespace") {
    GTEST_SKIP() << (adopted == "cannot adopt" ? "this system lets no process adopt orphans"
                                               : "cannot make an IPC namespace here");
  }
}

// decrease waits for another process's increase; SIGALRM every millisecond
// (as the clock sends) neither ends that wait nor the parent's wait for the
// child.
TEST(SemaphoreSetTest, WaitsSurviveMillisecondAlarms) {
  SemaphoreSet set(1);
  volatile int* ticks = TestSupport::sharedCounters();
  ticks[0] = ticks[1] = 0;
  ChildProcess child([&set] {
    TestSupport::startMillisecondAlarms(0);
    pid_t waiter = Lib::ForkManager::instance().fork();
    if (waiter == 0) {
      TestSupport::startMillisecondAlarms(1);
      set.decrease(0);
      _exit(7);
    }
    Lib::ChildTable::End end = Lib::ChildTable::instance().reap();
    std::cout << (end.pid == waiter) << " " << end.value;
    return 0;
  });
  EXPECT_TRUE(TestSupport::eventually([&] {
    return (waiters(set.id(), 0) == 1 && ticks[0] >= 20 && ticks[1] >= 20) || child.hasEnded();
  }));
  EXPECT_FALSE(child.hasEnded());
  set.increase(0);
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "1 7");
}

// In an IPC namespace of its own with room for four sets: one held by this
// process, one left behind by a killed process, one of another program that
// looks alike and whose users are gone, and one under our key with no
// reference that a live process touched last. Creating a fifth finds no
// room, removes only the left-behind set and succeeds; a sixth fails.
TEST(SemaphoreSetTest, NoRoomRemovesOnlyOrphanedSets) {
  ChildProcess child([] {
    if (unshare(CLONE_NEWIPC) != 0) {
      return 77;
    }
    int limits = open("/proc/sys/kernel/sem", O_WRONLY);
    if (limits < 0 || write(limits, "250 32000 32 4\n", 15) != 15) {
      return 77;
    }
    close(limits);

    SemaphoreSet live(1);

    // Both shaped as ours (reference count 0, lock 1, operated on).
    int foreign = semget(IPC_PRIVATE, 3, IPC_CREAT | 0600);
    int touched = semget(SemaphoreSet::KEY_TAG | 0xFFFF, 3, IPC_CREAT | IPC_EXCL | 0600);
    auto shape = [](int id) {
      Argument one;
      one.value = 1;
      semctl(id, 2, SETVAL, one);
      sembuf touch[2] = {{1, 1, 0}, {1, -1, 0}};
      semop(id, touch, 2);
    };
    if (fork() == 0) {
      shape(foreign);
      _exit(0);
    }
    wait(nullptr);
    shape(touched);

    int orphanPipe[2];
    if (pipe(orphanPipe) != 0) {
      return 1;
    }
    if (fork() == 0) {
      SemaphoreSet orphan(1);
      int id = orphan.id();
      if (write(orphanPipe[1], &id, sizeof(id)) != sizeof(id)) {
        _exit(1);
      }
      raise(SIGKILL);
    }
    int orphanId = -1;
    if (read(orphanPipe[0], &orphanId, sizeof(orphanId)) != sizeof(orphanId)) {
      return 1;
    }
    wait(nullptr);
    std::cout << "orphan there " << kernelSetExists(orphanId) << "\n";

    SemaphoreSet fresh(2);
    std::cout << "created " << (fresh.id() != -1) << "\n";
    std::cout << "orphan there " << kernelSetExists(orphanId) << "\n";
    std::cout << "foreign there " << kernelSetExists(foreign) << "\n";
    std::cout << "touched by a live process there " << kernelSetExists(touched) << "\n";
    std::cout << "live intact " << kernelSetExists(live.id()) << live.get(1) << live.get(2) << "\n";
    try {
      SemaphoreSet more(1);
      std::cout << "no failure\n";
    } catch (const Lib::SystemFailException& e) {
      std::cout << e.message() << "\n";
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  if (result.code == 77) {
    GTEST_SKIP() << "cannot make an IPC namespace with a lowered semaphore-set limit here";
  }
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output,
            "orphan there 1\ncreated 1\norphan there 0\nforeign there 1\n"
            "touched by a live process there 1\nlive intact 111\n"
            "Cannot create semaphore. error 28: No space left on device\n");
}

namespace {

// The values of a set of ours with one user semaphore (0, reference count
// 0, lock 1), set as a creation sets them before its first operation.
void giveInitialValues(int id) {
  unsigned short values[3] = {0, 0, 1};
  union {
    unsigned short* values;
  } argument = {values};
  semctl(id, 0, SETALL, argument);
}

// Makes a set of three semaphores in a child that ends at once, with the
// initial values when initialise is set; the child never operates on the
// set. Returns the set's id.
int createInDeadChild(key_t key, bool initialise) {
  int ids[2];
  if (pipe(ids) != 0) {
    return -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int id = semget(key, 3, IPC_CREAT | IPC_EXCL | 0600);
    if (initialise) {
      giveInitialValues(id);
    }
    _exit(write(ids[1], &id, sizeof(id)) == sizeof(id) ? 0 : 1);
  }
  int id = -1;
  if (read(ids[0], &id, sizeof(id)) != sizeof(id)) {
    id = -1;
  }
  waitpid(pid, nullptr, 0);
  close(ids[0]);
  close(ids[1]);
  return id;
}

} // namespace

// A creator that ends between giving a set its values and its first
// operation (for one, through a time limit) leaves a set that nobody ever
// operated on. Its creator's pid, which setting the values records, shows
// it gone, and the clean-up removes it; sets of others, one whose creator
// lives, and one that was never given values (its creator is unknown)
// stay.
TEST(SemaphoreSetTest, OrphanThatNobodyOperatedOnIsRemoved) {
  ChildProcess child([] {
    if (unshare(CLONE_NEWIPC) != 0) {
      return 77;
    }
    int unoperated = createInDeadChild(SemaphoreSet::KEY_TAG | 0x0101, true);
    int foreign = createInDeadChild(IPC_PRIVATE, true);
    int uninitialised = createInDeadChild(SemaphoreSet::KEY_TAG | 0x0102, false);
    int liveCreator = semget(SemaphoreSet::KEY_TAG | 0x0103, 3, IPC_CREAT | IPC_EXCL | 0600);
    giveInitialValues(liveCreator);
    if (unoperated == -1 || foreign == -1 || uninitialised == -1 || liveCreator == -1) {
      return 1;
    }
    std::cout << "removed " << SemaphoreSet::removeOrphanedSets() << "\n";
    std::cout << "unoperated there " << kernelSetExists(unoperated) << "\n";
    std::cout << "foreign there " << kernelSetExists(foreign) << "\n";
    std::cout << "uninitialised there " << kernelSetExists(uninitialised) << "\n";
    std::cout << "live creator's there " << kernelSetExists(liveCreator) << "\n";
    return 0;
  });
  ChildProcess::Result result = child.finish();
  if (result.code == 77) {
    GTEST_SKIP() << "cannot make an IPC namespace here";
  }
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output,
            "removed 1\nunoperated there 0\nforeign there 1\nuninitialised there 1\nlive creator's there 1\n");
}

// A process that operated last on a set and has ended, though its parent
// has not reaped it yet, is gone for the clean-up: the set whose last
// holder it was is removed.
TEST(SemaphoreSetTest, OrphanWhoseLastOperatorAwaitsItsReapIsRemoved) {
  ChildProcess child([] {
    if (unshare(CLONE_NEWIPC) != 0) {
      return 77;
    }
    int id = createInDeadChild(SemaphoreSet::KEY_TAG | 0x0104, true);
    if (id == -1) {
      return 1;
    }
    pid_t last = fork();
    if (last == 0) {
      // An operation on every semaphore that leaves the values as they were.
      for (unsigned short i = 0; i < 3; i++) {
        sembuf up = {i, 1, 0};
        sembuf down = {i, -1, 0};
        if (semop(id, &up, 1) != 0 || semop(id, &down, 1) != 0) {
          _exit(1);
        }
      }
      _exit(0);
    }
    siginfo_t info = {};
    if (waitid(P_PID, last, &info, WEXITED | WNOWAIT) != 0 || info.si_status != 0) {
      return 2;
    }
    std::cout << "removed " << SemaphoreSet::removeOrphanedSets() << ", there " << kernelSetExists(id) << "\n";
    waitpid(last, nullptr, 0);
    semctl(id, 0, IPC_RMID);
    return 0;
  });
  ChildProcess::Result result = child.finish();
  if (result.code == 77) {
    GTEST_SKIP() << "cannot make an IPC namespace here";
  }
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "removed 1, there 0\n");
}

namespace {

// The number of semaphore sets in this IPC namespace.
int setsInNamespace() {
  struct seminfo info;
  union {
    struct seminfo* info;
  } argument = {&info};
  return semctl(0, 0, SEM_INFO, argument) == -1 ? -1 : info.semusz;
}

// An exit handler that sends the process a second ending signal while the
// exit handlers run.
void hangUpDuringExit() { kill(getpid(), SIGHUP); }

} // namespace

// However a process ends, short of SIGKILL, its exit handlers remove the sets
// it made: those of a shared pipe (whose write lock it holds), of a set and
// of a copy, each kept alive to the end. A second ending signal that arrives
// while the exit handlers run does not cut them short. Each case runs in an
// IPC namespace of its own, so that every set left is counted.
TEST(SemaphoreSetTest, EveryEndingRemovesTheSets) {
  enum class End { EXIT_NOW, EXIT, HANG_UP, TWO_TERMINATIONS, HANG_UP_DURING_EXIT, TERMINATION_DURING_EXIT };
  const struct {
    End end;
    const char* name;
  } cases[] = {{End::EXIT_NOW, "exitNow"},
               {End::EXIT, "exit"},
               {End::HANG_UP, "SIGHUP"},
               {End::TWO_TERMINATIONS, "two SIGTERMs"},
               {End::HANG_UP_DURING_EXIT, "SIGHUP while the exit handlers run"},
               {End::TERMINATION_DURING_EXIT, "second SIGTERM while the exit handlers run"}};
  for (const auto& c : cases) {
    End end = c.end;
    ChildProcess child([end] {
      if (unshare(CLONE_NEWIPC) != 0) {
        return 77;
      }
      pid_t pid = fork();
      if (pid == 0) {
        System::setSignalHandlers();
        Lib::SharedPipe* pipe = new Lib::SharedPipe();
        pipe->acquireWrite();
        SemaphoreSet* set = new SemaphoreSet(1);
        new SemaphoreSet(*set);
        switch (end) {
          case End::EXIT_NOW:
            System::exitNow(0);
          case End::EXIT:
            std::exit(0);
          case End::HANG_UP:
            raise(SIGHUP);
            break;
          case End::TWO_TERMINATIONS:
            raise(SIGTERM);
            raise(SIGTERM);
            break;
          case End::HANG_UP_DURING_EXIT:
            System::addExitHandler(&hangUpDuringExit, 0);
            System::exitNow(0);
          case End::TERMINATION_DURING_EXIT:
            raise(SIGTERM);
            System::addExitHandler([] { kill(getpid(), SIGTERM); }, 0);
            System::exitNow(0);
        }
        _exit(9);
      }
      int status;
      waitpid(pid, &status, 0);
      std::cout << "sets left " << setsInNamespace() << "\n";
      return 0;
    });
    ChildProcess::Result result = child.finish();
    if (result.code == 77) {
      GTEST_SKIP() << "cannot make an IPC namespace here";
    }
    EXPECT_EQ(result.code, 0) << c.name;
    EXPECT_NE(result.output.find("sets left 0\n"), std::string::npos) << c.name << "\n" << result.output;
  }
}

namespace {

// The pool build gives a small block back to the head of its size's free
// list: if the first block of a list cell's size taken after the exit
// handlers is the one given back before them, they gave back no cell.
const size_t CELL_BYTES = sizeof(Lib::List<void*>);
void* lastCell = nullptr;

void reportReleaseWork() {
  TestSupport::countAllocations = false;
  TestSupport::printAllocations();
#if !TALVORO_SYSTEM_ALLOC
  void* next = Lib::PoolAllocator::allocateSized(CELL_BYTES);
  const char* text = next == lastCell ? "pool untouched\n" : "pool touched\n";
  ssize_t ignored = write(STDOUT_FILENO, text, strlen(text));
  (void)ignored;
#endif
}

} // namespace

// The exit handlers of the sets and pipes may run in a signal handler that
// interrupted the allocator: releasing allocates and frees nothing, through
// operator new and delete (which the pool uses in the sanitizer build) or
// through the pool.
TEST(SemaphoreSetTest, ExitReleaseAllocatesNothing) {
  ChildProcess child([] {
    Lib::SharedPipe* pipe = new Lib::SharedPipe();
    pipe->acquireWrite();
    Lib::SharedPipe* other = new Lib::SharedPipe();
    (void)other;
    SemaphoreSet* set = new SemaphoreSet(2);
    new SemaphoreSet(*set);
    System::addExitHandler(&reportReleaseWork, 2);
    std::cout << "start\n";
    std::cout.flush();
    lastCell = Lib::PoolAllocator::allocateSized(CELL_BYTES);
    Lib::PoolAllocator::releaseSized(lastCell, CELL_BYTES);
    TestSupport::countAllocations = true;
    System::exitNow(0);
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
#if TALVORO_SYSTEM_ALLOC
  EXPECT_EQ(result.output, "start\nallocations 0 releases 0\n");
#else
  EXPECT_EQ(result.output, "start\nallocations 0 releases 0\npool untouched\n");
#endif
}
