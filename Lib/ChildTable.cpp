#include "Lib/ChildTable.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/SemaphoreSet.hpp"
#include "Lib/System.hpp"

namespace Lib {

namespace {
// How often a wait looks at its children.
const int LOOK_MILLISECONDS = 5;

// Up to capacity ids of the children of the calling thread (the one
// that forks, and that orphans are handed to, in a process of one
// thread), from the list that /proc keeps; none where it keeps none.
// System calls only.
unsigned listChildren(pid_t* children, unsigned capacity) {
  int descriptor = open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return 0;
  }
  unsigned found = 0;
  pid_t pid = 0;
  bool inNumber = false;
  auto take = [&] {
    if (inNumber && found < capacity) {
      children[found++] = pid;
    }
    pid = 0;
    inNumber = false;
  };
  char buffer[256];
  for (;;) {
    ssize_t n = read(descriptor, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    for (ssize_t i = 0; i < n; i++) {
      if (buffer[i] >= '0' && buffer[i] <= '9') {
        pid = pid * 10 + (buffer[i] - '0');
        inNumber = true;
      } else {
        take();
      }
    }
  }
  take();
  close(descriptor);
  return found;
}
} // namespace

ChildTable::Shared* ChildTable::ownSlot = nullptr;
bool ChildTable::handlersRegistered = false;

ChildTable& ChildTable::instance() {
  static ChildTable table;
  if (!handlersRegistered) {
    handlersRegistered = true;
    ForkManager::instance().registerForkHandlers(nullptr, nullptr, &ChildTable::onFork);
    SemaphoreSet::watchReaps();
  }
  return table;
}

// A child's children are its own: it starts with no entry, its own
// slots to map, and no slot of its parent until fork gives it one.
void ChildTable::onFork() {
  ChildTable& table = instance();
  table._size = 0;
  table._slots = nullptr;
  ownSlot = nullptr;
}

int ChildTable::find(pid_t pid) const {
  for (unsigned i = 0; i < _size; i++) {
    if (_entries[i].pid == pid) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

ChildTable::Shared* ChildTable::sharedSlots() {
  if (!_slots) {
    _slots = static_cast<Shared*>(System::sharedMemory(MAX_CHILDREN * sizeof(Shared)));
  }
  return _slots;
}

void ChildTable::insert(pid_t pid, const Watch& watch, Shared* shared) {
  Entry& entry = _entries[_size];
  entry.pid = pid;
  entry.watch = watch;
  entry.shared = shared;
  entry.endingSince = NOT_ENDING;
  entry.byDeadline = false;
  entry.killed = false;
  entry.stalled = false;
  entry.stopped = false;
  entry.continuedInStop = false;
  entry.outcomeTaken = false;
  // A child is held no longer than since it began.
  entry.held = false;
  entry.stalledSince = MilliClock::systemMilliseconds();
  entry.lastProgress = 0;
  _size++;
}

void ChildTable::remove(int index) {
  _entries[index] = _entries[_size - 1];
  _size--;
}

pid_t ChildTable::fork(const Watch& watch) {
  if (_size == MAX_CHILDREN) {
    throw SystemFailException("Too many child processes in one process.", 0);
  }
  Shared* slots = sharedSlots();
  // A slot no entry uses; there is one, since the table is not full.
  Shared* slot = slots;
  for (unsigned s = 0; s < MAX_CHILDREN; s++) {
    bool used = false;
    for (unsigned i = 0; i < _size && !used; i++) {
      used = _entries[i].shared == &slots[s];
    }
    if (!used) {
      slot = &slots[s];
      break;
    }
  }
  slot->busy = 0;
  slot->progress = 0;
  slot->outcome = 0;
  // Until the entry exists, an ending signal would find the child unknown.
  System::EndingSignalBlock block;
  pid_t pid = ForkManager::instance().fork();
  if (pid == 0) {
    ownSlot = slot;
    return 0;
  }
  insert(pid, watch, slot);
  return pid;
}

void ChildTable::add(pid_t pid, const Watch& watch) {
  if (_size == MAX_CHILDREN) {
    throw SystemFailException("Too many child processes in one process.", 0);
  }
  if (find(pid) < 0) {
    insert(pid, watch, nullptr);
  }
}

void ChildTable::setDeadline(pid_t pid, long long deadline) {
  int i = find(pid);
  if (i >= 0) {
    _entries[i].watch.deadline = deadline;
  }
}

void ChildTable::setStallChecksFrom(pid_t pid, long long from) {
  int i = find(pid);
  if (i >= 0) {
    _entries[i].watch.stallChecksFrom = from;
  }
}

void ChildTable::noteBusy() {
  if (ownSlot) {
    ownSlot->busy = 1;
  }
}

void ChildTable::noteProgress() {
  if (ownSlot) {
    ownSlot->progress = ownSlot->progress + 1;
    ownSlot->busy = 0;
  }
}

void ChildTable::postOutcome(int code) {
  if (ownSlot) {
    int none = 0;
    __atomic_compare_exchange_n(&ownSlot->outcome, &none, (code & 0xff) + 1, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
  }
}

bool ChildTable::progressed(Entry& entry) {
  if (!entry.shared || entry.shared->progress == entry.lastProgress) {
    return false;
  }
  entry.lastProgress = entry.shared->progress;
  return true;
}

void ChildTable::startEnding(Entry& entry, long long now, bool withSignal) {
  // An ending this process asks for replaces one that a deadline began.
  if (entry.killed || (entry.endingSince != NOT_ENDING && (!withSignal || !entry.byDeadline))) {
    return;
  }
  entry.endingSince = now;
  entry.byDeadline = !withSignal;
  kill(entry.pid, SIGCONT);
  if (withSignal && entry.watch.endingSignal != 0) {
    kill(entry.pid, entry.watch.endingSignal);
    if (entry.watch.endingSignal == SIGKILL) {
      ForkManager::childKilled(entry.pid);
    }
  }
}

void ChildTable::killEntry(Entry& entry) {
  if (entry.killed) {
    return;
  }
  if (entry.watch.beforeKill) {
    entry.watch.beforeKill(entry.pid);
  }
  kill(entry.pid, SIGCONT);
  kill(entry.pid, SIGKILL);
  ForkManager::childKilled(entry.pid);
  entry.killed = true;
}

void ChildTable::end(pid_t pid) {
  int i = find(pid);
  if (i >= 0) {
    startEnding(_entries[i], MilliClock::systemMilliseconds(), true);
  }
}

void ChildTable::killNow(pid_t pid) {
  int i = find(pid);
  if (i >= 0) {
    killEntry(_entries[i]);
  }
}

void ChildTable::endAll() {
  long long now = MilliClock::systemMilliseconds();
  for (unsigned i = 0; i < _size; i++) {
    startEnding(_entries[i], now, true);
  }
}

void ChildTable::watch(long long now) {
  for (unsigned i = 0; i < _size; i++) {
    Entry& entry = _entries[i];
    if (entry.killed) {
      continue;
    }
    if (entry.endingSince == NOT_ENDING && now >= entry.watch.deadline) {
      startEnding(entry, now, false);
    }
    if (entry.endingSince != NOT_ENDING && now - entry.endingSince >= entry.watch.graceMilliseconds) {
      killEntry(entry);
      continue;
    }
    if (entry.watch.stallMilliseconds == 0) {
      continue;
    }
    bool held = entry.stopped;
    if (!held && entry.shared) {
      held = entry.shared->busy && !progressed(entry);
    }
    entry.held = held;
    if (!held) {
      entry.stalledSince = now;
      continue;
    }
    long long since = entry.stalledSince > entry.watch.stallChecksFrom ? entry.stalledSince : entry.watch.stallChecksFrom;
    if (now < since) {
      continue;
    }
    if (entry.stopped && !entry.continuedInStop) {
      // A child stopped from outside gets one chance to go on.
      kill(entry.pid, SIGCONT);
      entry.continuedInStop = true;
    }
    if (now - since >= entry.watch.stallMilliseconds) {
      killEntry(entry);
      entry.stalled = true;
    }
  }
}

ChildTable::End ChildTable::wait(pid_t pid, long long until, const Pause& pause) {
  for (;;) {
    siginfo_t info;
    std::memset(&info, 0, sizeof(info));
    // From the reap until the entry is gone: an exit handler in between
    // would signal a pid that is free again.
    System::EndingSignalBlock block;
    errno = 0;
    int result = pid == -1 ? waitid(P_ALL, 0, &info, WEXITED | WSTOPPED | WCONTINUED | WNOHANG)
                           : waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WCONTINUED | WNOHANG);
    long long now = MilliClock::systemMilliseconds();
    if (result == 0 && info.si_pid != 0) {
      int i = find(info.si_pid);
      if (info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED || info.si_code == CLD_CONTINUED) {
        if (i >= 0) {
          Entry& entry = _entries[i];
          bool stopped = info.si_code != CLD_CONTINUED;
          // A stop holds a child from now on, unless it was held already:
          // then its stall goes on counting from its last progress.
          if (stopped && !entry.stopped && (progressed(entry) || !entry.held)) {
            entry.stalledSince = now;
          }
          entry.stopped = stopped;
          entry.held = entry.held || stopped;
        }
        continue;
      }
      End end{info.si_pid, info.si_code == CLD_EXITED, info.si_status, false, false, 0, false};
      if (i >= 0) {
        Entry& entry = _entries[i];
        end.killed = entry.killed;
        end.stalled = entry.stalled;
        remove(i);
      }
      ForkManager::childReaped(end.pid);
      return end;
    }
    if (result == -1 && errno != EINTR) {
      End end{-1, false, 0, false, false, errno, false};
      if (errno == ECHILD) {
        // What has no child to wait for is no child of this process.
        if (pid == -1) {
          _size = 0;
        } else if (find(pid) >= 0) {
          remove(find(pid));
        }
      }
      return end;
    }
    block.restore();
    for (unsigned i = 0; i < _size; i++) {
      Entry& entry = _entries[i];
      if ((pid == -1 || entry.pid == pid) && !entry.outcomeTaken && entry.shared) {
        int outcome = __atomic_load_n(&entry.shared->outcome, __ATOMIC_SEQ_CST);
        if (outcome != 0) {
          entry.outcomeTaken = true;
          End end{entry.pid, true, outcome - 1, false, false, 0, true};
          return end;
        }
      }
    }
    watch(now);
    if (now >= until) {
      End end{0, false, 0, false, false, 0, false};
      return end;
    }
    if (pause.run) {
      if (!pause.run(pause.context, LOOK_MILLISECONDS)) {
        End end{0, false, 0, false, false, 0, false};
        return end;
      }
    } else {
      usleep(LOOK_MILLISECONDS * 1000);
    }
  }
}

ChildTable::End ChildTable::reap(pid_t pid, const char* failure, const Pause& pause) {
  End end = wait(pid, NO_DEADLINE, pause);
  if (end.pid == -1) {
    throw SystemFailException(failure, end.error);
  }
  return end;
}

void ChildTable::endAndReapAll() {
  endAll();
  while (_size > 0) {
    wait(-1);
  }
}

bool ChildTable::adoptOrphans() { return prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0; }

void ChildTable::reapAdopted(long long until) {
  while (wait(-1, until).pid > 0) {
  }
  endAdopted();
}

void ChildTable::endAdopted() {
  for (;;) {
    pid_t adopted[MAX_CHILDREN];
    unsigned listed = listChildren(adopted, MAX_CHILDREN);
    unsigned count = 0;
    for (unsigned i = 0; i < listed; i++) {
      if (find(adopted[i]) < 0) {
        adopted[count++] = adopted[i];
      }
    }
    if (count == 0) {
      return;
    }
    // Not this process's to end gently: their parent is gone, and they
    // had its hang-up.
    for (unsigned i = 0; i < count; i++) {
      kill(adopted[i], SIGKILL);
    }
    long long until = MilliClock::systemMilliseconds() + ENDING_GRACE_MILLISECONDS;
    for (unsigned i = 0; i < count; i++) {
      if (wait(adopted[i], until).pid != adopted[i]) {
        // One that does not go even so is left as it is.
        return;
      }
    }
  }
}

} // namespace Lib
