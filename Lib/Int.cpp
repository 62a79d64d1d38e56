/*
 * Tests int arithmetic for overflow before it happens and converts between numbers and text
 * through the C library. Parsing is layered: the int and unsigned parsers go through parseLong and
 * narrow its result step by step, while the double and float parsers share convertDouble. A layer
 * that narrows works on a local, so a refused text leaves its caller's variable alone.
 */
#include "Lib/Int.hpp"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace Lib {

int Int::gcd(int a, int b) {
  if (a == 0 || b == 0) {
    return 1;
  }
  // Unsigned, so that |INT_MIN| is representable.
  unsigned x = a < 0 ? 0u - static_cast<unsigned>(a) : static_cast<unsigned>(a);
  unsigned y = b < 0 ? 0u - static_cast<unsigned>(b) : static_cast<unsigned>(b);
  // Euclid's algorithm with x and y taking turns as divisor instead of being swapped; the zero
  // test after each step keeps the next divisor nonzero. For 12 and 18, x stays 12, y becomes 6, x
  // becomes 0 and 6 is returned.
  for (;;) {
    x %= y;
    if (x == 0) {
      return static_cast<int>(y);
    }
    y %= x;
    if (y == 0) {
      return static_cast<int>(x);
    }
  }
}

bool Int::checkedNegate(int a, int& out) {
  if (a == INT_MIN) {
    return false;
  }
  out = -a;
  return true;
}

bool Int::checkedAdd(int a, int b, int& out) {
  // The limit is shifted by b, which cannot overflow in the direction chosen by its sign: for b =
  // 1, a may be at most INT_MAX - 1. Testing the sum afterwards would be too late, as signed
  // overflow is undefined.
  if (b < 0 ? a < INT_MIN - b : a > INT_MAX - b) {
    return false;
  }
  out = a + b;
  return true;
}

bool Int::checkedSubtract(int a, int b, int& out) {
  if (b < 0 ? a > INT_MAX + b : a < INT_MIN + b) {
    return false;
  }
  out = a - b;
  return true;
}

bool Int::checkedMultiply(int a, int b, int& out) {
  int64_t product = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  if (product < INT_MIN || product > INT_MAX) {
    return false;
  }
  out = static_cast<int>(product);
  return true;
}

int Int::truncateToIntRange(double value) {
  // Only NaN differs from itself; it would fail both range tests below and reach the cast, which
  // is undefined for it.
  if (value != value) {
    return 0;
  }
  if (value >= 2147483647.0) {
    return INT_MAX;
  }
  if (value <= -2147483648.0) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

bool Int::isDecimalInteger(const char* s) {
  if (*s == '-') {
    ++s;
  }
  if (!*s) {
    return false;
  }
  for (; *s; ++s) {
    if (!isDigit(*s)) {
      return false;
    }
  }
  return true;
}

bool Int::parseUnsignedLong(const char* s, uint64_t& out) {
  if (!*s) {
    return false;
  }
  while (*s == '0') {
    ++s;
  }
  out = 0;
  for (; *s; ++s) {
    if (!isDigit(*s)) {
      return false;
    }
    out = out * 10 + static_cast<uint64_t>(*s - '0');
  }
  return true;
}

bool Int::parseUnsignedLong(const std::string& s, uint64_t& out) {
  return parseUnsignedLong(s.c_str(), out);
}

bool Int::parseLong(const char* s, long& out) {
  if (!*s) {
    return false;
  }
  char* end;
  // strtol sets errno on failure but does not clear it on success, so a stale ERANGE would make a
  // genuine LONG_MAX look out of range.
  errno = 0;
  long value = std::strtol(s, &end, 10);
  out = value;
  // Also catches text without digits, such as "-", where end stays at the start. Leading white
  // space and a '+' pass, since strtol takes them.
  if (*end) {
    return false;
  }
  if (value != 0) {
    return !((value == LONG_MAX || value == LONG_MIN) && errno == ERANGE);
  }
  return errno == 0;
}

bool Int::parseInt(const char* s, int& out) {
  long value;
  if (!parseLong(s, value)) {
    return false;
  }
  // Round-tripping through int checks the range whatever the width of long.
  int narrowed = static_cast<int>(value);
  if (static_cast<long>(narrowed) != value) {
    return false;
  }
  out = narrowed;
  return true;
}

bool Int::parseInt(const std::string& s, int& out) { return parseInt(s.c_str(), out); }

bool Int::parseUnsigned(const char* s, unsigned& out) {
  int value;
  if (!parseInt(s, value) || value < 0) {
    return false;
  }
  out = static_cast<unsigned>(value);
  return true;
}

bool Int::parseUnsigned(const std::string& s, unsigned& out) {
  return parseUnsigned(s.c_str(), out);
}

// strtod of the whole text into value; the result says whether the text is
// accepted.
bool Int::convertDouble(const char* s, double& value) {
  char* end;
  // Cleared so that a zero result can be judged: "0" leaves errno at 0, while "1e-400" underflows
  // to 0 with ERANGE.
  errno = 0;
  value = std::strtod(s, &end);
  if (*end) {
    return false;
  }
  // NaN compares unequal to 0 and so succeeds here too.
  return value != 0 || errno == 0;
}

bool Int::parseDouble(const char* s, double& out) { return convertDouble(s, out); }

bool Int::parseFloat(const char* s, float& out) {
  double value;
  if (!convertDouble(s, value)) {
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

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

std::string Int::doubleText(double value) {
  char buffer[32];
  // Keeps six significant digits, so 1234567.0 becomes "1.23457e+06" and does not read back as the
  // same value.
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

std::string Int::pointerText(const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "0x%zx", reinterpret_cast<size_t>(pointer));
  return buffer;
}

} // namespace Lib
