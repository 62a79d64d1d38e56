#include "Shell/CASC/SliceChannel.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Shell {
namespace CASC {

SliceChannel::SliceChannel(int descriptor) : _descriptor(descriptor) {
  setp(_buffer, _buffer + BUFFER_SIZE);
}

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

bool SliceChannel::writeOut() {
  size_t size = static_cast<size_t>(pptr() - pbase());
  size_t escaped = 0;
  for (size_t i = 0; i < size; i++) {
    _escaped[escaped++] = _buffer[i];
    if (_buffer[i] == MARK) {
      _escaped[escaped++] = ESCAPED_NUL;
    }
  }
  setp(_buffer, _buffer + BUFFER_SIZE);
  return writeAll(_escaped, escaped);
}

SliceChannel::int_type SliceChannel::overflow(int_type c) {
  if (!writeOut()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int SliceChannel::sync() { return writeOut() ? 0 : -1; }

bool SliceChannel::mark(char letter) {
  const char bytes[2] = {MARK, letter};
  bool written = writeOut();
  return writeAll(bytes, sizeof(bytes)) && written;
}

} // namespace CASC
} // namespace Shell
