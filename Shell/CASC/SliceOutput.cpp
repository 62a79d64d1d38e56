#include "Shell/CASC/SliceOutput.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <stdio_ext.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "Shell/ProblemIO.hpp"

namespace Shell {
namespace CASC {

namespace {

bool awaitRoom(int descriptor, long long deadline, void*) {
  long long left = deadline == SliceOutput::NO_DEADLINE ? INT_MAX : deadline - Lib::MilliClock::systemMilliseconds();
  return left > 0 && System::awaitRoomWithin(descriptor, static_cast<int>(std::min<long long>(left, INT_MAX)));
}

bool roomNow(int descriptor, long long, void*) { return System::awaitRoomWithin(descriptor, 0); }

// The channel of this process when it is a slice.
SliceChannel* sliceChannel = nullptr;

bool markInChannel(ProblemIO::ResultMark mark) {
  return sliceChannel->mark(mark == ProblemIO::ResultMark::BEGINS ? SliceChannel::RESULT_BEGINS
                                                                  : SliceChannel::RESULT_WHOLE);
}

void reserveHold(std::string& held, size_t capacity) { held.reserve(capacity); }

void closeDescriptor(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

} // namespace

SliceOutput::SliceOutput(size_t holdBound, HoldGrowth grow)
    : _read(-1), _write(-1), _holdBound(holdBound), _grow(grow ? grow : &reserveHold), _pipeCapacity(0), _begin(0),
      _resultStart(NOT_BEGUN), _wholeEnd(0), _whole(false), _flowing(false), _resultCut(false), _ended(false),
      _readFailed(false), _markOpen(false), _atLineStart(true) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw Lib::SystemFailException("Cannot make the output channel of a slice.", errno);
  }
  _read = ends[0];
  _write = ends[1];
  // The watcher never waits in a read.
  fcntl(_read, F_SETFL, O_NONBLOCK);
  int capacity = fcntl(_read, F_GETPIPE_SZ);
  _pipeCapacity = capacity > 0 ? static_cast<size_t>(capacity) : 64 * 1024;
  try {
    _grow(_held, _pipeCapacity + READ_CHUNK + 1);
  } catch (...) {
    closeAll();
    throw;
  }
}

SliceOutput::~SliceOutput() { closeAll(); }

void SliceOutput::closeWriteEnd() { closeDescriptor(_write); }

void SliceOutput::closeAll() {
  closeDescriptor(_read);
  closeDescriptor(_write);
}

void SliceOutput::becomeSliceOutput() {
  __fpurge(stdout);
  if (dup2(_write, STDOUT_FILENO) < 0) {
    throw Lib::SystemFailException("Call to dup2() function failed.", errno);
  }
  closeAll();
  // A failure of the parent's output (a closed standard output, a reader
  // gone) is no failure of the pipe.
  clearerr(stdout);
  std::cout.clear();
  // Never destroyed: standard output is written out at the very end of
  // the process, after the static objects are gone.
  alignas(SliceChannel) static unsigned char storage[sizeof(SliceChannel)];
  sliceChannel = new (storage) SliceChannel(STDOUT_FILENO);
  sliceChannel->becomeStandardOutput();
  ProblemIO::markResult = &markInChannel;
}

void SliceOutput::take(const char* bytes, size_t size) {
  for (size_t i = 0; i < size;) {
    if (_markOpen) {
      _markOpen = false;
      if (bytes[i] == SliceChannel::ESCAPED_NUL) {
        _held += '\0';
      } else if (bytes[i] == RESULT_BEGINS) {
        _resultStart = _held.size();
      } else if (bytes[i] == RESULT_WHOLE && (_resultStart != NOT_BEGUN || _flowing)) {
        _resultStart = NOT_BEGUN;
        _flowing = false;
        _wholeEnd = _held.size();
        _whole = true;
      } else if (bytes[i] != RESULT_WHOLE) {
        // No other byte follows a mark in a channel; a writer past the
        // channel wrote these as text.
        _held += MARK;
        _held += bytes[i];
      }
      i++;
      continue;
    }
    const char* mark = static_cast<const char*>(std::memchr(bytes + i, MARK, size - i));
    size_t end = mark ? static_cast<size_t>(mark - bytes) : size;
    _held.append(bytes + i, end - i);
    i = end;
    if (mark) {
      _markOpen = true;
      i++;
    }
  }
}

void SliceOutput::flowWhenHeld() {
  if (_resultStart != NOT_BEGUN && full() && passableSize() == 0) {
    _resultStart = NOT_BEGUN;
    _flowing = true;
  }
}

size_t SliceOutput::roomInHold(size_t wanted, bool untilEnd) {
  // Room kept free beyond the read: while the slice runs a pipe's capacity
  // (for the rest once it ended), and the byte that a mark split between
  // two reads may add.
  size_t kept = untilEnd ? 1 : _pipeCapacity + 1;
  if (_held.size() + wanted + kept <= _held.capacity()) {
    return wanted;
  }
  try {
    _grow(_held, _held.size() + wanted + kept);
    return wanted;
  } catch (const std::bad_alloc&) {
  }
  compact();
  size_t capacity = _held.capacity();
  if (!untilEnd) {
    _holdBound = std::min(_holdBound, capacity > kept ? capacity - kept : 0);
  }
  size_t free = capacity - _held.size();
  return std::min(wanted, free > kept ? free - kept : 0);
}

bool SliceOutput::readAvailable(bool untilEnd) {
  char chunk[READ_CHUNK];
  while (!_ended) {
    flowWhenHeld();
    if (full() && !untilEnd) {
      return true;
    }
    size_t room = roomInHold(full() ? sizeof(chunk) : std::min(sizeof(chunk), _holdBound - heldSize()), untilEnd);
    if (room == 0 && !untilEnd) {
      // The bound came down to what is held.
      continue;
    }
    // An ended slice's rest has its room, kept while it ran, unless the
    // hold was refused while it held more; a rest that finds none is lost
    // as an unreadable one is.
    ssize_t count = -1;
    if (room == 0) {
      errno = ENOMEM;
    } else {
      count = read(_read, chunk, room);
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0 && errno == EAGAIN && !untilEnd) {
      return true;
    }
    if (count <= 0) {
      _ended = true;
      // A result that never became whole leaves nothing, unless it flowed.
      if (_resultStart != NOT_BEGUN) {
        _held.resize(std::max(_resultStart, _begin));
        _resultStart = NOT_BEGUN;
      }
      _resultCut = _flowing;
      _flowing = false;
      _readFailed = count < 0 && errno != EAGAIN;
      return !_readFailed;
    }
    take(chunk, static_cast<size_t>(count));
  }
  return true;
}

void SliceOutput::discard() {
  _held.clear();
  _begin = 0;
  if (_resultStart != NOT_BEGUN) {
    _resultStart = 0;
  }
  _wholeEnd = 0;
}

size_t SliceOutput::passableSize() const {
  size_t limit = _resultStart == NOT_BEGUN ? _held.size() : _resultStart;
  if (_ended) {
    return _held.size() - _begin;
  }
  size_t end = _begin;
  if (limit > _begin) {
    const char* text = _held.data();
    const char* newline = static_cast<const char*>(memrchr(text + _begin, '\n', limit - _begin));
    if (newline) {
      end = static_cast<size_t>(newline - text) + 1;
    }
  }
  // A line longer than the bound goes in pieces: nothing else would free
  // room for the rest of it.
  if (end == _begin && full()) {
    end = limit;
  }
  return std::max(end, std::min(_wholeEnd, limit)) - _begin;
}

void SliceOutput::dropPassed(size_t count) {
  _begin += count;
  if (_begin == _held.size() || _begin >= _held.size() / 2) {
    compact();
  }
}

void SliceOutput::compact() {
  _held.erase(0, _begin);
  if (_resultStart != NOT_BEGUN) {
    _resultStart -= _begin;
  }
  _wholeEnd = _wholeEnd > _begin ? _wholeEnd - _begin : 0;
  _begin = 0;
}

SliceOutput::Delivery SliceOutput::writeLines(int target, const char* text, size_t size, long long deadline,
                                              RoomWait wait, void* context, bool& atLineStart, size_t* written) {
  if (!wait) {
    wait = &awaitRoom;
  }
  size_t done = 0;
  Delivery delivery = Delivery::WHOLE;
  while (done < size) {
    if (!wait(target, deadline, context)) {
      delivery = deadline != NO_DEADLINE && Lib::MilliClock::systemMilliseconds() >= deadline
                     ? Delivery::CUT
                     : Delivery::OUTPUT_FAILED;
      break;
    }
    // At most PIPE_BUF bytes, which a pipe with room takes whole, ending
    // at a line's end where they hold one.
    size_t piece = std::min<size_t>(size - done, PIPE_BUF);
    const char* end = static_cast<const char*>(memrchr(text + done, '\n', piece));
    if (end) {
      piece = static_cast<size_t>(end - (text + done)) + 1;
    }
    ssize_t count = write(target, text + done, piece);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (count <= 0) {
      delivery = Delivery::OUTPUT_FAILED;
      break;
    }
    done += static_cast<size_t>(count);
    atLineStart = text[done - 1] == '\n';
  }
  if (written) {
    *written = done;
  }
  return delivery;
}

SliceOutput::Delivery SliceOutput::passOn(int target, long long deadline, RoomWait wait, void* context) {
  size_t written = 0;
  Delivery delivery =
      writeLines(target, _held.data() + _begin, passableSize(), deadline, wait, context, _atLineStart, &written);
  dropPassed(written);
  return delivery;
}

bool SliceOutput::passOnNow(int target) {
  if (!hasPassable()) {
    return true;
  }
  size_t written = 0;
  Delivery delivery =
      writeLines(target, _held.data() + _begin, passableSize(), 0, &roomNow, nullptr, _atLineStart, &written);
  dropPassed(written);
  // No room now is no failure (CUT here); a reader that is gone shows as
  // room and a failed write.
  return delivery != Delivery::OUTPUT_FAILED;
}

} // namespace CASC
} // namespace Shell
