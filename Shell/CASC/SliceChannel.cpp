/*
 * Collects the text of std::cout in a buffer and writes it to the descriptor with its NUL bytes
 * escaped. A full buffer, a flush or a mark sends the text through escapeBuffer and then writeAll.
 * Along the way the flags that atBoundary reads are kept up to date.
 */
#include "Shell/CASC/SliceChannel.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "Lib/System.hpp"

namespace Shell {
namespace CASC {

SliceChannel* SliceChannel::_standardOutput = nullptr;

SliceChannel::SliceChannel(int descriptor)
    : _descriptor(descriptor), _writing(0), _atLineStart(true), _inResult(false) {
  setp(_buffer, _buffer + BUFFER_SIZE);
}

void SliceChannel::becomeStandardOutput() {
  std::cout.rdbuf(this);
  _standardOutput = this;
}

bool SliceChannel::atBoundary() const { return !_writing && pptr() == pbase() && _atLineStart && !_inResult; }

// Goes on after a partial write or an interrupted call, until every byte is written or a write
// fails.
bool SliceChannel::writeAll(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t count = write(_descriptor, bytes, size);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return false;
    }
    bytes += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

// For example, the three bytes a, NUL, b become the four bytes a, NUL, 0, b.
size_t SliceChannel::escapeBuffer() {
  size_t size = static_cast<size_t>(pptr() - pbase());
  size_t escaped = 0;
  for (size_t i = 0; i < size; i++) {
    _escaped[escaped++] = _buffer[i];
    if (_buffer[i] == MARK) {
      _escaped[escaped++] = ESCAPED_NUL;
    }
  }
  // An empty buffer leaves the flag as the last text set it.
  if (size > 0) {
    _atLineStart = _buffer[size - 1] == '\n';
  }
  setp(_buffer, _buffer + BUFFER_SIZE);
  return escaped;
}

bool SliceChannel::writeOut() {
  // Set before escapeBuffer empties the buffer, or a signal handler could take the empty buffer
  // for a boundary while its text is still unwritten.
  _writing = 1;
  bool written = writeAll(_escaped, escapeBuffer());
  _writing = 0;
  return written;
}

bool SliceChannel::writePendingWithin(long long deadline) noexcept {
  size_t escaped = escapeBuffer();
  return System::writeWithin(_descriptor, _escaped, escaped, deadline) == escaped;
}

SliceChannel::int_type SliceChannel::overflow(int_type c) {
  if (!writeOut()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    // writeOut has just emptied the buffer, so there is room for c.
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int SliceChannel::sync() { return writeOut() ? 0 : -1; }

bool SliceChannel::mark(char letter) {
  const char bytes[2] = {MARK, letter};
  bool written = writeOut();
  _writing = 1;
  bool marked = writeAll(bytes, sizeof(bytes));
  // Changes while _writing is still set, so atBoundary stays false until the mark and the flag
  // agree.
  _inResult = letter == RESULT_BEGINS;
  _writing = 0;
  return marked && written;
}

} // namespace CASC
} // namespace Shell
