/*
 * Checks integer arithmetic, text parsing and text formatting mostly through tables of inputs and
 * expected outcomes. The checked operations and parsers return a bool and write through an out
 * parameter, and they differ in what they leave there on failure. The tests therefore preload the
 * out parameter with a marker value and look at it after a rejected input too. Callers that reuse
 * the variable after a failure depend on these differences.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Lib/Int.hpp"

using namespace Lib;

// The result is positive whatever the signs, and it is 1 when either operand is 0, so gcd(0, 5) is
// 1 and not 5. INT_MIN is included because its absolute value does not fit in an int: 2147483648
// and 6 share only the factor 2.
TEST(IntTest, Gcd) {
  struct Case {
    int a, b, expected;
  };
  const Case cases[] = {
      {0, 5, 1},           {5, 0, 1},     {0, 0, 1},    {-12, 18, 6},  {12, -18, 6},
      {-12, -18, 6},       {18, 12, 6},   {7, 13, 1},   {9, 9, 9},     {1, INT_MAX, 1},
      {INT_MIN, 6, 2},     {INT_MIN, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Int::gcd(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
}

// A checked operation: which one, operands, and the expected outcome.
struct CheckedCase {
  const char* op;
  // Negation reads only a; its rows leave b at 0.
  int a, b;
  bool ok;
  // Not compared when ok is false, because the output must then keep its old value.
  int result;
};

TEST(IntTest, CheckedArithmetic) {
  // The rows sit on both sides of each limit. For example, 46340 squared is 2147395600 and fits,
  // while 46341 squared is 2147488281 and exceeds INT_MAX. The range is lopsided: -65536 * 32768
  // is exactly INT_MIN, but the positive product is one too large.
  const CheckedCase cases[] = {
      {"add", INT_MAX, 1, false, 0},
      {"add", INT_MIN, -1, false, 0},
      {"add", INT_MAX, 0, true, INT_MAX},
      {"add", INT_MIN, INT_MAX, true, -1},
      {"add", INT_MAX - 5, 5, true, INT_MAX},
      {"add", INT_MIN + 5, -5, true, INT_MIN},
      {"add", -3, 7, true, 4},
      {"sub", INT_MIN, 1, false, 0},
      {"sub", INT_MAX, -1, false, 0},
      {"sub", 0, INT_MIN, false, 0},
      {"sub", -1, INT_MIN, true, INT_MAX},
      {"sub", INT_MIN, 0, true, INT_MIN},
      {"sub", 3, 7, true, -4},
      {"mul", 65536, 32768, false, 0},
      {"mul", -65536, 32768, true, INT_MIN},
      {"mul", INT_MIN, -1, false, 0},
      {"mul", INT_MIN, 1, true, INT_MIN},
      {"mul", 65536, 65536, false, 0},
      {"mul", 46341, 46341, false, 0},
      {"mul", 46340, 46340, true, 2147395600},
      {"mul", 0, INT_MIN, true, 0},
      {"mul", -7, -6, true, 42},
      {"neg", INT_MIN, 0, false, 0},
      {"neg", INT_MAX, 0, true, -INT_MAX},
      {"neg", 0, 0, true, 0},
      {"neg", -5, 0, true, 5},
  };
  for (const CheckedCase& c : cases) {
    const int untouched = 12345;
    int out = untouched;
    std::string op = c.op;
    // Any name other than the first three selects negation, so a mistyped op in the table would
    // silently test checkedNegate.
    bool ok = op == "add"   ? Int::checkedAdd(c.a, c.b, out)
              : op == "sub" ? Int::checkedSubtract(c.a, c.b, out)
              : op == "mul" ? Int::checkedMultiply(c.a, c.b, out)
                            : Int::checkedNegate(c.a, out);
    EXPECT_EQ(ok, c.ok) << op << " " << c.a << " " << c.b;
    EXPECT_EQ(out, c.ok ? c.result : untouched) << op << " " << c.a << " " << c.b;
  }
}

// Fractions are cut towards zero, values outside the range stop at the nearer limit, and NaN
// becomes 0. A plain cast of such out-of-range values or of NaN would be undefined behaviour.
TEST(IntTest, TruncateToIntRange) {
  const struct Case {
    double value;
    int expected;
  } cases[] = {
      {0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483646.5, 2147483646},
      {2147483647.0, INT_MAX},
      {2147483648.0, INT_MAX},
      {1e11, INT_MAX},
      {HUGE_VAL, INT_MAX},
      {-2147483648.0, INT_MIN},
      {-2147483648.5, INT_MIN},
      {-2147483649.0, INT_MIN},
      {-HUGE_VAL, INT_MIN},
      {1e-45, 0},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Int::truncateToIntRange(c.value), c.expected) << c.value;
  }
}

// Only the form counts: an optional minus and then at least one digit. Twenty nines pass although
// no int can hold them, so a true result does not promise that parseInt will succeed.
TEST(IntTest, IsDecimalInteger) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"0", true},   {"-0", true},  {"123", true}, {"-99999999999999999999", true},
      {"", false},   {"-", false},  {"+1", false}, {" 1", false},
      {"1 ", false}, {"1-", false}, {"--1", false}, {"1.0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Int::isDecimalInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

// Parsing case for the int-valued parsers: text, whether parseInt and
// parseUnsigned accept it, and the value.
struct IntParseCase {
  const char* text;
  bool intOk;
  bool unsignedOk;
  // Wide enough for both the int and the unsigned results; rows that both parsers reject put an
  // unused 0 here.
  long long value;
};

TEST(IntTest, ParseIntAndUnsigned) {
  const IntParseCase cases[] = {
      {"0", true, true, 0},
      {"-0", true, true, 0},
      {"42", true, true, 42},
      {"007", true, true, 7},
      {"+5", true, true, 5},
      {"  17", true, true, 17},
      {"-1", true, false, -1},
      {"2147483647", true, true, 2147483647LL},
      {"2147483648", false, false, 0},
      {"-2147483648", true, false, -2147483648LL},
      {"-2147483649", false, false, 0},
      {"4294967296", false, false, 0},
      {"99999999999999999999", false, false, 0},
      {"-99999999999999999999", false, false, 0},
      {"", false, false, 0},
      {"12a", false, false, 0},
      {"12 ", false, false, 0},
      {"-", false, false, 0},
      {" ", false, false, 0},
      {"0x10", false, false, 0},
  };
  for (const IntParseCase& c : cases) {
    int i = -777;
    EXPECT_EQ(Int::parseInt(c.text, i), c.intOk) << '"' << c.text << '"';
    // A rejected text must leave the variable alone, so the marker has to survive.
    EXPECT_EQ(i, c.intOk ? c.value : -777) << '"' << c.text << '"';

    unsigned u = 777;
    // The unsigned parser accepts "-0" but not "-1", and it also rejects 2147483648, which an
    // unsigned could hold: its upper limit is INT_MAX.
    EXPECT_EQ(Int::parseUnsigned(c.text, u), c.unsignedOk) << '"' << c.text << '"';
    EXPECT_EQ(u, c.unsignedOk ? static_cast<unsigned>(c.value) : 777u) << '"' << c.text << '"';

    int fromString = -777;
    EXPECT_EQ(Int::parseInt(std::string(c.text), fromString), c.intOk);
    unsigned unsignedFromString = 777;
    EXPECT_EQ(Int::parseUnsigned(std::string(c.text), unsignedFromString), c.unsignedOk);
  }
}

TEST(IntTest, ParseLongTakesTheWholeTextAndRejectsRangeErrors) {
  long out = 0;
  EXPECT_TRUE(Int::parseLong("-123", out));
  EXPECT_EQ(out, -123);

  // The converted value is stored even when the text is rejected.
  out = 0;
  EXPECT_FALSE(Int::parseLong("12a", out));
  EXPECT_EQ(out, 12);

  out = 5;
  EXPECT_FALSE(Int::parseLong("", out));
  // With no digits at all nothing is stored, unlike "12a", where the prefix 12 replaces the old
  // value.
  EXPECT_EQ(out, 5);

  // The extremes themselves are fine; one step past them is a range error.
  char text[32];
  // The limits are printed at run time because the width of long differs between platforms.
  std::snprintf(text, sizeof(text), "%ld", LONG_MAX);
  EXPECT_TRUE(Int::parseLong(text, out));
  EXPECT_EQ(out, LONG_MAX);
  std::snprintf(text, sizeof(text), "%ld", LONG_MIN);
  EXPECT_TRUE(Int::parseLong(text, out));
  EXPECT_EQ(out, LONG_MIN);
  EXPECT_FALSE(Int::parseLong("99999999999999999999", out));
  EXPECT_FALSE(Int::parseLong("-99999999999999999999", out));
}

TEST(IntTest, ParseUnsignedLong) {
  struct Case {
    const char* text;
    bool ok;
    uint64_t value;  // also checked on failure: the prefix read so far
  };
  // Only digits are accepted, with no sign or leading blank. Reading stops at the first other
  // character, so "12a4" leaves 12 and "-1" leaves 0.
  const Case cases[] = {
      {"000", true, 0},
      {"0012", true, 12},
      {"18446744073709551615", true, UINT64_MAX},
      // No overflow check: 2^64 wraps to 0.
      {"18446744073709551616", true, 0},
      {"12a4", false, 12},
      {"-1", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
  };
  for (const Case& c : cases) {
    uint64_t out = 99;
    EXPECT_EQ(Int::parseUnsignedLong(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    uint64_t fromString = 99;
    EXPECT_EQ(Int::parseUnsignedLong(std::string(c.text), fromString), c.ok);
  }
  uint64_t out = 99;
  // The empty text is rejected too; what it leaves in the output is not fixed by this test.
  EXPECT_FALSE(Int::parseUnsignedLong("", out));
}

TEST(IntTest, ParseDouble) {
  struct Case {
    const char* text;
    bool ok;
    double value;  // checked only on success
  };
  // Empty text counts as 0.0, and overflow is accepted as an infinity, but underflow such as
  // 1e-400 is rejected. Leading blanks are allowed and trailing ones are not.
  const Case cases[] = {
      {"", true, 0.0},
      {"0", true, 0.0},
      {"3.5", true, 3.5},
      {"-2e3", true, -2000.0},
      {"  1.25", true, 1.25},
      {"1e400", true, HUGE_VAL},
      {"-1e400", true, -HUGE_VAL},
      {"inf", true, HUGE_VAL},
      {"1e-400", false, 0},
      {"3.5x", false, 0},
      {"3.5 ", false, 0},
      {"abc", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the accepted empty text really stores 0.0.
    double out = -1;
    EXPECT_EQ(Int::parseDouble(c.text, out), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
  }
  double out = 0;
  EXPECT_TRUE(Int::parseDouble("nan", out));
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(out));
  // The value is stored also when the text is rejected.
  EXPECT_FALSE(Int::parseDouble("2.5e", out));
  // An exponent needs digits, so conversion stops before the 'e' with 2.5 already read.
  EXPECT_EQ(out, 2.5);
}

TEST(IntTest, ParseFloatStoresOnlyOnSuccess) {
  float out = -1;
  EXPECT_TRUE(Int::parseFloat("0.5", out));
  EXPECT_EQ(out, 0.5f);
  EXPECT_TRUE(Int::parseFloat("1e400", out));
  EXPECT_TRUE(std::isinf(out));

  out = -1;
  EXPECT_FALSE(Int::parseFloat("2.5e", out));
  // Here parseFloat differs from parseDouble, which would have left 2.5 behind.
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(Int::parseFloat("1e-400", out));
  EXPECT_EQ(out, -1);
}

TEST(IntTest, Texts) {
  EXPECT_EQ(Int::decimalText(0), "0");
  EXPECT_EQ(Int::decimalText(INT_MIN), "-2147483648");
  EXPECT_EQ(Int::decimalText(4294967295u), "4294967295");
  EXPECT_EQ(Int::decimalText(-7L), "-7");
  EXPECT_EQ(Int::decimalText(LONG_MIN), std::to_string(LONG_MIN));
  EXPECT_EQ(Int::decimalText(ULONG_MAX), std::to_string(ULONG_MAX));

  EXPECT_EQ(Int::doubleText(1.5), "1.5");
  EXPECT_EQ(Int::doubleText(60.0), "60");
  // Doubles are written with up to six significant digits and no trailing zeros, so 60.0 gives
  // "60" and large magnitudes switch to an exponent. The text may not read back as the same
  // number, as -1/3 shows.
  EXPECT_EQ(Int::doubleText(1e20), "1e+20");
  EXPECT_EQ(Int::doubleText(0.0001), "0.0001");
  EXPECT_EQ(Int::doubleText(-1.0 / 3), "-0.333333");

  EXPECT_EQ(Int::pointerText(nullptr), "0x0");
  EXPECT_EQ(Int::pointerText(reinterpret_cast<const void*>(0xbeef0)), "0xbeef0");
}
