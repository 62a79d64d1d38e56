#ifndef SHELL_LISP_LEXER_HPP
#define SHELL_LISP_LEXER_HPP

#include "Shell/Lexer.hpp"

namespace Shell {

// Tokens of the Lisp-like "simplify" syntax: parentheses, numbers (a '-'
// starts no number), |quoted| names that keep their bars, and names, which
// run up to a blank, a parenthesis, a ';' or the end of input. No name
// holds a control character. A ';' starts a comment to the end of the
// line.
class LispLexer : public Lexer {
public:
  explicit LispLexer(std::istream& input) : Lexer(input) {}

  void readToken(Token& token) override;

private:
  void readQuotedName(Token& token);
  void readName(Token& token);
};

} // namespace Shell

#endif
