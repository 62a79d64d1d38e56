#ifndef SHELL_PARSER_EXCEPTION_HPP
#define SHELL_PARSER_EXCEPTION_HPP

#include <ostream>
#include <string>

#include "Lib/Exception.hpp"
#include "Shell/Token.hpp"

namespace Shell {

// A syntax error located at a token: message + " in line " + the token's
// line + " at " + the token's text (nothing after " at " at the end of
// input).
class ParserException : public Lib::Exception {
public:
  ParserException(const std::string& message, const Token& token);
  void report(std::ostream& out) const override;
};

} // namespace Shell

#endif
