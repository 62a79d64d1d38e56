#ifndef LIB_BASIC_FDSTREAM_HPP
#define LIB_BASIC_FDSTREAM_HPP

#include <istream>

#include "Lib/basic_fdbuf.hpp"

namespace Lib {

// A stream over a file descriptor through its own basic_fdbuf, which it makes
// and deletes. The descriptor itself is not closed.
class basic_fdstream : public std::basic_iostream<char> {
public:
  USE_POOL_ALLOCATOR(basic_fdstream)

  explicit basic_fdstream(int descriptor);
  basic_fdstream(const basic_fdstream&) = delete;
  basic_fdstream& operator=(const basic_fdstream&) = delete;
  ~basic_fdstream() override;

  basic_fdbuf& buffer() { return *_buffer; }

private:
  basic_fdbuf* _buffer;
};

} // namespace Lib

#endif
