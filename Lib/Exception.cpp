/*
 * Composes exception messages in the constructors, so that report only adds a prefix and a
 * newline; NotImplementedException leaves _message empty and prints its file and line instead.
 */
#include "Lib/Exception.hpp"

#include <cstring>

#include "Lib/Int.hpp"

namespace Lib {

Exception::Exception(const char* text, int number)
    : _message(std::string(text) + ": " + Int::decimalText(number)) {}

void Exception::report(std::ostream& out) const { out << _message << "\n"; }

void UserErrorException::report(std::ostream& out) const {
  out << "User error: " << _message << "\n";
}

void InvalidOperationException::report(std::ostream& out) const {
  out << "Invalid operation: " << _message << "\n";
}

// The error number is passed in, so a later change of errno cannot alter the message.
SystemFailException::SystemFailException(const std::string& text, int errorNumber)
    : Exception(text + " error " + Int::decimalText(errorNumber) + ": " + std::strerror(errorNumber)) {}

void SystemFailException::report(std::ostream& out) const {
  out << "System fail: " << _message << "\n";
}

void NotImplementedException::report(std::ostream& out) const {
  out << "Not implemented at " << _file << ":" << _line << "\n";
}

} // namespace Lib
