#ifndef SHELL_TOKEN_PARSER_HPP
#define SHELL_TOKEN_PARSER_HPP

#include <cstdint>
#include <string>

#include "Lib/StringIndexMap.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/Token.hpp"

namespace Kernel {
class Unit;
}

namespace Shell {

// Token-level base of the parsers: the lexer, a ring of up to three
// look-ahead tokens and the numbering of variable names of one input.
//
// Invariant: the buffered tokens are the ring slots (first + i) mod 3 for
// i below count; a popped token keeps its record until its slot is reused,
// so a parser may read the text of the token it has just popped.
//
// The same class owns the process-wide map from unit numbers to the names
// the units had in the input, which the output of proofs and units reads.
class TokenParser {
public:
  explicit TokenParser(Lexer& lexer);
  TokenParser(const TokenParser&) = delete;
  TokenParser& operator=(const TokenParser&) = delete;
  ~TokenParser() = default;

  // Stores the input name of a unit; the first name recorded stays.
  static void recordAxiomName(const Kernel::Unit* unit, const std::string& name);
  // The recorded input name of the unit, if any; `name` is left alone when
  // there is none.
  static bool findAxiomName(const Kernel::Unit* unit, std::string& name);

protected:
  // Reads one token into the slot after the buffered ones; with three
  // buffered, reads it into slot 0 and throws "token buffer capacity
  // exceeded" there.
  void nextToken();
  // The current token; the first form reads one when none is buffered.
  Token& currentToken() {
    if (_tokenCount == 0) {
      nextToken();
    }
    return _tokens[_firstToken];
  }
  Token& bufferedToken() { return _tokens[_firstToken]; }
  void popToken() {
    _firstToken = _firstToken == 2 ? 0 : _firstToken + 1;
    _tokenCount--;
  }
  // The token n places after the current one (0: the current one).
  Token& lookAhead(int n);
  // Pops the current token when it has the type, else throws
  // "<type name> expected" at it.
  void consumeToken(TokenType type);
  // Checks the current token's type without popping.
  void expectToken(TokenType type);
  void expectToken(TokenType type, const std::string& message);
  // Read a token first (for use right after a pop), then check.
  void expectNextToken(TokenType type);
  void expectNextToken(TokenType type, const std::string& message);
  void expectKeyword(const char* keyword);
  [[noreturn]] void throwError(const std::string& message);
  [[noreturn]] static void throwError(const std::string& message, const Token& token);

  static int parseIntText(const Token& token);
  static uint64_t parseUnsigned64Text(const Token& token);
  static double parseRealText(const Token& token);

  int variableNumber(const Token& token) { return _varNames.numberOf(token.text); }

  Lexer& _lexer;

private:
  Token _tokens[3];
  int32_t _firstToken;
  int32_t _tokenCount;
  Lib::StringIndexMap _varNames;
};

} // namespace Shell

#endif
