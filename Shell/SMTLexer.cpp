/*
 * Splits the input into tokens by the class of the current character, which picks the reading
 * method. The methods here start on the token's first character and stop on the first one after
 * it, so nothing is skipped or read twice between tokens.
 */
#include "Shell/SMTLexer.hpp"

#include <cstring>

#include "Shell/LexerException.hpp"

namespace Shell {

namespace {

enum Class { IDENT = 0, DIGIT = 1, DOT = 2, COLON = 3, BRACE = 4, SPACE = 5, PAREN = 6, OPERATOR = 7 };

bool identifierClass(int cls) { return cls == IDENT || cls == DIGIT || cls == DOT; }
bool operatorClass(int cls) { return cls == OPERATOR; }

} // namespace

int SMTLexer::charClass() {
  int c = _lastChar;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\'') {
    return IDENT;
  }
  if (c >= '0' && c <= '9') {
    return DIGIT;
  }
  if (c == '.') {
    return DOT;
  }
  if (c == ':') {
    return COLON;
  }
  if (c == '{' || c == '}') {
    return BRACE;
  }
  if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
    return SPACE;
  }
  if (c == '(' || c == ')') {
    return PAREN;
  }
  // Without the test c > 0, strchr would find the string's terminator for a 0 character and make
  // it an operator.
  if (c > 0 && std::strchr("#%&*+-/<=>@|~", c)) {
    return OPERATOR;
  }
  throw LexerException("illegal character " + shownChar(_lastChar), *this);
}

void SMTLexer::readToken(Token& token) {
  skipBlanksAndLineComments(';');
  if (!startToken(token)) {
    return;
  }
  switch (charClass()) {
  case IDENT:
    readRun(token, identifierClass);
    token.type = TT_NAME;
    return;
  case DIGIT:
    readNumber(token);
    return;
  case COLON:
    // The colon is taken as the first character without a class test, so it is part of the text,
    // as in :status.
    readRun(token, identifierClass);
    token.type = TT_ATTRIBUTE;
    return;
  case BRACE:
    readUserValue(token);
    token.type = TT_USER_VALUE;
    return;
  case PAREN:
    readSingleChar(token, _lastChar == '(' ? TT_LPAR : TT_RPAR);
    return;
  case OPERATOR:
    readRun(token, operatorClass);
    token.type = TT_ARITH;
    return;
  default:
    // A '.' starts no token; reading nothing here would never get past it.
    throw LexerException("illegal character " + shownChar(_lastChar), *this);
  }
}

void SMTLexer::readRun(Token& token, bool (*accepted)(int cls)) {
  addCurrentChar();
  // A character without class throws here instead of ending the run, so ab$ gives no token ab. At
  // the end of input charClass is not asked.
  while (readNextChar() && accepted(charClass())) {
    addCurrentChar();
  }
  setTokenText(token);
}

void SMTLexer::readUserValue(Token& token) {
  bool escape = false;
  for (;;) {
    if (!readNextChar()) {
      throw LexerException("file ended while reading user value", *this);
    }
    char c = static_cast<char>(_lastChar);
    if (escape) {
      if (c == '\\') {
        addChar('\\');
        continue;
      }
      // The backslash before a closing brace is dropped, so {a\}b} gives a}b; before a letter it
      // is kept, so \n stays two characters.
      if (c != '}') {
        addChar('\\');
      }
      addChar(c);
      escape = false;
      continue;
    }
    if (c == '\\') {
      escape = true;
      continue;
    }
    if (c == '}') {
      setTokenText(token);
      // Moves past the closing brace, which is not part of the text.
      readNextChar();
      return;
    }
    addChar(c);
  }
}

} // namespace Shell
