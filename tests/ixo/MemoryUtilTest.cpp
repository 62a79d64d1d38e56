/*
 * Checks the low-level helpers: the size-class allocator, growable strings, error output, the
 * registry of tracked blocks, and small numeric and string functions. Two separate counts matter:
 * IxoMemOutstanding covers size-class blocks and is compared around each fixture-based test, while
 * RegMemCount covers tracked blocks and is checked only where a test asks for it. Calls that end
 * the program run in death tests.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "ixo/rest/containers.h"
#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"
#include "ixo/smallutil.h"
#include "ixo/trackedmem.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;

class IxoMemoryTest : public BalancedMemoryTest {};

TEST_F(IxoMemoryTest, SizeClassesCountAndReuseBlocks) {
  long before = IxoMemOutstanding();
  void* a = SizeMalloc(24);
  void* tiny = SizeMalloc(3); // rounded up to the 8-byte class
  void* large = SizeMalloc(IXO_MEM_LIMIT);
  EXPECT_EQ(IxoMemOutstanding(), before + 3);
  EXPECT_GE(IxoMemTaken[IxoMemClass(3)], 1u);
  EXPECT_EQ(IxoMemClass(3), IxoMemClass(8));
  // The size is passed again on release and has to match the request, because it determines the
  // size class the block returns to.
  SizeFree(a, 24);
  void* b = SizeMalloc(24);
#ifndef IXO_SYSTEM_ALLOC
  EXPECT_EQ(a, b); // the freed block heads its list
#endif
  SizeFree(b, 24);
  SizeFree(tiny, 3);
  SizeFree(large, IXO_MEM_LIMIT);
  EXPECT_EQ(IxoMemOutstanding(), before);
}

TEST_F(IxoMemoryTest, StrdupCopiesAndDStrGrows) {
  char* copy = SecureStrdup("abc");
  EXPECT_STREQ(copy, "abc");
  free(copy);
  DStr_p str = DStrAlloc();
  for (int i = 0; i < 100; i++) {
    DStrAppendChar(str, static_cast<char>('a' + i % 26));
  }
  DStrAppendStr(str, "!end");
  EXPECT_EQ(DStrLen(str), 104);
  // Index 98 holds 'a' + 98 % 26, which is 'u', and 99 holds 'v'; with "!end" the length is 104.
  EXPECT_EQ(std::string(DStrView(str)).substr(98), "uv!end");
  char* view_copy = DStrCopy(str);
  EXPECT_NE(view_copy, DStrView(str));
  EXPECT_STREQ(view_copy, DStrView(str));
  free(view_copy);
  DStrReset(str);
  EXPECT_STREQ(DStrView(str), "");
  DStrFree(str);
}

TEST(IxoErrorDeathTest, ErrorPrintsTheMessageAndExitsWithTheCode) {
  EXPECT_EXIT(Error("Something failed", 9), ::testing::ExitedWithCode(9), "Something failed");
}

// The program name comes from outside, and a copy is kept: its control
// bytes are shown escaped in every error and warning line.
TEST(IxoErrorTest, ProgramNameIsShownEscaped) {
  std::string name = "ix\x1b[2Jo\x07";
  InitError(name.c_str());
  name = "changed";
  testing::internal::CaptureStderr();
  Warning("w");
  // SysWarning takes its error text from TmpErrno, so the test sets it by hand instead of
  // provoking a failing call.
  TmpErrno = EINVAL;
  SysWarning("s");
  std::string shown = testing::internal::GetCapturedStderr();
  // The name is global state, so a plain one is set before the comparison and later messages do
  // not carry the escaped one.
  InitError("ixo");
  EXPECT_EQ(shown, "ix\\x1b[2Jo\\x07: Warning: w\nix\\x1b[2Jo\\x07: Warning: s (" + std::string(strerror(EINVAL)) + ")\n");
}

class IxoTrackedMemTest : public BalancedMemoryTest {};

TEST_F(IxoTrackedMemTest, ProvideGrowsByDoublingAndZeroFills) {
  size_t size = 0;
  char* block = static_cast<char*>(RegMemProvide(nullptr, &size, 5));
  EXPECT_EQ(size, 8u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(block[i], 0) << i;
  memset(block, 'x', 8);
  // The size is both input and result: 8 doubles to 16 and then 32, the first value that holds 20.
  // Old bytes survive a move and only the added ones are cleared.
  block = static_cast<char*>(RegMemProvide(block, &size, 20));
  EXPECT_EQ(size, 32u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(block[i], 'x') << i;
  for (int i = 8; i < 32; i++) EXPECT_EQ(block[i], 0) << i;
  EXPECT_EQ(RegMemProvide(block, &size, 32), block); // big enough already
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(RegMemCount(), 1);
  RegMemFree(block);
  EXPECT_EQ(RegMemCount(), 0);
}

// Sizes that doubling cannot reach without wrapping end the program as a
// failed allocation does, instead of doubling for ever; the alarm ends a
// child that loops.
TEST(IxoTrackedMemDeathTest, ProvideBeyondTheLargestDoubleIsOutOfMemory) {
  // The largest power of two in a size_t is SIZE_MAX / 2 + 1, so the first row asks for one byte
  // more than doubling can give. Starting at 3 covers sizes that are not powers of two.
  struct Case {
    size_t size;
    size_t needed;
  } cases[] = {{0, SIZE_MAX / 2 + 2}, {3, SIZE_MAX}, {8, SIZE_MAX}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          alarm(5);
          size_t size = c.size;
          void* block = size ? RegMemAlloc(size) : nullptr;
          RegMemProvide(block, &size, c.needed);
        },
        ::testing::ExitedWithCode(IXO_OUT_OF_MEMORY), "Out of memory")
        << c.size << " to " << c.needed;
  }
}

TEST_F(IxoTrackedMemTest, ReallocReregistersAndCleanUpFreesAll) {
  long before = RegMemCount();
  void* a = RegMemAlloc(10);
  void* b = RegMemAlloc(100);
  // A reallocated block still counts once, even if its address changes. The next block's pointer
  // is dropped on purpose, as RegMemCleanUp finds blocks through the registry; b is dangling after
  // that call.
  b = RegMemRealloc(b, 100000);
  RegMemAlloc(1);
  EXPECT_EQ(RegMemCount(), before + 3);
  RegMemFree(a);
  EXPECT_EQ(RegMemCount(), before + 2);
  RegMemCleanUp();
  EXPECT_EQ(RegMemCount(), 0);
}

TEST(IxoSmallUtilTest, Log2CeilTable) {
  struct {
    // The result is the smallest k with 2^k >= n: 5 lies above 4 and needs 8, so it gives 3. Zero
    // and negative numbers have no logarithm and give -1.
    long n;
    long expected;
  } cases[] = {{-5, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {1023, 10}, {1024, 10}, {1025, 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(Log2Ceil(c.n), c.expected) << c.n;
  }
  EXPECT_DOUBLE_EQ(Log2(8.0), 3.0);
  EXPECT_NEAR(Log2(10.0), 3.321928094887362, 1e-12);
}

TEST(IxoSmallUtilTest, IndentCapsAt72AndStringIndexFinds) {
  struct {
    long n;
    size_t blanks;
  } cases[] = {{0, 0}, {5, 5}, {72, 72}, {100, 72}};
  for (const auto& c : cases) {
    std::string text = IndentStr(c.n);
    EXPECT_EQ(text, std::string(c.blanks, ' ')) << c.n;
  }
  // The null entry ends the list, which is how the search for "gamma" knows to stop. For a
  // duplicate the first position counts.
  const char* names[] = {"alpha", "beta", "alpha", nullptr};
  EXPECT_EQ(StringIndex("alpha", names), 0);
  EXPECT_EQ(StringIndex("beta", names), 1);
  EXPECT_EQ(StringIndex("gamma", names), -1);
  double low = 1.5, high = 2.5, same = 1.5;
  EXPECT_EQ(WeightedObjectCompareFun(&low, &high), -1);
  EXPECT_EQ(WeightedObjectCompareFun(&high, &low), 1);
  EXPECT_EQ(WeightedObjectCompareFun(&low, &same), 0);
}
