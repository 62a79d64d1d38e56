#ifndef SHELL_TOKEN_HPP
#define SHELL_TOKEN_HPP

#include <cstdint>
#include <string>

#include "Shell/TokenType.hpp"

namespace Shell {

// One token as a lexer delivers it: its kind, its characters as that lexer
// defines them, and the line on which it starts (the first line is 1).
// Copied by value.
struct Token {
  TokenType type = TT_EOF;
  std::string text;
  int32_t line = 0;

  // The printable name of a token kind used in "<name> expected"; empty for
  // kinds without one.
  static std::string typeName(TokenType type);
};

} // namespace Shell

#endif
