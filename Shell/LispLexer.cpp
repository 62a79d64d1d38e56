/*
 * Chooses the token kind from its first character, once blanks and comments are skipped. The two
 * name readers start on that character and leave the lexer on the one after the token, where the
 * next call resumes.
 */
#include "Shell/LispLexer.hpp"

#include "Shell/LexerException.hpp"

namespace Shell {

namespace {

bool isBlank(int c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

} // namespace

void LispLexer::readToken(Token& token) {
  skipBlanksAndLineComments(';');
  if (!startToken(token)) {
    return;
  }
  if (_lastChar == '(' || _lastChar == ')') {
    readSingleChar(token, _lastChar == '(' ? TT_LPAR : TT_RPAR);
    return;
  }
  if (_lastChar >= '0' && _lastChar <= '9') {
    readNumber(token);
    return;
  }
  if (_lastChar == '|') {
    readQuotedName(token);
    return;
  }
  readName(token);
}

void LispLexer::readQuotedName(Token& token) {
  addCurrentChar();
  bool escape = false;
  for (;;) {
    if (!readNextChar()) {
      throw LexerException("file ended while reading quoted string ", *this);
    }
    refuseControlChar("quoted string");
    // The backslash itself is dropped: |a\|b| yields the text |a|b|, and the escaped bar does not
    // end the name.
    if (escape) {
      if (_lastChar != '|' && _lastChar != '\\') {
        throw LexerException("invalid escape sequence in quoted string ", *this);
      }
      addCurrentChar();
      escape = false;
    } else if (_lastChar == '\\') {
      escape = true;
    } else {
      addCurrentChar();
      if (_lastChar == '|') {
        setTokenText(token);
        // Steps past the closing bar; reaching the end of input here is no error.
        readNextChar();
        token.type = TT_NAME;
        return;
      }
    }
  }
}

void LispLexer::readName(Token& token) {
  // The first character needs no delimiter test, as readToken has dealt with those. Later digits
  // and bars are kept, so a1|b is one name.
  do {
    refuseControlChar("name");
    addCurrentChar();
  } while (readNextChar() && !isBlank(_lastChar) && _lastChar != '(' && _lastChar != ')' && _lastChar != ';');
  setTokenText(token);
  token.type = TT_NAME;
}

} // namespace Shell
