/*
 * Delivers a byte stream one character at a time, with one character of lookahead, and collects
 * token text for derived lexers. The constructor makes the first character current, so token
 * readers start at the current character and leave the one after their token current. The text
 * gathers in a single buffer that startToken empties by resetting the count and setTokenText
 * copies into the token. Malformed numbers, missing expected text and failed reads surface as
 * LexerException.
 */
#include "Shell/Lexer.hpp"

#include <cstring>
#include <exception>
#include <streambuf>

#include "Shell/LexerException.hpp"

namespace Shell {

namespace {
constexpr size_t INITIAL_BUFFER = 512;
}

Lexer::Lexer(std::istream& input)
    : _lastChar(0), _charBuffer(INITIAL_BUFFER), _charCount(0), _input(input), _eof(false), _lineNumber(1),
      _pushedChar(0) {
  readNextChar();
}

// Out of line: the growth path is rare and keeps addChar small.
__attribute__((noinline)) void Lexer::growBuffer() { _charBuffer.expandToFit(static_cast<size_t>(_charCount)); }

std::string Lexer::shownChar(int c) {
  if (c >= 32 && c <= 126) {
    return std::string(1, static_cast<char>(c));
  }
  const char* digits = "0123456789abcdef";
  return std::string("\\x") + digits[(c >> 4) & 0xf] + digits[c & 0xf];
}

void Lexer::refuseControlChar(const char* what) {
  // The three forms of a line end read alike.
  if (_lastChar == '\n' || _lastChar == '\r') {
    throw LexerException(std::string("line end in ") + what, *this);
  }
  // End of input (-1) and bytes from 128 up pass without an exception.
  if ((_lastChar >= 0 && _lastChar < 32) || _lastChar == 127) {
    throw LexerException("non-printable character " + shownChar(_lastChar) + " in " + what, *this);
  }
}

bool Lexer::openFile(std::ifstream& stream, const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    return false;
  }
  stream.open(path);
  if (!stream) {
    return false;
  }
  // The stream turns an exception of its buffer into the bad state.
  stream.peek();
  if (stream.bad()) {
    stream.close();
    return false;
  }
  // Peeking into an empty file sets the end-of-file flag; clearing it hands the caller a usable
  // stream.
  stream.clear();
  return true;
}

int Lexer::readFromStream() {
  std::streambuf* buffer = _input.rdbuf();
  if (!buffer) {
    return -1;
  }
  int c;
  try {
    c = buffer->sbumpc();
  } catch (const std::exception&) {
    // A file buffer throws on a failed read; the reader's callers expect
    // only its own errors.
    throw LexerException("cannot read the input", *this);
  }
  // The end value is tested before masking, since -1 & 0xff would give 255, a valid byte.
  return c == std::char_traits<char>::eof() ? -1 : (c & 0xff);
}

bool Lexer::readNextChar() {
  int previous = _lastChar;
  // A character read ahead comes first; a -1 among them sets the end state below.
  if (_pushedChar != 0) {
    _lastChar = _pushedChar;
    _pushedChar = 0;
  } else if (_eof) {
    return false;
  } else {
    _lastChar = readFromStream();
  }
  if (_lastChar == -1) {
    _eof = true;
    return false;
  }
  // A line ends with "\n", "\r\n" or a lone "\r"; the "\n" of "\r\n" was
  // counted with its "\r".
  if (_lastChar == '\r' || (_lastChar == '\n' && previous != '\r')) {
    _lineNumber++;
  }
  return true;
}

void Lexer::skipBlanksAndLineComments(char commentStart) {
  bool comment = false;
  while (!_eof) {
    int c = _lastChar;
    if (c == '\n' || c == '\r') {
      comment = false;
    } else if (c == commentStart) {
      comment = true;
    } else if (!comment && c != '\t' && c != '\f' && c != '\r' && c != ' ') {
      return;
    }
    readNextChar();
  }
}

bool Lexer::startToken(Token& token) {
  _charCount = 0;
  // Taken before the token is read, so callers skip blanks first.
  token.line = _lineNumber;
  if (_eof) {
    token.type = TT_EOF;
    token.text.clear();
    return false;
  }
  return true;
}

void Lexer::readSingleChar(Token& token, TokenType type) {
  token.type = type;
  addCurrentChar();
  setTokenText(token);
  readNextChar();
}

// There is one slot, so readNextChar must run before the next call.
void Lexer::peekChar() { _pushedChar = _eof ? -1 : readFromStream(); }

void Lexer::setTokenText(Token& token) {
  // The closing zero is left out of the count, so characters added later overwrite it.
  addChar(0);
  _charCount--;
  token.text.assign(_charBuffer.cells(), static_cast<size_t>(_charCount));
}

void Lexer::readDigits() {
  addCurrentChar();
  while (readNextChar() && _lastChar >= '0' && _lastChar <= '9') {
    addCurrentChar();
  }
}

void Lexer::readNumber(Token& token) {
  if (_lastChar == '-') {
    addCurrentChar();
    readNextChar();
  }
  readDigits();
  if (!_eof && _lastChar == '.') {
    addCurrentChar();
    if (!readNextChar() || _lastChar < '0' || _lastChar > '9') {
      // For "12." the text is set first so that the message can show it.
      setTokenText(token);
      throw LexerException("incorrect number format in " + token.text, *this);
    }
    readDigits();
    token.type = TT_REAL;
  } else {
    token.type = TT_INTEGER;
  }
  setTokenText(token);
}

void Lexer::expectChars(const char* s) {
  for (const char* p = s; *p; p++) {
    if (!readNextChar() || _lastChar != static_cast<unsigned char>(*p)) {
      // The message names what is left from the mismatch: expecting "abc" but reading "axc"
      // reports "bc expected".
      throw LexerException(std::string(p) + " expected", *this);
    }
  }
  readNextChar();
}

} // namespace Shell
