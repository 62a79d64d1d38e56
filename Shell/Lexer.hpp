#ifndef SHELL_LEXER_HPP
#define SHELL_LEXER_HPP

#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

#include "Lib/ZIArray.hpp"
#include "Shell/Token.hpp"

namespace Shell {

// Character-level base of the lexers: the current character with room for
// one character read ahead, the line count, the text of the token being
// read, and numbers. Every line end of the input ("\n", "\r\n" or a lone
// "\r") is counted exactly once, when it becomes the current character
// (also when it was read ahead).
// The stream belongs to whoever built the lexer.
class Lexer {
  // The token text buffer with unchecked access; addChar grows it first.
  class CharBuffer : public Lib::ZIArray<char> {
  public:
    explicit CharBuffer(size_t capacity) : Lib::ZIArray<char>(capacity) {}
    char* cells() { return this->_array; }
  };

public:
  explicit Lexer(std::istream& input);
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;
  virtual ~Lexer() = default;

  // Opens path for reading into stream and reads its first character
  // ahead. False when the name holds a NUL character (the file system would
  // see only the part before it), when the file cannot be opened, or when
  // its first read fails, as it does for a folder.
  static bool openFile(std::ifstream& stream, const std::string& path);

  // Fills the next token: kind, text and the line of its first character.
  // At the end of input the kind is TT_EOF and the text empty.
  virtual void readToken(Token& token) = 0;

  // The current character (0 to 255), -1 once the input has ended.
  int currentChar() const { return _lastChar; }
  bool atEnd() const { return _eof; }
  int lineNumber() const { return _lineNumber; }

protected:
  // Makes the next character current; false at the end of input.
  bool readNextChar();
  // The buffer grows (doubling, zero-filled) when full.
  void addChar(char c) {
    if (static_cast<size_t>(_charCount) >= _charBuffer.capacity()) {
      growBuffer();
    }
    _charBuffer.cells()[_charCount++] = c;
  }
  void addCurrentChar() { addChar(static_cast<char>(_lastChar)); }
  // Names hold no control character (0 to 31, or 127): a name reaches the
  // output as it was read, where such a byte would start a line or a mark
  // of the output's own. Throws "line end in " + what for a line end, and
  // "non-printable character " + the shown character + " in " + what for
  // another one.
  void refuseControlChar(const char* what);
  // The character as messages show it: itself when printable (32 to 126),
  // otherwise "\x" and its code in two hex digits, so that no message
  // carries a control byte or a part of a multi-byte character.
  static std::string shownChar(int c);
  // The collected characters become the token's text.
  void setTokenText(Token& token);
  // Appends the current character and the decimal digits after it.
  void readDigits();
  // A number from the current character (a digit, or '-' before a digit):
  // TT_INTEGER or TT_REAL; no exponent part.
  void readNumber(Token& token);
  // The characters after the current one are exactly s; the one after
  // them becomes current.
  void expectChars(const char* s);
  // Skips blanks (tab, line end, form feed, carriage return, space) and
  // comments that run from commentStart to the end of the line.
  void skipBlanksAndLineComments(char commentStart);
  // Starts a token at the current character: clears the text and sets the
  // token's line; at the end of input fills TT_EOF with empty text and
  // returns false.
  bool startToken(Token& token);
  // A token of the current character alone; the next one becomes current.
  void readSingleChar(Token& token, TokenType type);
  // Reads the character after the current one ahead; the next readNextChar
  // returns it.
  void peekChar();
  int pushedChar() const { return _pushedChar; }

  int32_t _lastChar;
  CharBuffer _charBuffer;
  int32_t _charCount;

private:
  int readFromStream();
  void growBuffer();

  std::istream& _input;
  bool _eof;
  int32_t _lineNumber;
  // 0 when nothing was read ahead; otherwise the character or -1.
  int32_t _pushedChar;
};

} // namespace Shell

#endif
