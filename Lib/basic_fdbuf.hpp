#ifndef LIB_BASIC_FDBUF_HPP
#define LIB_BASIC_FDBUF_HPP

#include <streambuf>

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// An unbuffered stream buffer over a file descriptor: it has no get or put
// area, so every character goes through the virtual operations below. The
// only state besides the descriptor is a one-character look-ahead (a value
// 0-255, or -1 for none) that underflow keeps and the next read returns
// first. Writes are complete or report failure: a write the system cut short
// is continued until everything is written. The descriptor is not closed
// here.
class basic_fdbuf : public std::basic_streambuf<char> {
public:
  USE_POOL_ALLOCATOR(basic_fdbuf)

  explicit basic_fdbuf(int descriptor) : _descriptor(descriptor), _lookahead(-1) {}
  ~basic_fdbuf() override = default;

  int descriptor() const { return _descriptor; }
  int lookahead() const { return _lookahead; }
  void setLookahead(int c) { _lookahead = c; }

protected:
  // Discards the look-ahead.
  int sync() override;
  // Reads until n characters or end of file.
  std::streamsize xsgetn(char* buffer, std::streamsize n) override;
  int_type underflow() override;
  int_type uflow() override;
  // Writes all n characters; returns fewer only when the system refuses.
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int_type overflow(int_type c) override;

private:
  int _descriptor;
  int _lookahead;
};

} // namespace Lib

#endif
