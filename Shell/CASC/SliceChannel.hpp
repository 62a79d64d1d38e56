#ifndef SHELL_CASC_SLICE_CHANNEL_HPP
#define SHELL_CASC_SLICE_CHANNEL_HPP

#include <csignal>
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

  // Makes this channel the buffer of std::cout, the process's standard
  // output from now on (standardOutput).
  void becomeStandardOutput();
  // The channel that std::cout writes into, null outside slices.
  static SliceChannel* standardOutput() { return _standardOutput; }
  // Whether a report written to the descriptor past the channel joins what
  // went through it in order: nothing buffered, no write under way, and
  // what was written ends at a line's end outside a result (between the
  // marks of its beginning and of its wholeness). Only reads memory.
  bool atBoundary() const;
  // For the reports of the process's end: writes out what is buffered with
  // system calls alone until the monotonic deadline (System::writeWithin);
  // false when not all of it went.
  bool writePendingWithin(long long deadline) noexcept;

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  static constexpr size_t BUFFER_SIZE = 8192;
  // Escapes and writes out the buffered text; false when a write failed
  // (the text is dropped then).
  bool writeOut();
  // Escapes the buffered text into _escaped and empties the buffer: the
  // number of escaped bytes.
  size_t escapeBuffer();
  bool writeAll(const char* bytes, size_t size);

  static SliceChannel* _standardOutput;
  int _descriptor;
  // Set while a write to the descriptor is under way.
  volatile sig_atomic_t _writing;
  bool _atLineStart;
  bool _inResult;
  char _buffer[BUFFER_SIZE];
  // Room for the buffer with every byte escaped.
  char _escaped[2 * BUFFER_SIZE];
};

} // namespace CASC
} // namespace Shell

#endif
