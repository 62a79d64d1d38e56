/*
 * Splits the input into tokens by the class of the first character after blanks and comments.
 * readToken looks that class up in a 256-entry table and hands over to a reader for names,
 * numbers, symbol runs, quoted names or punctuation. _lastChar holds the character under
 * examination; names, symbol runs and quoted names leave it on the first character they did not
 * take, where the next call resumes.
 */
#include "Shell/TPTPLexer.hpp"

#include <cstring>

#include "Shell/LexerException.hpp"

namespace Shell {

namespace {

// Classes of the 256 characters; -1 for a character without class.
struct ClassTable {
  // Explicitly signed, because plain char may be unsigned and -1 would then not test as negative.
  signed char cls[256];
  ClassTable() {
    std::memset(cls, -1, sizeof(cls));
    for (int c = 'A'; c <= 'Z'; c++) {
      cls[c] = TPTPLexer::CC_UPPER;
    }
    cls['_'] = TPTPLexer::CC_UPPER;
    for (int c = 'a'; c <= 'z'; c++) {
      cls[c] = TPTPLexer::CC_LOWER;
    }
    cls['$'] = TPTPLexer::CC_LOWER;
    for (int c = '0'; c <= '9'; c++) {
      cls[c] = TPTPLexer::CC_DIGIT;
    }
    for (const char* p = "!&+-.:<=>?|~"; *p; p++) {
      cls[static_cast<unsigned char>(*p)] = TPTPLexer::CC_SYMBOL;
    }
    cls['\''] = TPTPLexer::CC_QUOTE;
    for (const char* p = "\t\n\f\r "; *p; p++) {
      cls[static_cast<unsigned char>(*p)] = TPTPLexer::CC_SPACE;
    }
    for (const char* p = "(),[]"; *p; p++) {
      cls[static_cast<unsigned char>(*p)] = TPTPLexer::CC_PUNCT;
    }
    cls['%'] = TPTPLexer::CC_PERCENT;
  }
};

const ClassTable CLASSES;

struct SymbolRun {
  const char* text;
  TokenType type;
};

const SymbolRun SYMBOLS[] = {{"!", TT_FORALL},  {"!=", TT_NEQ},       {"&", TT_AND},  {"++", TT_PP},
                             {"--", TT_MM},     {".", TT_DOT},        {":", TT_COLON}, {"<=>", TT_IFF},
                             {"<~>", TT_XOR},   {"<=", TT_REVERSE_IMP}, {"=", TT_EQUAL}, {"=>", TT_IMP},
                             {"?", TT_EXISTS},  {"|", TT_OR},         {"~", TT_NOT}};

} // namespace

TPTPLexer::CharClass TPTPLexer::charClass() {
  int cls = CLASSES.cls[_lastChar & 0xff];
  if (cls < 0) {
    throw LexerException("illegal character " + shownChar(_lastChar), *this);
  }
  return static_cast<CharClass>(cls);
}

void TPTPLexer::readToken(Token& token) {
  skipWhiteSpacesAndComments();
  if (!startToken(token)) {
    return;
  }
  switch (charClass()) {
  case CC_UPPER:
    readNameChars(token);
    token.type = TT_VAR;
    return;
  case CC_LOWER:
    readNameChars(token);
    token.type = nameTokenType(token.text);
    return;
  case CC_DIGIT:
    readNumber(token);
    return;
  case CC_SYMBOL:
    if (_lastChar == '-') {
      // Looks one character ahead while _lastChar stays on the minus. So -5 is read as one number,
      // while --5 becomes the symbol -- followed by the number 5.
      peekChar();
      if (pushedChar() >= '0' && pushedChar() <= '9') {
        readNumber(token);
        return;
      }
    }
    readSymbolChars(token);
    return;
  case CC_QUOTE:
    readQuotedName(token);
    return;
  case CC_PUNCT:
    readPunctuation(token);
    return;
  case CC_SPACE:
  case CC_PERCENT:
    break;
  }
  // Blanks and comments were skipped above.
  throw LexerException("illegal character " + shownChar(_lastChar), *this);
}

void TPTPLexer::readNameChars(Token& token) {
  addCurrentChar();
  while (readNextChar()) {
    int cls = CLASSES.cls[_lastChar];
    if (cls < 0) {
      // A character without class directly after a name raises the error at once, before the name
      // is delivered.
      charClass();  // throws
    }
    if (cls != CC_UPPER && cls != CC_LOWER && cls != CC_DIGIT) {
      break;
    }
    addCurrentChar();
  }
  setTokenText(token);
}

// Takes the longest run of symbol characters and needs the whole of it to be one entry of SYMBOLS;
// a run is never split. So &~ without a blank between is rejected, although & and ~ are both
// known.
void TPTPLexer::readSymbolChars(Token& token) {
  addCurrentChar();
  while (readNextChar()) {
    int cls = CLASSES.cls[_lastChar];
    if (cls < 0) {
      charClass();  // throws
    }
    if (cls != CC_SYMBOL) {
      break;
    }
    addCurrentChar();
  }
  setTokenText(token);
  token.type = symbolTokenType(token.text.c_str(), _charCount);
  if (token.type == TT_EOF) {
    throw LexerException("illegal symbolic character " + token.text, *this);
  }
}

TokenType TPTPLexer::nameTokenType(const std::string& text) {
  if (text[0] == '$') {
    if (text == "$true") {
      return TT_TRUE;
    }
    if (text == "$false") {
      return TT_FALSE;
    }
  }
  return TT_NAME;
}

TokenType TPTPLexer::symbolTokenType(const char* run, int length) {
  // The longest entries, <=> and <~>, have three characters, so a longer run cannot match. TT_EOF
  // stands for "no such symbol" here, and readSymbolChars turns it into an exception.
  if (length > 3) {
    return TT_EOF;
  }
  for (const SymbolRun& symbol : SYMBOLS) {
    if (std::strcmp(symbol.text, run) == 0) {
      return symbol.type;
    }
  }
  return TT_EOF;
}

// The token text excludes the quotes and the escaping backslashes: 'it\'s' yields it's. A
// backslash may only precede a quote or another backslash. The type is set directly, without
// nameTokenType, so a quoted '$true' is an ordinary name and not TT_TRUE.
void TPTPLexer::readQuotedName(Token& token) {
  bool escape = false;
  for (;;) {
    if (!readNextChar()) {
      throw LexerException("file ended while reading quoted string ", *this);
    }
    refuseControlChar("quoted string");
    if (escape) {
      if (_lastChar != '\'' && _lastChar != '\\') {
        throw LexerException("invalid escape sequence in quoted string ", *this);
      }
      addCurrentChar();
      escape = false;
      continue;
    }
    if (_lastChar == '\\') {
      escape = true;
      continue;
    }
    if (_lastChar == '\'') {
      setTokenText(token);
      // Steps past the closing quote; the result is ignored because the input may properly end
      // here.
      readNextChar();
      token.type = TT_NAME;
      return;
    }
    addCurrentChar();
  }
}

void TPTPLexer::readPunctuation(Token& token) {
  // The right bracket is the one CC_PUNCT character without a case below. A character added to
  // that class needs its own case, or it would come out as TT_RBRA.
  TokenType type = TT_RBRA;
  switch (_lastChar) {
  case '(':
    type = TT_LPAR;
    break;
  case ')':
    type = TT_RPAR;
    break;
  case ',':
    type = TT_COMMA;
    break;
  case '[':
    type = TT_LBRA;
    break;
  default:
    break;
  }
  readSingleChar(token, type);
}

// Returns on the first character that can start a token, or at the end of input. A line comment
// may end with the input, a block comment may not. Comment openers have no effect inside another
// comment.
void TPTPLexer::skipWhiteSpacesAndComments() {
  enum { NORMAL, LINE_COMMENT, BLOCK_COMMENT } state = NORMAL;
  for (;;) {
    if (atEnd()) {
      if (state == BLOCK_COMMENT) {
        throw LexerException("non-terminated comment", *this);
      }
      return;
    }
    switch (_lastChar) {
    case '\t':
    case '\f':
    case ' ':
      readNextChar();
      break;
    case '\n':
    case '\r':
      if (state == LINE_COMMENT) {
        state = NORMAL;
      }
      readNextChar();
      break;
    case '%':
      if (state == NORMAL) {
        state = LINE_COMMENT;
      }
      readNextChar();
      break;
    case '*':
      if (state == NORMAL) {
        throw LexerException("illegal character '*'", *this);
      }
      if (!readNextChar()) {
        if (state == BLOCK_COMMENT) {
          throw LexerException("non-terminated comment", *this);
        }
        return;
      }
      if (state == BLOCK_COMMENT && _lastChar == '/') {
        state = NORMAL;
        readNextChar();
      }
      // any other character after the star is examined again
      break;
    case '/':
      if (state == NORMAL) {
        if (!readNextChar() || _lastChar != '*') {
          throw LexerException("illegal character after '/' ", *this);
        }
        state = BLOCK_COMMENT;
      }
      readNextChar();
      break;
    default:
      if (state == NORMAL) {
        return;
      }
      readNextChar();
      break;
    }
  }
}

} // namespace Shell
