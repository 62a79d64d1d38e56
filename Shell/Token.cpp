/*
 * Turns a token kind into the printable name used in messages such as "')' expected". The kind's
 * numeric value is the index into one table, so the order of the table has to follow the numbering
 * of TokenType.
 */
#include "Shell/Token.hpp"

namespace Shell {

namespace {

// An entry's position is its meaning: TT_IFF is 12, so "<=>" must stay the thirteenth entry.
const char* const BASE_NAMES[] = {
    "<integer>", "<real>", "(", ")", "[", "]", ",", ":", ".", "&", "~", "|", "<=>", "=>", "", "<~>", "!", "?",
    "TRUE", "FALSE", "++", "--", "=", "!=", "<name>", "", "<variable>", "input_formula", "input_clause", "cnf",
    "include", "<end-of-file>", "<row variable>", "<string>",
    // 34 to 93: words of the hardware-model language
    "QUOTED_STRING", ">", ">=", "<", "<=", "/>", "<text>", "</", "plus", "minus", "distinct", "LBLPOS", "LBLNEG",
    "LEMMA", "PROOF", "PUSH", "POP", "PATTERN", "DEFPRED", "DEFPREDMAP", "PROMPTON", "PROMPTOFF", "ORDER",
    "EXPLIES", "ADD_CONSTANT", "ADD_VARIABLE", "ADD_DEF_VARIABLE", "ADD_EQUAL", "ADD_BIT_NOT", "ADD_BIT_AND",
    "ADD_BIT_OR", "ADD_BIT_XOR", "ADD_LOGICAL_NOT", "ADD_LOGICAL_AND", "ADD_LOGICAL_OR", "ADD_LOGICAL_IMPLIES",
    "ADD_LESS_THAN", "ADD_LESS_EQUAL", "ADD_GREATER_THAN", "ADD_GREATER_EQUAL", "ADD_SUB", "ADD_SUM", "ADD_MUL",
    "ADD_DIV", "ADD_MOD", "ADD_LSHIFT", "ADD_RSHIFT", "ADD_LSHIFT1", "ADD_RSHIFT1", "ADD_ASSIGNMENT",
    "ADD_CONCAT_OP", "ADD_CONDITION", "ADD_ZERO_EXTENSION", "ADD_SIGN_EXTENSION", "ADD_DEF_UF", "ADD_UF_ARG",
    "ADD_UF_TERM_ARG", "ADD_LATCH", "ADD_UF_TERM", "ADD_ASSUMPTION",
    // 94 to 96: SMT-LIB
    "<attribute>", "<arith>", "<user value>"};

constexpr int NAME_COUNT = static_cast<int>(sizeof(BASE_NAMES) / sizeof(BASE_NAMES[0]));
// This catches a missing or extra name at compile time, but not two names that have changed
// places.
static_assert(NAME_COUNT == TT_USER_VALUE + 1, "one name per token kind");

} // namespace

std::string Token::typeName(TokenType type) {
  int index = static_cast<int>(type);
  // An enum variable can hold a number outside the table, so the range is checked before indexing.
  if (index < 0 || index >= NAME_COUNT) {
    return std::string();
  }
  return BASE_NAMES[index];
}

} // namespace Shell
