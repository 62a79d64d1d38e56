#ifndef KERNEL_INTERPRETATION_HPP
#define KERNEL_INTERPRETATION_HPP

#include <cstdint>

namespace Kernel {

// The built-in meanings a signature symbol can carry: equality, the
// comparisons (0-8, predicates) and the arithmetic functions (9-15).
// Kernel::Theory classifies them and gives their built-in names.
enum class Interpretation : uint32_t {
  EQUAL = 0,
  GREATER = 1,
  GREATER_EQUAL = 2,
  LESS = 3,
  LESS_EQUAL = 4,
  INT_GREATER = 5,
  INT_GREATER_EQUAL = 6,
  INT_LESS = 7,
  INT_LESS_EQUAL = 8,
  SUCCESSOR = 9,
  INT_UNARY_MINUS = 10,
  INT_PLUS = 11,
  INT_MINUS = 12,
  INT_PRODUCT = 13,
  DIVISION = 14,
  INT_DIVISION = 15
};

// Number of interpretations; they are numbered 0 ... INTERPRETATION_COUNT - 1.
constexpr unsigned INTERPRETATION_COUNT = 16;

} // namespace Kernel

#endif
