#ifndef SHELL_LEXER_EXCEPTION_HPP
#define SHELL_LEXER_EXCEPTION_HPP

#include <ostream>
#include <string>

#include "Lib/Exception.hpp"

namespace Shell {

class Lexer;

// A lexical error. The message carries the lexer's position: " in line " N
// (the line of the current character; a current line end belongs to the
// line it ends) or " at end of input".
class LexerException : public Lib::Exception {
public:
  LexerException(const std::string& message, const Lexer& lexer);
  void report(std::ostream& out) const override;
};

} // namespace Shell

#endif
