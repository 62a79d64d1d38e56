#include "Lib/SemaphoreSet.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/System.hpp"

namespace Lib {

namespace {

// The argument of semctl, which the caller must declare.
union SemaphoreArgument {
  int value;
  struct semid_ds* status;
  unsigned short* values;
  struct seminfo* info;
};

const unsigned KEY_SPACE = 0x10000;

// Whether the process has ended without being reaped yet: its state in
// /proc is Z. Only system calls; false when that cannot be read.
bool isZombie(pid_t pid) {
  char path[32] = "/proc/";
  char digits[16];
  int length = 0;
  for (unsigned value = static_cast<unsigned>(pid); length == 0 || value != 0; value /= 10) {
    digits[length++] = static_cast<char>('0' + value % 10);
  }
  char* end = path + 6;
  while (length > 0) {
    *end++ = digits[--length];
  }
  std::memcpy(end, "/stat", 6);
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file == -1) {
    return false;
  }
  char text[512];
  ssize_t size = read(file, text, sizeof(text) - 1);
  close(file);
  if (size <= 0) {
    return false;
  }
  text[size] = '\0';
  // The state follows the name, which is in parentheses and may hold any
  // character.
  const char* nameEnd = std::strrchr(text, ')');
  return nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'Z';
}

// A process that ended and waits to be reaped operates on nothing any more:
// the kernel undid its operations when it ended.
bool processAlive(pid_t pid) {
  if (pid == getpid()) {
    return true;
  }
  if (kill(pid, 0) != 0 && errno != EPERM) {
    return false;
  }
  return !isZombie(pid);
}

// A set is provably orphaned when it carries this program's key, belongs to
// this user with the permissions we give, has its initial values, holds no
// reference, is not being released, nobody waits on any of its semaphores,
// and every process that operated on one of its semaphores last is gone.
// A set that nobody operated on yet (its creator ended between setting the
// values and taking its reference) is known by the pid that setting the
// values records on every semaphore: its creator's; without that pid the
// creator may be alive and about to set them.
bool isOrphaned(int id, const struct semid_ds& status) {
  if ((status.sem_perm.__key & SemaphoreSet::KEY_TAG_MASK) != SemaphoreSet::KEY_TAG) {
    return false;
  }
  uid_t user = geteuid();
  if (status.sem_perm.uid != user || status.sem_perm.cuid != user || (status.sem_perm.mode & 0777) != 0600) {
    return false;
  }
  int semaphores = static_cast<int>(status.sem_nsems);
  if (semaphores < 2) {
    return false;
  }
  bool operatedOn = status.sem_otime != 0;
  if (semctl(id, semaphores - 2, GETVAL) != 0 || semctl(id, semaphores - 1, GETVAL) != 1) {
    return false;
  }
  for (int i = 0; i < semaphores; i++) {
    if (semctl(id, i, GETNCNT) != 0 || semctl(id, i, GETZCNT) != 0) {
      return false;
    }
    int pid = semctl(id, i, GETPID);
    if (pid < 0 || (pid == 0 && !operatedOn) || (pid > 0 && processAlive(pid))) {
      return false;
    }
  }
  return true;
}

} // namespace

LiveList<SemaphoreSet, SemaphoreSet::MAX_LIVE_SETS> SemaphoreSet::liveSets;
bool SemaphoreSet::handlersRegistered = false;
bool SemaphoreSet::reapsWatched = false;
SemaphoreSet::HeldReference SemaphoreSet::pending[SemaphoreSet::MAX_HELD_REFERENCES];
unsigned SemaphoreSet::pendingCount = 0;
volatile int* SemaphoreSet::marks = nullptr;

void SemaphoreSet::registerProcessHandlers() {
  if (handlersRegistered) {
    return;
  }
  handlersRegistered = true;
  ForkManager::instance().registerForkHandlers(&SemaphoreSet::beforeFork, &SemaphoreSet::afterFork,
                                               &SemaphoreSet::onFork, &SemaphoreSet::afterFailedFork);
  ForkManager::instance().registerKillHandler(&SemaphoreSet::childKilled);
  System::addExitHandler(&SemaphoreSet::releaseAll, 1);
  watchReaps();
}

void SemaphoreSet::watchReaps() {
  if (reapsWatched) {
    return;
  }
  reapsWatched = true;
  ForkManager::instance().registerReapHandler(&SemaphoreSet::childReaped);
}

// A new set under a key of ours not yet in use. On failure returns -1 with
// errno set.
int SemaphoreSet::createKernelSet(int semaphores) {
  static unsigned nextKey = static_cast<unsigned>(getpid()) * 40503u;
  for (unsigned attempt = 0; attempt < KEY_SPACE; attempt++) {
    key_t key = KEY_TAG | static_cast<int>(nextKey++ % KEY_SPACE);
    errno = 0;
    int id = semget(key, semaphores, IPC_CREAT | IPC_EXCL | 0600);
    if (id != -1 || errno != EEXIST) {
      return id;
    }
  }
  return -1;
}

void SemaphoreSet::checkRoom() {
  if (liveSets.isFull()) {
    throw SystemFailException("Too many semaphore sets in one process.", 0);
  }
}

SemaphoreSet::SemaphoreSet(int count) : _id(-1), _count(count) {
  registerProcessHandlers();
  checkRoom();
  int semaphores = count + 2;
  unsigned short* values =
      static_cast<unsigned short*>(PoolAllocator::allocateSized(semaphores * sizeof(unsigned short)));
  for (int i = 0; i < count; i++) {
    values[i] = 0;
  }
  values[count] = 0;
  values[count + 1] = 1;

  // From the creation of the kernel set until this object holds it and is
  // live, an ending signal would leave the set behind: the exit handler
  // would not know it.
  System::EndingSignalBlock block;
  int id = createKernelSet(semaphores);
  if (id == -1 && errno == ENOSPC) {
    removeOrphanedSets();
    id = createKernelSet(semaphores);
  }
  const char* failure = nullptr;
  int error = errno;
  if (id == -1) {
    failure = "Cannot create semaphore.";
  } else {
    SemaphoreArgument argument;
    argument.values = values;
    errno = 0;
    if (semctl(id, 0, SETALL, argument) == -1) {
      failure = "Cannot set initial semaphore values.";
    } else if (!changeValue(id, count, 1)) {
      failure = "Cannot increase semaphore.";
    }
    error = errno;
    if (failure) {
      semctl(id, 0, IPC_RMID);
    } else {
      _id = id;
      liveSets.add(this);
    }
  }
  block.restore();
  PoolAllocator::releaseSized(values, semaphores * sizeof(unsigned short));
  if (failure) {
    throw SystemFailException(failure, error);
  }
}

void SemaphoreSet::adopt(const SemaphoreSet& other) {
  _count = other._count;
  if (other._id != -1) {
    checkRoom();
    System::EndingSignalBlock block;
    change(other._id, other._count, 1, "Cannot increase semaphore.");
    liveSets.add(this);
    _id = other._id;
  }
}

SemaphoreSet::SemaphoreSet(const SemaphoreSet& other) : _id(-1), _count(other._count) { adopt(other); }

SemaphoreSet& SemaphoreSet::operator=(const SemaphoreSet& other) {
  if (this != &other) {
    release();
    adopt(other);
  }
  return *this;
}

SemaphoreSet::~SemaphoreSet() {
  try {
    release();
  } catch (const Exception& e) {
    e.report(std::cerr);
  }
}

int SemaphoreSet::get(int i) const {
  errno = 0;
  int value = semctl(_id, i, GETVAL);
  if (value == -1) {
    throw SystemFailException("Cannot read the semaphore value.", errno);
  }
  return value;
}

int SemaphoreSet::lastOperator(int i) const noexcept { return semctl(_id, i, GETPID); }

void SemaphoreSet::set(int i, int value) {
  if (!trySet(i, value)) {
    throw SystemFailException("Cannot set the semaphore value.", errno);
  }
}

bool SemaphoreSet::trySet(int i, int value) noexcept {
  SemaphoreArgument argument;
  argument.value = value;
  errno = 0;
  return semctl(_id, i, SETVAL, argument) != -1;
}

bool SemaphoreSet::decreaseWithin(int i, int milliseconds) {
  struct sembuf operation;
  operation.sem_num = static_cast<unsigned short>(i);
  operation.sem_op = -1;
  operation.sem_flg = SEM_UNDO;
  timespec timeout;
  timeout.tv_sec = milliseconds / 1000;
  timeout.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  for (;;) {
    errno = 0;
    if (semtimedop(_id, &operation, 1, &timeout) == 0) {
      return true;
    }
    if (errno == EAGAIN) {
      return false;
    }
    if (errno != EINTR) {
      throw SystemFailException("Cannot decrease semaphore.", errno);
    }
  }
}

bool SemaphoreSet::changeValue(int id, int i, int delta, short flags) {
  struct sembuf operation;
  operation.sem_num = static_cast<unsigned short>(i);
  operation.sem_op = static_cast<short>(delta);
  operation.sem_flg = flags;
  int result;
  do {
    errno = 0;
    result = semop(id, &operation, 1);
    // semop is never restarted after a signal handler, whatever its flags;
    // the millisecond clock's SIGALRM must not end a wait.
  } while (result == -1 && errno == EINTR);
  return result != -1;
}

void SemaphoreSet::change(int id, int i, int delta, const char* failure) {
  if (!changeValue(id, i, delta)) {
    throw SystemFailException(failure, errno);
  }
}

const char* SemaphoreSet::dropReference(int id, int count, short flags) {
  if (!changeValue(id, count + 1, -1) || !changeValue(id, count, -1, flags)) {
    return "Cannot decrease semaphore.";
  }
  errno = 0;
  int references = semctl(id, count, GETVAL);
  if (references == -1) {
    return "Cannot read the semaphore value.";
  }
  if (references != 0) {
    return changeValue(id, count + 1, 1) ? nullptr : "Cannot increase semaphore.";
  }
  errno = 0;
  return semctl(id, 0, IPC_RMID) == -1 ? "Cannot destroy semaphore." : nullptr;
}

void SemaphoreSet::release() {
  if (_id == -1) {
    return;
  }
  // Dropping the reference and leaving the live table are one step for the
  // exit handler: it neither drops the reference twice nor misses it.
  System::EndingSignalBlock block;
  const char* failure = dropReference(_id, _count, SEM_UNDO);
  if (failure) {
    int error = errno;
    block.restore();
    throw SystemFailException(failure, error);
  }
  liveSets.remove(this);
  _id = -1;
}

volatile int* SemaphoreSet::handoverMarks() {
  if (!marks) {
    marks = static_cast<volatile int*>(System::sharedMemory(MAX_HELD_REFERENCES * sizeof(int)));
  }
  return marks;
}

unsigned SemaphoreSet::freeMark() {
  for (unsigned m = 0; m < MAX_HELD_REFERENCES; m++) {
    bool used = false;
    for (unsigned i = 0; i < pendingCount && !used; i++) {
      used = pending[i].mark == m;
    }
    if (!used) {
      return m;
    }
  }
  return 0;  // not reached: there are fewer references than marks
}

namespace {
// What a reference's mark says: the parent has made it one without undo
// (HANDED), the child has begun to take it over (TAKEN), the parent has
// taken it back as it killed the child (RECLAIMED).
const int HANDED = 1;
const int TAKEN = 2;
const int RECLAIMED = 3;
} // namespace

void SemaphoreSet::beforeFork() {
  if (pendingCount + liveSets.size() > MAX_HELD_REFERENCES) {
    throw SystemFailException("Too many semaphore references held for child processes.", 0);
  }
  volatile int* shared = handoverMarks();
  for (unsigned i = 0; i < liveSets.size(); i++) {
    SemaphoreSet* set = liveSets[i];
    unsigned mark = freeMark();
    shared[mark] = 0;
    // With undo until the child exists: a fork that this process does not
    // live through leaves nothing.
    if (!changeValue(set->_id, set->_count, 1)) {
      // The references taken so far go back; the fork does not happen.
      int error = errno;
      afterFailedFork();
      throw SystemFailException("Cannot increase semaphore.", error);
    }
    pending[pendingCount++] = HeldReference{0, set->_id, set->_count, mark};
  }
}

void SemaphoreSet::afterFork() {
  // The child exists: its references lose their undo, so that they outlast
  // this process, and are marked as handed to it.
  struct sembuf operations[2];
  for (unsigned i = 0; i < pendingCount; i++) {
    HeldReference& held = pending[i];
    if (held.child != 0) {
      continue;
    }
    held.child = ForkManager::lastChild();
    operations[0].sem_num = static_cast<unsigned short>(held.count);
    operations[0].sem_op = 1;
    operations[0].sem_flg = 0;
    operations[1].sem_num = static_cast<unsigned short>(held.count);
    operations[1].sem_op = -1;
    operations[1].sem_flg = SEM_UNDO;
    if (marks[held.mark] == 0 && semopRetried(held.id, operations, 2)) {
      marks[held.mark] = HANDED;
    }
  }
}

bool SemaphoreSet::semopRetried(int id, struct sembuf* operations, size_t count) {
  int result;
  do {
    result = semop(id, operations, count);
  } while (result == -1 && errno == EINTR);
  return result != -1;
}

void SemaphoreSet::onFork() {
  // The references handed to this process become its own, with undo: one
  // operation adds its reference and drops the handed one, so that the
  // count never lacks it whenever either process ends. The mark comes
  // first: a parent that finds it handed but not taken gives it back
  // itself. Between the mark and the operation nothing may enter the
  // kernel (a page fault, where a pending SIGKILL would end this process
  // in between): the operation is written and the mark read before. A
  // parent that ended before it could hand the reference over has had it
  // given back by its undo: this process takes one of its own.
  volatile int* shared = marks;
  pid_t parent = ForkManager::parentAtFork();
  struct sembuf operations[2];
  for (unsigned i = 0; i < pendingCount; i++) {
    const HeldReference& held = pending[i];
    if (held.child != 0) {
      continue;
    }
    while (shared[held.mark] == 0 && getppid() == parent) {
      usleep(100);
    }
    operations[0].sem_num = static_cast<unsigned short>(held.count);
    operations[0].sem_op = 1;
    operations[0].sem_flg = SEM_UNDO;
    operations[1].sem_num = static_cast<unsigned short>(held.count);
    operations[1].sem_op = -1;
    operations[1].sem_flg = 0;
    // The same call with no operation (refused at once) first: the stack
    // and errno pages that the call writes are then this process's own
    // copies, and the call after the mark takes no page fault, at whose
    // end a SIGKILL would end this process between the two.
    semopRetried(held.id, operations, 0);
    // From handed to taken in one step: a parent that kills this process
    // takes a handed reference back in one step too, and then this process
    // takes one of its own, for the moment it may still run.
    bool handed = __sync_bool_compare_and_swap(const_cast<int*>(&shared[held.mark]), HANDED, TAKEN);
    if (!semopRetried(held.id, operations, handed ? 2 : 1)) {
      int error = errno;
      if (handed) {
        shared[held.mark] = HANDED;
      }
      throw SystemFailException("Cannot increase semaphore.", error);
    }
  }
  // The parent's references for its children are not this process's, nor
  // are its marks.
  pendingCount = 0;
  marks = nullptr;
  if (shared) {
    munmap(const_cast<int*>(shared), MAX_HELD_REFERENCES * sizeof(int));
  }
}

void SemaphoreSet::afterFailedFork() {
  unsigned i = pendingCount;
  while (i-- > 0) {
    if (pending[i].child == 0) {
      changeValue(pending[i].id, pending[i].count, -1);
      pending[i] = pending[--pendingCount];
    }
  }
}

void SemaphoreSet::dropPending(unsigned index) {
  HeldReference held = pending[index];
  pending[index] = pending[--pendingCount];
  // A child that has marked the reference has taken it over (or was about
  // to, when it was killed: then the set stays rather than going under a
  // holder). One that was never handed over still has its undo.
  int mark = marks[held.mark];
  if (mark == TAKEN) {
    return;
  }
  const char* failure = dropReference(held.id, held.count, mark == HANDED ? 0 : SEM_UNDO);
  if (failure) {
    System::writeError("Releasing a semaphore set: ", failure);
  }
}

void SemaphoreSet::childReaped(pid_t child) {
  System::EndingSignalBlock block;
  unsigned i = pendingCount;
  while (i-- > 0) {
    if (pending[i].child == child) {
      dropPending(i);
    }
  }
  // A child killed as the last holder of a set (one it made, say) left
  // the set with no reference and nobody to remove it; now that it is
  // gone, the set is provably orphaned.
  removeOrphanedSets();
}

void SemaphoreSet::childKilled(pid_t child) {
  // The child dies without taking over what it was not quick enough to
  // take; its parent would give that back only at the reap, which it may
  // not live to see (killed, or ending before the child is gone).
  System::EndingSignalBlock block;
  unsigned i = pendingCount;
  while (i-- > 0) {
    HeldReference held = pending[i];
    if (held.child != child) {
      continue;
    }
    int mark = marks[held.mark];
    if (mark == TAKEN || !__sync_bool_compare_and_swap(const_cast<int*>(&marks[held.mark]), mark, RECLAIMED)) {
      continue;
    }
    pending[i] = pending[--pendingCount];
    const char* failure = dropReference(held.id, held.count, mark == HANDED ? 0 : SEM_UNDO);
    if (failure) {
      System::writeError("Releasing a semaphore set: ", failure);
    }
  }
}

void SemaphoreSet::releaseAll() {
  System::EndingSignalBlock block;
  while (!liveSets.isEmpty()) {
    SemaphoreSet* set = liveSets.pop();
    const char* failure = dropReference(set->_id, set->_count, SEM_UNDO);
    set->_id = -1;
    if (failure) {
      System::writeError("Releasing a semaphore set: ", failure);
    }
  }
  // A child that has ended, or is no child of this process any more,
  // holds nothing that the reference kept for it protects. One still
  // running has taken the reference over or will.
  unsigned i = pendingCount;
  while (i-- > 0) {
    siginfo_t info;
    std::memset(&info, 0, sizeof(info));
    int result;
    do {
      errno = 0;
      result = waitid(P_PID, static_cast<id_t>(pending[i].child), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result == -1 && errno == EINTR);
    if ((result == -1 && errno == ECHILD) || (result == 0 && info.si_pid == pending[i].child)) {
      dropPending(i);
    }
  }
}

unsigned SemaphoreSet::removeOrphanedSets() {
  struct seminfo info;
  SemaphoreArgument argument;
  argument.info = &info;
  int highestIndex = semctl(0, 0, SEM_INFO, argument);
  unsigned removed = 0;
  for (int index = 0; index <= highestIndex; index++) {
    struct semid_ds status;
    argument.status = &status;
    int id = semctl(index, 0, SEM_STAT, argument);
    if (id != -1 && isOrphaned(id, status) && semctl(id, 0, IPC_RMID) == 0) {
      removed++;
    }
  }
  return removed;
}

} // namespace Lib
