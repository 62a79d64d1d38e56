/*
 * Fixes the whole message at construction, from the lexer's position at that moment, so report
 * needs no lexer.
 */
#include "Shell/LexerException.hpp"

#include "Shell/Lexer.hpp"

namespace Shell {

LexerException::LexerException(const std::string& message, const Lexer& lexer) {
  _message = message;
  if (lexer.atEnd()) {
    _message += " at end of input";
  } else {
    int line = lexer.lineNumber();
    if (lexer.currentChar() == '\n' || lexer.currentChar() == '\r') {
      line--;
    }
    _message += " in line " + std::to_string(line);
  }
}

void LexerException::report(std::ostream& out) const { out << "Lexer exception: " << _message << '\n'; }

} // namespace Shell
