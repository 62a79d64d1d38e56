#include "Lib/SharedPipe.hpp"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <sys/sem.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"

namespace Lib {

LiveList<SharedPipe, SharedPipe::MAX_LIVE_PIPES> SharedPipe::livePipes;
bool SharedPipe::handlersRegistered = false;

void SharedPipe::registerProcessHandlers() {
  if (handlersRegistered) {
    return;
  }
  handlersRegistered = true;
  ForkManager::instance().registerForkHandlers(nullptr, nullptr, &SharedPipe::onFork);
  System::addExitHandler(&SharedPipe::releaseAll, 0);
}

SharedPipe::SharedPipe()
    : _readStream(nullptr),
      _writeStream(nullptr),
      _readFd(-1),
      _writeFd(-1),
      _holdsRead(false),
      _holdsWrite(false),
      _semaphores(3) {
  registerProcessHandlers();
  if (livePipes.isFull()) {
    throw SystemFailException("Too many shared pipes in one process.", 0);
  }
  int descriptors[2];
  errno = 0;
  if (pipe(descriptors) == -1) {
    throw SystemFailException("Pipe creation.", errno);
  }
  _readFd = descriptors[0];
  _writeFd = descriptors[1];
  _readStream = new basic_fdstream(_readFd);
  _writeStream = new basic_fdstream(_writeFd);
  _semaphores.set(READ_LOCK, 1);
  _semaphores.set(WRITE_LOCK, 1);
  _semaphores.set(LOOKAHEAD, NO_LOOKAHEAD);
  livePipes.add(this);
}

SharedPipe::~SharedPipe() {
  try {
    releaseLocks();
  } catch (const Exception& e) {
    e.report(std::cerr);
  }
  livePipes.remove(this);
  // A descriptor that cannot be closed here is left to the end of the
  // process; the streams go either way.
  if (_readStream) {
    close(_readFd);
    delete _readStream;
  }
  if (_writeStream) {
    close(_writeFd);
    delete _writeStream;
  }
}

void SharedPipe::acquireRead() {
  _semaphores.decrease(READ_LOCK);
  int c = _semaphores.get(LOOKAHEAD);
  _holdsRead = true;
  if (_readStream) {
    _readStream->buffer().setLookahead(c == NO_LOOKAHEAD ? -1 : c);
  }
}

const char* SharedPipe::giveBackRead() {
  _holdsRead = false;
  int c = _readStream ? _readStream->buffer().lookahead() : -1;
  if (!_semaphores.trySet(LOOKAHEAD, c == -1 ? NO_LOOKAHEAD : c)) {
    return "Cannot set the semaphore value.";
  }
  return _semaphores.tryIncrease(READ_LOCK) ? nullptr : "Cannot increase semaphore.";
}

const char* SharedPipe::giveBackWrite() {
  _holdsWrite = false;
  return _semaphores.tryIncrease(WRITE_LOCK) ? nullptr : "Cannot increase semaphore.";
}

void SharedPipe::releaseRead() {
  if (const char* failure = giveBackRead()) {
    throw SystemFailException(failure, errno);
  }
}

void SharedPipe::acquireWrite() {
  while (!acquireWriteWithin(WRITE_LOCK_WAIT_MILLISECONDS)) {
  }
}

bool SharedPipe::acquireWriteWithin(int milliseconds) {
  // Taking the lock and noting it are one step for this process's signal
  // handlers, which may open an output section of their own (the report of
  // the process's end): they find the lock taken and noted, or not taken.
  // Each wait is short, so that an ending signal is not held back long.
  long long deadline = MilliClock::systemMilliseconds() + milliseconds;
  for (;;) {
    System::EndingSignalBlock block;
    if (_holdsWrite) {
      // A signal handler took it while this wait was open, and kept it.
      return true;
    }
    long long left = deadline - MilliClock::systemMilliseconds();
    int wait = static_cast<int>(std::max(0LL, std::min<long long>(left, WRITE_LOCK_WAIT_MILLISECONDS)));
    if (_semaphores.decreaseWithin(WRITE_LOCK, wait)) {
      _holdsWrite = true;
      return true;
    }
    if (left <= WRITE_LOCK_WAIT_MILLISECONDS) {
      return false;
    }
  }
}

// Taking the lock is the last operation on it until it is given back.
pid_t SharedPipe::writeLockHolder() const noexcept {
  if (semctl(_semaphores.id(), WRITE_LOCK, GETVAL) != 0) {
    return 0;
  }
  int holder = _semaphores.lastOperator(WRITE_LOCK);
  return holder > 0 ? holder : 0;
}

bool SharedPipe::awaitRoomWithin(int milliseconds) noexcept {
  if (!_writeStream || _writeFd == -1) {
    return false;
  }
  return System::awaitRoomWithin(_writeFd, milliseconds);
}

void SharedPipe::releaseWrite() {
  System::EndingSignalBlock block;
  if (!_holdsWrite) {
    return;
  }
  if (_writeStream) {
    _writeStream->flush();
  }
  if (const char* failure = giveBackWrite()) {
    int error = errno;
    block.restore();
    throw SystemFailException(failure, error);
  }
}

void SharedPipe::releaseWriteNow() noexcept {
  const char* failure = _holdsWrite ? giveBackWrite() : nullptr;
  if (failure) {
    System::writeError("Releasing the write lock of a pipe: ", failure);
  }
}

void SharedPipe::releaseLocks() {
  if (_holdsRead) {
    releaseRead();
  }
  if (_holdsWrite) {
    releaseWrite();
  }
}

void SharedPipe::closeEnd(int& descriptor, basic_fdstream*& stream, const char* failure) {
  errno = 0;
  int closing = descriptor;
  descriptor = -1;
  if (close(closing) == -1) {
    throw SystemFailException(failure, errno);
  }
  delete stream;
  stream = nullptr;
}

void SharedPipe::closeReadEnd() { closeEnd(_readFd, _readStream, "Closing read descriptor of a pipe."); }

void SharedPipe::closeWriteEnd() { closeEnd(_writeFd, _writeStream, "Closing write descriptor of a pipe."); }

void SharedPipe::closeWriteEndAtExit() noexcept {
  if (_writeStream && _writeFd != -1) {
    close(_writeFd);
    _writeFd = -1;
  }
}

// The locks the child inherited belong to the parent, which is still inside
// its section: the child must not give them back (that would let a third
// process in while the parent writes), so it only forgets that it holds them,
// and drops the parent's look-ahead, which the parent hands on itself when it
// releases the read lock.
void SharedPipe::onFork() {
  for (unsigned i = 0; i < livePipes.size(); i++) {
    SharedPipe* pipe = livePipes[i];
    pipe->_holdsRead = false;
    pipe->_holdsWrite = false;
    if (pipe->_readStream) {
      pipe->_readStream->buffer().setLookahead(-1);
    }
  }
}

// Only system calls: the write stream has no buffer (basic_fdbuf), so there
// is nothing to flush, and a pipe whose semaphores fail is reported and
// does not keep the others from giving back their locks.
void SharedPipe::releaseAll() {
  for (unsigned i = livePipes.size(); i-- > 0;) {
    SharedPipe* pipe = livePipes[i];
    const char* failure = pipe->_holdsRead ? pipe->giveBackRead() : nullptr;
    if (failure) {
      System::writeError("Releasing the read lock of a pipe: ", failure);
    }
    pipe->releaseWriteNow();
  }
}

} // namespace Lib
