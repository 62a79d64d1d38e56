#ifndef LIB_EXCEPTION_HPP
#define LIB_EXCEPTION_HPP

#include <ostream>
#include <string>

namespace Lib {

// Root of every error the system reports. The message is composed once, in
// the constructor; report() writes a class-specific prefix, the message and
// a newline. Thrown by value; never allocated from the pool.
class Exception {
public:
  explicit Exception(const char* message) : _message(message) {}
  explicit Exception(const std::string& message) : _message(message) {}
  // message = text + ": " + the decimal number
  Exception(const char* text, int number);
  virtual ~Exception() = default;

  virtual void report(std::ostream& out) const;
  const std::string& message() const { return _message; }

protected:
  Exception() = default;
  std::string _message;
};

// Bad options, bad strategy codes, unreadable files, unsupported modes.
class UserErrorException : public Exception {
public:
  using Exception::Exception;
  void report(std::ostream& out) const override;
};

// Misuse inside the system.
class InvalidOperationException : public Exception {
public:
  using Exception::Exception;
  void report(std::ostream& out) const override;
};

// A failed system call: text + " error " + errno + ": " + strerror(errno).
class SystemFailException : public Exception {
public:
  SystemFailException(const std::string& text, int errorNumber);
  void report(std::ostream& out) const override;
};

// An operation that a class does not support; reports the source file name
// and line it was given (fixed values, not __FILE__/__LINE__).
class NotImplementedException : public Exception {
public:
  NotImplementedException(const char* file, int line) : _file(file), _line(line) {}
  void report(std::ostream& out) const override;
  const char* file() const { return _file; }
  int line() const { return _line; }

private:
  const char* _file;
  int _line;
};

class MemoryLimitExceededException : public Exception {
public:
  using Exception::Exception;
};

class TimeLimitExceededException : public Exception {
public:
  using Exception::Exception;
};

class ValueNotFoundException : public Exception {
public:
  ValueNotFoundException() = default;
};

} // namespace Lib

#endif
