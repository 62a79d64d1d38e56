#ifndef LIB_INT_HPP
#define LIB_INT_HPP

#include <string>

namespace Lib {

// Integer arithmetic with overflow detection, strict number parsing and the
// decimal text of numbers. Parsers report failure by their result and never
// throw.
class Int {
public:
  static std::string decimalText(int value);
  static std::string decimalText(unsigned value);
  static std::string decimalText(long value);
  static std::string decimalText(unsigned long value);
};

} // namespace Lib

#endif
