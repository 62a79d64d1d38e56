#ifndef LIB_SHARED_PIPE_HPP
#define LIB_SHARED_PIPE_HPP

#include "Lib/LiveList.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/SemaphoreSet.hpp"
#include "Lib/basic_fdstream.hpp"

namespace Lib {

// A pipe shared by the processes that inherit it, with a read lock and a
// write lock between them and a one-character look-ahead that travels with
// the read lock.
//
// Semaphores: 0 the read lock and 1 the write lock (1 free, 0 held), 2 the
// look-ahead left by the last reader (0-255, or 256 for none). holdsRead and
// holdsWrite say whether this process holds a lock; they are true only
// between its own acquire and release, so a process gives back only locks it
// took itself. The streams are null once their end is closed.
class SharedPipe {
public:
  USE_POOL_ALLOCATOR(SharedPipe)

  SharedPipe();
  SharedPipe(const SharedPipe&) = delete;
  SharedPipe& operator=(const SharedPipe&) = delete;
  ~SharedPipe();

  void acquireRead();
  void releaseRead();
  // Signals that end the process are held back while the lock is taken
  // and noted, at most WRITE_LOCK_WAIT_MILLISECONDS at a time; one that
  // arrives between two waits may open a section of its own, which takes
  // the lock itself (and this call then returns with it held).
  void acquireWrite();
  // acquireWrite waiting at most that many milliseconds in all: false,
  // with the lock not held, when the time ran out.
  bool acquireWriteWithin(int milliseconds);
  // Waits at most that many milliseconds until the pipe takes PIPE_BUF
  // bytes without blocking (its reader may have stopped reading for good):
  // false when the time ran out or the write end is closed.
  bool awaitRoomWithin(int milliseconds) noexcept;
  // Flushes the write stream first; nothing when this process does not
  // hold the write lock.
  void releaseWrite();
  // releaseWrite for signal handlers: only the system call, nothing
  // flushed (a handler writes with write(2)) and nothing thrown; a failure
  // is reported on standard error.
  void releaseWriteNow() noexcept;

  void closeReadEnd();
  void closeWriteEnd();
  // closeWriteEnd for exit handlers: only the system call, nothing freed
  // and nothing thrown; the write stream stays and fails from then on.
  void closeWriteEndAtExit() noexcept;

  // The caller checks that it holds the matching lock.
  basic_fdstream* readStream() { return _readStream; }
  basic_fdstream* writeStream() { return _writeStream; }
  // The process that holds the write lock, 0 when it is free; only
  // system calls.
  pid_t writeLockHolder() const noexcept;
  // The write end's descriptor, for writes of at most PIPE_BUF bytes once
  // awaitRoomWithin found room; -1 once it is closed.
  int writeDescriptor() const { return _writeFd; }
  bool holdsRead() const { return _holdsRead; }
  bool holdsWrite() const { return _holdsWrite; }
  const SemaphoreSet& semaphores() const { return _semaphores; }

  // Fork child handler: the child starts out holding no lock.
  static void onFork();
  // Exit handler: gives back the locks of every live pipe; allocates and
  // frees nothing (livePipes is a fixed table of at most MAX_LIVE_PIPES),
  // throws nothing, and reports a failure on standard error.
  static void releaseAll();

  // Live pipes one process may hold; one more is refused with
  // Lib::SystemFailException.
  static constexpr unsigned MAX_LIVE_PIPES = 64;

private:
  static const int READ_LOCK = 0;
  static const int WRITE_LOCK = 1;
  static const int LOOKAHEAD = 2;
  static const int NO_LOOKAHEAD = 256;
  static const int WRITE_LOCK_WAIT_MILLISECONDS = 10;

  static void registerProcessHandlers();
  void releaseLocks();
  // Give back the read (with the look-ahead) or the write lock, with
  // system calls only; null on success, else what failed, with errno set.
  const char* giveBackRead();
  const char* giveBackWrite();
  static void closeEnd(int& descriptor, basic_fdstream*& stream, const char* failure);

  basic_fdstream* _readStream;
  basic_fdstream* _writeStream;
  int _readFd;
  int _writeFd;
  bool _holdsRead;
  bool _holdsWrite;
  SemaphoreSet _semaphores;

  static LiveList<SharedPipe, MAX_LIVE_PIPES> livePipes;
  static bool handlersRegistered;
};

} // namespace Lib

#endif
