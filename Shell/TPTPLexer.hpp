#ifndef SHELL_TPTP_LEXER_HPP
#define SHELL_TPTP_LEXER_HPP

#include "Shell/Lexer.hpp"

namespace Shell {

// Tokens of TPTP text. Blanks, '%' line comments and "/*" block comments
// are skipped; connectives are maximal runs of symbolic characters, so two
// operators written without a blank between them are one (illegal) run.
// Item keywords arrive as TT_NAME; the parser retypes them. A quoted name
// loses its quotes and escapes and is then an ordinary TT_NAME; it holds
// no control character (bytes above 127 it keeps as they are).
class TPTPLexer : public Lexer {
public:
  enum CharClass { CC_UPPER = 0, CC_LOWER = 1, CC_DIGIT = 2, CC_SYMBOL = 3, CC_QUOTE = 4, CC_SPACE = 5,
                   CC_PUNCT = 6, CC_PERCENT = 7 };

  explicit TPTPLexer(std::istream& input) : Lexer(input) {}

  void readToken(Token& token) override;

private:
  void skipWhiteSpacesAndComments();
  // Throws "illegal character " + the shown character for one without
  // class.
  CharClass charClass();
  void readNameChars(Token& token);
  void readSymbolChars(Token& token);
  static TokenType nameTokenType(const std::string& text);
  // TT_EOF for a run that is no symbol.
  static TokenType symbolTokenType(const char* run, int length);
  void readQuotedName(Token& token);
  void readPunctuation(Token& token);
};

} // namespace Shell

#endif
