#include "Lib/FixedBufferStream.hpp"

namespace Lib {

FixedBufferStream::Buffer::Buffer(size_t capacity)
    : _array(new char[capacity]), _capacity(capacity), _overflowed(false) {
  reset();
}

FixedBufferStream::Buffer::~Buffer() { delete[] _array; }

void FixedBufferStream::Buffer::reset() {
  setp(_array, _array + _capacity);
  _overflowed = false;
}

FixedBufferStream::Buffer::int_type FixedBufferStream::Buffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    _overflowed = true;
  }
  return traits_type::eof();
}

FixedBufferStream::FixedBufferStream(size_t capacity) : std::ostream(nullptr), _buffer(capacity) {
  rdbuf(&_buffer);
  // Each kind of number once: what the locale makes on first use exists
  // from here on, and later formatting only reads it.
  *this << 0 << 0u << 0L << 0UL << 0LL << 0ULL << 0.5 << ' ' << "" << std::flush;
  fill();
  reset();
}

FixedBufferStream::~FixedBufferStream() = default;

void FixedBufferStream::reset() {
  _buffer.reset();
  clear();
}

} // namespace Lib
