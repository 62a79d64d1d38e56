#ifndef SHELL_SMT_LEXER_HPP
#define SHELL_SMT_LEXER_HPP

#include "Shell/Lexer.hpp"

namespace Shell {

// Tokens of SMT-LIB 1 benchmarks: identifiers (letters, digits, '_', '.'
// and apostrophes, starting with a letter, '_' or apostrophe), numbers,
// ":attributes", {user values}, parentheses and runs of operator
// characters. A ';' starts a comment to the end of the line.
class SMTLexer : public Lexer {
public:
  explicit SMTLexer(std::istream& input) : Lexer(input) {}

  void readToken(Token& token) override;

private:
  // The class of the current character; throws "illegal character " for
  // one without class.
  int charClass();
  // Appends the current character and the following ones of the classes
  // accepted, then sets the text.
  void readRun(Token& token, bool (*accepted)(int cls));
  void readUserValue(Token& token);
};

} // namespace Shell

#endif
