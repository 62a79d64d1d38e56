#ifndef SHELL_STANDARD_INPUT_HPP
#define SHELL_STANDARD_INPUT_HPP

#include <istream>
#include <streambuf>
#include <utility>

#include "Lib/Exception.hpp"

namespace Shell {

// Standard input (or another descriptor) as a buffered stream that tells a
// failed read from the end of the input. The C library's standard input
// answers a failed read (a folder, a closed descriptor) with the end of
// file, which would make a cut or empty problem of it; here the first
// failed read records its error number and throws, and so does every read
// after it. The descriptor is neither closed nor moved past what was read
// into the buffer.
class StandardInput {
public:
  explicit StandardInput(int descriptor = 0);
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

  std::istream& stream() { return _stream; }
  // The error number of the failed read; 0 while every read succeeded.
  int error() const { return _buffer.error; }

  // The result of reader on the stream of the descriptor. When a read of it
  // failed, at the first character or later, the run ends with the user
  // error "Cannot read standard input: " + the system's text for the error,
  // in place of what the reader threw or returned (a reader that reads
  // through the stream's own operations sees only a failed stream); the
  // reader's other errors pass.
  template <class Reader>
  static auto read(Reader reader, int descriptor = 0) -> decltype(reader(std::declval<std::istream&>())) {
    StandardInput input(descriptor);
    try {
      auto result = reader(input.stream());
      input.throwOnReadError();
      return result;
    } catch (const Lib::UserErrorException&) {
      throw;
    } catch (const Lib::Exception&) {
      input.throwOnReadError();
      throw;
    }
  }

private:
  class Buffer : public std::streambuf {
  public:
    explicit Buffer(int descriptor);

    int descriptor;
    int error;

  protected:
    int_type underflow() override;

  private:
    static constexpr int CAPACITY = 4096;
    char _cells[CAPACITY];
  };

  // The user error of a failed read, when there was one.
  void throwOnReadError() const;

  Buffer _buffer;
  std::istream _stream;
};

} // namespace Shell

#endif
