#include "Lib/Int.hpp"

#include <cstdio>

namespace Lib {

std::string Int::decimalText(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%d", value);
  return buffer;
}

std::string Int::decimalText(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%u", value);
  return buffer;
}

std::string Int::decimalText(long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof(buffer), "%ld", value);
  return buffer;
}

std::string Int::decimalText(unsigned long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof(buffer), "%lu", value);
  return buffer;
}

} // namespace Lib
