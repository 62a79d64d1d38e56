#include <gtest/gtest.h>

#include <limits.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ixo/rest/errors.h"
#include "ixo/rest/scanner.h"
#include "ixo/rest/trees.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::captureOutput;

TEST(IxoScannerTest, NumbersParseWithSignsFractionsAndExponents) {
  struct Case {
    const char* text;
    double value;
    TokenType after;
  } cases[] = {
      {"0.5", 0.5, NoToken},     {"-2.25,", -2.25, Comma}, {"+3", 3.0, NoToken},
      {"1e3)", 1000.0, CloseBracket}, {"2.5e-1", 0.25, NoToken}, {"7 .5", 7.0, Fullstop},
  };
  for (const Case& c : cases) {
    Scanner_p in = CreateScannerString(c.text);
    EXPECT_DOUBLE_EQ(ParseFloat(in), c.value) << c.text;
    EXPECT_EQ(AktTokenType(in), c.after) << c.text;
    DestroyScanner(in);
  }
  Scanner_p in = CreateScannerString("-12 +4 # comment\n 9");
  EXPECT_EQ(ParseInt(in), -12);
  EXPECT_EQ(ParseInt(in), 4);
  EXPECT_EQ(ParseInt(in), 9);
  EXPECT_TRUE(TestTok(in, NoToken));
  DestroyScanner(in);
}

// Integers read as longs from LONG_MIN to LONG_MAX; beyond, a syntax error
// instead of a wrapped value.
TEST(IxoScannerDeathTest, IntegersBeyondALongAreSyntaxErrors) {
  auto parse = [](const std::string& text) {
    Scanner_p in = CreateScannerString(text.c_str());
    long value = ParseInt(in);
    DestroyScanner(in);
    return value;
  };
  const std::string max = std::to_string(LONG_MAX);
  const std::string overMax = std::to_string(static_cast<unsigned long>(LONG_MAX) + 1);
  EXPECT_EQ(parse(max), LONG_MAX);
  EXPECT_EQ(parse("+" + max), LONG_MAX);
  EXPECT_EQ(parse("-" + max), -LONG_MAX);
  EXPECT_EQ(parse("-" + overMax), LONG_MIN);
  for (const std::string& bad : {overMax, "+" + overMax, "-" + std::to_string(static_cast<unsigned long>(LONG_MAX) + 2),
                                 std::to_string(ULONG_MAX), std::string("-99999999999999999999999")}) {
    EXPECT_EXIT(parse(bad), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer out of range") << bad;
  }
}

// A number beyond the range of a double is refused at its digits instead
// of read as an infinity; one that underflows reads as the nearest double.
TEST(IxoScannerDeathTest, NumbersBeyondADoubleAreSyntaxErrors) {
  for (const std::string& bad : {std::string("1e400"), std::string("-1.5e+309"), std::string("+2E999"),
                                 "1" + std::string(400, '0')}) {
    EXPECT_EXIT(
        {
          Scanner_p in = CreateScannerString(bad.c_str());
          ParseFloat(in);
        },
        ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "<string>:1:\\(Column [12]\\).*: number out of range\n$")
        << bad;
  }
  for (const char* small : {"1e-400", "-2.5e-330"}) {
    Scanner_p in = CreateScannerString(small);
    double value = ParseFloat(in);
    EXPECT_EQ(value, strtod(small, nullptr)) << small;
    DestroyScanner(in);
  }
}

TEST(IxoScannerTest, TokensIdentifiersAndLookahead) {
  Scanner_p in = CreateScannerString("Name_1($x, \"a b\") 'q'");
  EXPECT_TRUE(TestId(in, "Other|Name_1"));
  EXPECT_FALSE(TestId(in, "Name"));
  EXPECT_EQ(LookTokenType(in, 1), OpenBracket);
  std::vector<TokenType> types;
  std::vector<std::string> texts;
  while (!TestTok(in, NoToken)) {
    types.push_back(AktTokenType(in));
    texts.push_back(AktTokenText(in));
    NextToken(in);
  }
  EXPECT_EQ(types, (std::vector<TokenType>{Identifier, OpenBracket, Identifier, Comma, String, CloseBracket, SQString}));
  EXPECT_EQ(texts[2], "$x");
  EXPECT_EQ(texts[4], "a b");
  NextToken(in); // stays at the end
  EXPECT_TRUE(TestTok(in, NoToken));
  DestroyScanner(in);
}

TEST(IxoScannerDeathTest, ErrorsEndTheProgram) {
  EXPECT_EXIT(
      {
        Scanner_p in = CreateScannerString("foo");
        CheckInpTok(in, PosInt | Comma);
      },
      ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "<string>:1:\\(Column 1\\).*integer or ',' expected");
  EXPECT_EXIT(
      {
        Scanner_p in = CreateScannerString("a\n  b");
        NextToken(in);
        AcceptInpId(in, "c|d");
      },
      ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), ":2:\\(Column 3\\).*identifier \\(c\\|d\\) expected");
  EXPECT_EXIT(CreateScannerString("\"open"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "unterminated string");
  EXPECT_EXIT(CreateScannerFile("/nonexistent/ixo-input"), ::testing::ExitedWithCode(IXO_FILE_ERROR),
              "Cannot open file /nonexistent/ixo-input");
  // A path's control bytes are shown escaped, never sent to the terminal.
  EXPECT_EXIT(CreateScannerFile("/nonexistent/a\x1b]0;t\x07" "b\n"), ::testing::ExitedWithCode(IXO_FILE_ERROR),
              "Cannot open file /nonexistent/a\\\\x1b]0;t\\\\x07b\\\\x0a\n");
}

// A NUL byte is not one of the punctuation characters: it is a token of
// its own after which scanning goes on; inside a quoted string, where it
// would cut the text short, it is a syntax error.
TEST(IxoScannerDeathTest, NulBytesAreIllegalCharacters) {
  Scanner_p in = IxoTest::scannerOverBytes(std::string("a\0.b", 4));
  std::vector<TokenType> types;
  while (!TestTok(in, NoToken)) {
    types.push_back(AktTokenType(in));
    NextToken(in);
  }
  EXPECT_EQ(types, (std::vector<TokenType>{Identifier, OtherToken, Fullstop, Identifier}));
  DestroyScanner(in);
  EXPECT_EXIT(IxoTest::scannerOverBytes(std::string("x \"0.1\0y\"", 9)), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
              ":1:\\(Column 3\\): NUL character in string\n");
}

#ifndef IXO_SYSTEM_ALLOC
// The sanitizer's allocator refuses such sizes itself.
TEST(IxoMemoryDeathTest, FailedAllocationEndsThroughError) {
  EXPECT_EXIT(SecureMalloc(SIZE_MAX - 4095), ::testing::ExitedWithCode(IXO_OUT_OF_MEMORY), "Out of memory");
  EXPECT_EXIT(SecureRealloc(nullptr, SIZE_MAX - 4095), ::testing::ExitedWithCode(IXO_OUT_OF_MEMORY), "Out of memory");
}

namespace {

// Whether a limit on data memory takes effect here (user-mode emulation
// accepts it and ignores it); the limit in force is left as it was.
bool dataLimitTakesEffect() {
  struct rlimit old, probe;
  if (getrlimit(RLIMIT_DATA, &old) != 0) return false;
  struct rlimit want = old;
  want.rlim_cur = (old.rlim_max == RLIM_INFINITY ? RLIM_INFINITY : old.rlim_max) - 1;
  bool taken = setrlimit(RLIMIT_DATA, &want) == 0 && getrlimit(RLIMIT_DATA, &probe) == 0 && probe.rlim_cur == want.rlim_cur;
  setrlimit(RLIMIT_DATA, &old);
  return taken;
}

// Limits this process's data memory to what it holds now and `extra`
// bytes more.
void limitDataMemory(size_t extra) {
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t held_kb = 0;
  while (std::getline(status, line)) {
    if (line.compare(0, 7, "VmData:") == 0) held_kb = std::stoul(line.substr(7));
  }
  struct rlimit limit;
  getrlimit(RLIMIT_DATA, &limit);
  limit.rlim_cur = held_kb * 1024 + extra;
  if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(99);
}

} // namespace

// The scanner takes a file a piece at a time, as its tokens are needed:
// a device that never ends is scanned in memory that stays bounded, where
// reading it whole first ran out of memory and aborted.
TEST(IxoScannerDeathTest, EndlessDeviceIsScannedInBoundedMemory) {
  if (!dataLimitTakesEffect()) GTEST_SKIP() << "data memory limits are ignored here";
  EXPECT_EXIT(
      {
        limitDataMemory(16L << 20);
        Scanner_p in = CreateScannerFile("/dev/zero");
        // More bytes than the limit allows to hold.
        for (long i = 0; i < (24L << 20); i++) {
          if (AktTokenType(in) != OtherToken || LookTokenType(in, 3) != OtherToken) _exit(1);
          NextToken(in);
        }
        DestroyScanner(in);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A token that outgrows memory (a string from a pipe that never ends it)
// ends the program with the layer's out-of-memory error, as every failed
// allocation of the layer does.
TEST(IxoScannerDeathTest, TokenBeyondMemoryEndsThroughError) {
  if (!dataLimitTakesEffect()) GTEST_SKIP() << "data memory limits are ignored here";
  EXPECT_EXIT(
      {
        int fds[2];
        if (pipe(fds) != 0) _exit(98);
        if (fork() == 0) {
          // Writes until the reader is gone.
          close(fds[0]);
          close(STDERR_FILENO);
          std::vector<char> piece(1 << 16, 'a');
          piece[0] = '"';
          if (write(fds[1], piece.data(), piece.size()) < 0) _exit(0);
          piece[0] = 'a';
          while (write(fds[1], piece.data(), piece.size()) > 0) {
          }
          _exit(0);
        }
        close(fds[1]);
        limitDataMemory(32L << 20);
        CreateScannerFile(("/dev/fd/" + std::to_string(fds[0])).c_str());
        _exit(0);
      },
      ::testing::ExitedWithCode(IXO_OUT_OF_MEMORY), "Out of memory\n$");
}
#endif

// A directory opens but holds no text: it is refused as a file that
// cannot be opened, and a file whose reading fails is refused too, instead
// of either being scanned as an empty input.
TEST(IxoScannerDeathTest, DirectoryAndUnreadableFileAreRefused) {
  const char* dir = getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  EXPECT_EXIT(CreateScannerFile(path.c_str()), ::testing::ExitedWithCode(IXO_FILE_ERROR),
              "Cannot open file " + path + "\n$");
  // Reading this process's memory from address 0 fails.
  EXPECT_EXIT(CreateScannerFile("/proc/self/mem"), ::testing::ExitedWithCode(IXO_FILE_ERROR),
              "Cannot read file /proc/self/mem\n$");
}

TEST(IxoTreesTest, StringNumberPointerAndQuadTrees) {
  StrTree_p strs = nullptr;
  IntOrP one, two;
  one.i_val = 1;
  two.i_val = 2;
  char* key = SecureStrdup("b");
  EXPECT_NE(StrTreeStore(&strs, key, one, two), nullptr);
  EXPECT_EQ(StrTreeStore(&strs, key, two, two), nullptr); // present: key left to the caller
  StrTreeStore(&strs, SecureStrdup("a"), two, one);
  EXPECT_EQ(StrTreeFind(&strs, "b")->val2.i_val, 2);
  EXPECT_EQ(StrTreeFind(&strs, "c"), nullptr);
  std::string order;
  StrTreeTraverse(strs, [](StrTreeCell* cell, void* out) { *static_cast<std::string*>(out) += cell->key; }, &order);
  EXPECT_EQ(order, "ab");
  StrTreeFree(strs);

  NumTree_p nums = nullptr;
  NumTreeStore(&nums, -4, one, two);
  EXPECT_EQ(NumTreeFind(&nums, -4)->val1.i_val, 1);
  EXPECT_TRUE(NumTreeDeleteEntry(&nums, -4));
  EXPECT_FALSE(NumTreeDeleteEntry(&nums, -4));
  NumTreeFree(nums);

  PTree_p set = nullptr;
  int x, y;
  EXPECT_TRUE(PTreeStore(&set, &x));
  EXPECT_FALSE(PTreeStore(&set, &x));
  EXPECT_TRUE(PTreeStore(&set, &y));
  EXPECT_EQ(PTreeNodes(set), 2);
  EXPECT_TRUE(PTreeDeleteEntry(&set, &x));
  EXPECT_FALSE(PTreeFind(&set, &x));
  EXPECT_EQ(PTreeAnyKey(set), &y);
  EXPECT_TRUE(PTreeDeleteEntry(&set, &y));
  EXPECT_EQ(set, nullptr);

  QuadTree_p quads = nullptr;
  EXPECT_TRUE(QuadTreeStore(&quads, &x, 0, &y, 1, 5));
  EXPECT_FALSE(QuadTreeStore(&quads, &x, 0, &y, 1, 6));
  EXPECT_EQ(QuadTreeFind(&quads, &x, 0, &y, 1)->val, 5);
  EXPECT_EQ(QuadTreeFind(&quads, &y, 1, &x, 0), nullptr);
  QuadTreeFree(quads);

  bool xFirst = std::less<void*>()(&x, &y);
  EXPECT_EQ(DoubleKeyCmp(&x, 5, &y, 0), xFirst ? -1 : 1);
  EXPECT_EQ(DoubleKeyCmp(&x, 1, &x, 2), -1);
  EXPECT_EQ(DoubleKeyCmp(&x, 2, &x, 2), 0);
}

class IxoTermPrintTest : public IxoTest::TermsFixture {};

TEST_F(IxoTermPrintTest, PrintsNestedTermsAndFollowsBindingsByMode) {
  Term_p t = terms->term("f(X1,g(a,X2),b)");
  // X1 -> X3 -> h(X4), X4 -> c: mode 1 follows one step of a chain,
  // mode -1 all of it, in every subterm.
  Term_p x3 = terms->term("X3");
  t->args[0]->binding = x3;
  x3->binding = terms->term("h(X4)");
  x3->binding->args[0]->binding = terms->term("c");
  EXPECT_EQ(print(t), "f(X1,g(a,X2),b)");
  EXPECT_EQ(captureOutput([&](FILE* out) { TermPrint(out, t, sig, -1); }), "f(h(c),g(a,X2),b)");
  EXPECT_EQ(captureOutput([&](FILE* out) { TermPrint(out, t, sig, 1); }), "f(X3,g(a,X2),b)");
}
