/*
 * Gives the parsers their token handling: reading ahead, checking and popping tokens, and turning
 * token text into numbers. Tokens come from the lexer on demand and wait in a three-slot ring; a
 * failed check throws a ParserException that carries the token concerned. Apart from that, a
 * process-wide map keeps input names by unit number.
 */
#include "Shell/TokenParser.hpp"

#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Int.hpp"
#include "Shell/ParserException.hpp"

namespace Shell {

namespace {

// The map is built on the first call, so it exists whichever code asks for it first.
Lib::DHMap<unsigned, std::string>& axiomNames() {
  static Lib::DHMap<unsigned, std::string> names;
  return names;
}

} // namespace

TokenParser::TokenParser(Lexer& lexer) : _lexer(lexer), _firstToken(0), _tokenCount(0) {}

void TokenParser::nextToken() {
  if (_tokenCount == 3) {
    _lexer.readToken(_tokens[0]);
    throw ParserException("token buffer capacity exceeded", _tokens[0]);
  }
  // The slot after the last buffered token, wrapping round: with first 2 and count 2 it is (2 + 2)
  // % 3 = 1.
  _lexer.readToken(_tokens[(_firstToken + _tokenCount) % 3]);
  _tokenCount++;
}

// n can be at most 2, since a fourth buffered token makes nextToken throw. The reference is to a
// ring slot, whose content changes once the slot is reused.
Token& TokenParser::lookAhead(int n) {
  while (n >= _tokenCount) {
    nextToken();
  }
  return _tokens[(_firstToken + n) % 3];
}

void TokenParser::consumeToken(TokenType type) {
  Token& token = currentToken();
  if (token.type != type) {
    throw ParserException(Token::typeName(type) + " expected", token);
  }
  popToken();
}

void TokenParser::expectToken(TokenType type) { expectToken(type, Token::typeName(type) + " expected"); }

void TokenParser::expectToken(TokenType type, const std::string& message) {
  Token& token = currentToken();
  if (token.type != type) {
    throw ParserException(message, token);
  }
}

void TokenParser::expectNextToken(TokenType type) { expectNextToken(type, Token::typeName(type) + " expected"); }

void TokenParser::expectNextToken(TokenType type, const std::string& message) {
  // The new token goes behind those already buffered, so it is the one checked only if the buffer
  // was empty.
  nextToken();
  expectToken(type, message);
}

void TokenParser::expectKeyword(const char* keyword) {
  if (_tokens[_firstToken].text != keyword) {
    throwError(std::string("keyword '") + keyword + "' expected");
  }
}

void TokenParser::throwError(const std::string& message) { throw ParserException(message, currentToken()); }

void TokenParser::throwError(const std::string& message, const Token& token) {
  throw ParserException(message, token);
}

int TokenParser::parseIntText(const Token& token) {
  int value;
  if (!Lib::Int::parseInt(token.text, value)) {
    throwError("incorrect integer", token);
  }
  return value;
}

uint64_t TokenParser::parseUnsigned64Text(const Token& token) {
  // Without this check an empty text would skip the loop and come out as 0.
  if (token.text.empty()) {
    throwError("incorrect 64-bit unsigned", token);
  }
  uint64_t value = 0;
  for (char c : token.text) {
    if (c < '0' || c > '9') {
      throwError("incorrect 64-bit unsigned", token);
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

double TokenParser::parseRealText(const Token& token) {
  double value;
  if (!Lib::Int::parseDouble(token.text.c_str(), value)) {
    throwError("incorrect floating point number", token);
  }
  return value;
}

void TokenParser::recordAxiomName(const Kernel::Unit* unit, const std::string& name) {
  axiomNames().insert(unit->number(), name);
}

bool TokenParser::findAxiomName(const Kernel::Unit* unit, std::string& name) {
  return axiomNames().find(unit->number(), name);
}

} // namespace Shell
