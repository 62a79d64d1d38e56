#ifndef SHELL_CASC_SLICE_CHANNEL_HPP
#define SHELL_CASC_SLICE_CHANNEL_HPP

#include <cstddef>
#include <streambuf>

namespace Shell {
namespace CASC {

// The slice's end of its channel to the watcher (SliceOutput reads the
// other end): a stream buffer over a descriptor that writes the text with
// every NUL byte in it escaped as MARK ESCAPED_NUL, and the marks of a
// result (mark) raw. Invariant: in what reaches the descriptor through it,
// MARK is always followed by ESCAPED_NUL or by the letter of a mark that
// mark wrote, so no text, whatever bytes it holds, can pass for a mark.
// Writes use only system calls, so the buffer serves signal handlers too.
class SliceChannel : public std::streambuf {
public:
  static constexpr char MARK = '\0';
  static constexpr char ESCAPED_NUL = '0';
  static constexpr char RESULT_BEGINS = 'B';
  static constexpr char RESULT_WHOLE = 'W';

  explicit SliceChannel(int descriptor);
  SliceChannel(const SliceChannel&) = delete;
  SliceChannel& operator=(const SliceChannel&) = delete;

  // Writes out what is buffered, then MARK and the letter (RESULT_BEGINS
  // or RESULT_WHOLE); false when a write failed.
  bool mark(char letter);

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  static constexpr size_t BUFFER_SIZE = 8192;
  // Escapes and writes out the buffered text; false when a write failed
  // (the text is dropped then).
  bool writeOut();
  bool writeAll(const char* bytes, size_t size);

  int _descriptor;
  char _buffer[BUFFER_SIZE];
  // Room for the buffer with every byte escaped.
  char _escaped[2 * BUFFER_SIZE];
};

} // namespace CASC
} // namespace Shell

#endif
