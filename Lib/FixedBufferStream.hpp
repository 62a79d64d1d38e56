#ifndef LIB_FIXED_BUFFER_STREAM_HPP
#define LIB_FIXED_BUFFER_STREAM_HPP

#include <cstddef>
#include <ostream>
#include <streambuf>

namespace Lib {

// An output stream into a fixed array that it owns, for text composed where
// nothing may be allocated and no lock taken (a signal handler's report):
// writing only copies characters, and what does not fit is dropped, which
// overflowed() then tells. Made beforehand: its construction, and the first
// formatting of a number in the process (the locale's caches), allocate;
// the constructor formats one number of each kind, so that later ones do
// not.
class FixedBufferStream : public std::ostream {
public:
  explicit FixedBufferStream(size_t capacity);
  FixedBufferStream(const FixedBufferStream&) = delete;
  FixedBufferStream& operator=(const FixedBufferStream&) = delete;
  ~FixedBufferStream() override;

  // Empties the text and clears the stream's state.
  void reset();
  const char* text() const { return _buffer.text(); }
  size_t size() const { return _buffer.size(); }
  bool overflowed() const { return _buffer.overflowed(); }

private:
  class Buffer : public std::streambuf {
  public:
    explicit Buffer(size_t capacity);
    ~Buffer() override;
    void reset();
    const char* text() const { return pbase(); }
    size_t size() const { return static_cast<size_t>(pptr() - pbase()); }
    bool overflowed() const { return _overflowed; }

  protected:
    // Called only when the array is full: the character is dropped.
    int_type overflow(int_type c) override;

  private:
    char* _array;
    size_t _capacity;
    bool _overflowed;
  };

  Buffer _buffer;
};

} // namespace Lib

#endif
