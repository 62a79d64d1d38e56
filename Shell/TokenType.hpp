#ifndef SHELL_TOKEN_TYPE_HPP
#define SHELL_TOKEN_TYPE_HPP

namespace Shell {

// One numbering of token kinds shared by every lexer and parser of the
// input readers. Values 34 to 93 are the command words of a hardware-model
// language that has no lexer here; they exist only as printable names.
enum TokenType : int {
  TT_INTEGER = 0,
  TT_REAL = 1,
  TT_LPAR = 2,
  TT_RPAR = 3,
  TT_LBRA = 4,
  TT_RBRA = 5,
  TT_COMMA = 6,
  TT_COLON = 7,
  TT_DOT = 8,
  TT_AND = 9,
  TT_NOT = 10,
  TT_OR = 11,
  TT_IFF = 12,
  TT_IMP = 13,
  TT_REVERSE_IMP = 14,
  TT_XOR = 15,
  TT_FORALL = 16,
  TT_EXISTS = 17,
  TT_TRUE = 18,
  TT_FALSE = 19,
  TT_PP = 20,
  TT_MM = 21,
  TT_EQUAL = 22,
  TT_NEQ = 23,
  TT_NAME = 24,
  TT_DIRECTIVE = 25,
  TT_VAR = 26,
  TT_INPUT_FORMULA = 27,
  TT_INPUT_CLAUSE = 28,
  TT_CNF = 29,
  TT_INCLUDE = 30,
  TT_EOF = 31,
  TT_ROW_VAR = 32,
  TT_STRING = 33,
  TT_ATTRIBUTE = 94,
  TT_ARITH = 95,
  TT_USER_VALUE = 96
};

} // namespace Shell

#endif
