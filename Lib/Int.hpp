#ifndef LIB_INT_HPP
#define LIB_INT_HPP

#include <cstdint>
#include <string>

namespace Lib {

// Integer arithmetic with overflow detection, strict number parsing and the
// decimal text of numbers. Parsers report failure by their result and never
// throw; unless stated otherwise they write out only on success.
class Int {
public:
  // Greatest common divisor of |a| and |b|; 1 when either is 0.
  static int gcd(int a, int b);

  // Each gives false, leaving out alone, when the exact result does not fit
  // in an int.
  static bool checkedNegate(int a, int& out);
  static bool checkedAdd(int a, int b, int& out);
  static bool checkedSubtract(int a, int b, int& out);
  static bool checkedMultiply(int a, int b, int& out);

  // value truncated toward zero and held within the int range: values at
  // or beyond either end (infinities included) give that end, NaN gives 0.
  static int truncateToIntRange(double value);

  // An optional '-' followed by one or more digits and nothing else.
  static bool isDecimalInteger(const char* s);

  // One or more digits, nothing else. No overflow check: the value wraps.
  // out is zeroed once the text is known to be non-empty and then holds the
  // value of each digit prefix read, also when a later character fails.
  static bool parseUnsignedLong(const char* s, uint64_t& out);
  static bool parseUnsignedLong(const std::string& s, uint64_t& out);

  // strtol (base 10) of the whole text; out receives the converted value
  // even when the text is rejected (but not for an empty text).
  static bool parseLong(const char* s, long& out);

  // As parseLong, and the value must fit in an int.
  static bool parseInt(const char* s, int& out);
  static bool parseInt(const std::string& s, int& out);

  // As parseInt, and the value must not be negative: 0 ... 2147483647.
  static bool parseUnsigned(const char* s, unsigned& out);
  static bool parseUnsigned(const std::string& s, unsigned& out);

  // strtod of the whole text; a range error that gives 0 (underflow) fails,
  // an overflow to infinity succeeds. out receives the converted value even
  // when the text is rejected. The empty text gives 0.
  static bool parseDouble(const char* s, double& out);

  // As parseDouble, the value narrowed to float and stored only on success.
  static bool parseFloat(const char* s, float& out);

  static std::string decimalText(int value);
  static std::string decimalText(unsigned value);
  static std::string decimalText(long value);
  static std::string decimalText(unsigned long value);
  // "%g"
  static std::string doubleText(double value);
  // "0x" and the address in lower-case hexadecimal.
  static std::string pointerText(const void* pointer);

private:
  static bool convertDouble(const char* s, double& value);
};

} // namespace Lib

#endif
