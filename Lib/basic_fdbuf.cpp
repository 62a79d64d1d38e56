/*
 * Moves characters between a stream and a file descriptor with direct read and write calls. Single
 * reads go through uflow, and underflow peeks by calling uflow and keeping the result as
 * look-ahead, which uflow and xsgetn hand out before reading again. Read errors are thrown as
 * exceptions, while write errors show in the return value.
 */
#include "Lib/basic_fdbuf.hpp"

#include <cerrno>
#include <unistd.h>

#include "Lib/Exception.hpp"

namespace Lib {

namespace {

// read and write, retried when a signal (the millisecond clock's SIGALRM)
// interrupts them before anything was transferred.
ssize_t readSome(int descriptor, char* buffer, size_t n) {
  ssize_t result;
  // May transfer fewer than n bytes; xsgetn and xsputn loop for the rest.
  do {
    errno = 0;
    result = ::read(descriptor, buffer, n);
  } while (result < 0 && errno == EINTR);
  return result;
}

ssize_t writeSome(int descriptor, const char* text, size_t n) {
  ssize_t result;
  do {
    errno = 0;
    result = ::write(descriptor, text, n);
  } while (result < 0 && errno == EINTR);
  return result;
}

} // namespace

int basic_fdbuf::sync() {
  _lookahead = -1;
  return 0;
}

basic_fdbuf::int_type basic_fdbuf::uflow() {
  if (_lookahead != -1) {
    int c = _lookahead;
    _lookahead = -1;
    return c;
  }
  char c;
  ssize_t result = readSome(_descriptor, &c, 1);
  if (result < 0) {
    throw SystemFailException("read in uflow", errno);
  }
  if (result == 0) {
    return traits_type::eof();
  }
  // Maps the byte to 0-255, so a 0xFF byte is not mistaken for end of file.
  return traits_type::to_int_type(c);
}

basic_fdbuf::int_type basic_fdbuf::underflow() {
  if (_lookahead != -1) {
    return _lookahead;
  }
  int_type c = uflow();
  // End of file is not remembered, so the next call asks the descriptor again.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    _lookahead = c;
  }
  return c;
}

std::streamsize basic_fdbuf::xsgetn(char* buffer, std::streamsize n) {
  std::streamsize done = 0;
  // With n of 0 the look-ahead must stay, since the buffer has no room for it.
  if (n > 0 && _lookahead != -1) {
    buffer[done++] = traits_type::to_char_type(_lookahead);
    _lookahead = -1;
  }
  while (done < n) {
    ssize_t result = readSome(_descriptor, buffer + done, static_cast<size_t>(n - done));
    if (result < 0) {
      throw SystemFailException("read in xsgetn", errno);
    }
    // End of file: the shorter count tells the caller.
    if (result == 0) {
      break;
    }
    done += result;
  }
  return done;
}

basic_fdbuf::int_type basic_fdbuf::overflow(int_type c) {
  // An eof argument carries no character to write, and not_eof turns it into a success value.
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  char byte = traits_type::to_char_type(c);
  return writeSome(_descriptor, &byte, 1) == 1 ? 0 : traits_type::eof();
}

std::streamsize basic_fdbuf::xsputn(const char* text, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    ssize_t result = writeSome(_descriptor, text + done, static_cast<size_t>(n - done));
    // Stopping on 0 as well keeps a write without progress from looping forever.
    if (result <= 0) {
      break;
    }
    done += result;
  }
  return done;
}

} // namespace Lib
