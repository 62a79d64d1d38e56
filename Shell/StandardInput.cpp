#include "Shell/StandardInput.hpp"

#include <cerrno>
#include <cstring>
#include <ios>
#include <string>
#include <unistd.h>

namespace Shell {

StandardInput::Buffer::Buffer(int descriptor) : descriptor(descriptor), error(0) { setg(_cells, _cells, _cells); }

StandardInput::Buffer::int_type StandardInput::Buffer::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (error == 0) {
    for (;;) {
      ssize_t count = ::read(descriptor, _cells, CAPACITY);
      if (count > 0) {
        setg(_cells, _cells, _cells + count);
        return traits_type::to_int_type(*gptr());
      }
      if (count == 0) {
        return traits_type::eof();
      }
      // The millisecond clock's signal interrupts a read that waits.
      if (errno != EINTR) {
        error = errno;
        break;
      }
    }
  }
  // Like a file buffer, which throws on a failed read; the lexers turn this
  // into their own error.
  throw std::ios_base::failure("cannot read standard input");
}

StandardInput::StandardInput(int descriptor) : _buffer(descriptor), _stream(&_buffer) {}

void StandardInput::throwOnReadError() const {
  if (_buffer.error != 0) {
    throw Lib::UserErrorException("Cannot read standard input: " + std::string(std::strerror(_buffer.error)));
  }
}

} // namespace Shell
