/*
 * Tests dotted step identifiers, proof positions and the walk over the subterms of a term. Text
 * goes through a string scanner into a parsed value, which is printed back through captureOutput
 * and compared with the text. A syntax error ends the process, so inputs that must be refused run
 * in death tests that check exit code and message. The random tests use fixed seeds and compare
 * results with a plain model, a standard algorithm or a simple recursion, so a failure can be
 * repeated. Parsed identifiers and positions belong to the test, which frees them.
 */
#include <gtest/gtest.h>

#include <limits.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ixo/proofaddress.h"
#include "ixo/rest/errors.h"
#include "ixo/stepids.h"
#include "ixo/subtermpath.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;
using IxoTest::captureOutput;

namespace {

// Expects the identifier to use up the whole text; a leftover token is reported but the identifier
// is still returned. The scanner is gone by then, and the caller releases the result with
// PCLIdFree.
PCLId_p parseId(const std::string& text) {
  Scanner_p in = CreateScannerString(text.c_str());
  PCLId_p id = PCLIdParse(in);
  EXPECT_EQ(AktTokenType(in), NoToken) << text;
  DestroyScanner(in);
  return id;
}

// Joins components with dots, so {1, 0, 2} becomes "1.0.2". Testing for empty text finds the first
// component because each number adds at least one character.
std::string idText(const std::vector<long>& components) {
  std::string text;
  for (long c : components) text += (text.empty() ? "" : ".") + std::to_string(c);
  return text;
}

// Does not check for leftover tokens, unlike parseId; the round-trip tests notice them when the
// printed form differs from the input. The caller frees the result with PCL2PosFree.
PCL2Pos_p parsePos(const std::string& text) {
  Scanner_p in = CreateScannerString(text.c_str());
  PCL2Pos_p pos = PCL2PosParse(in);
  DestroyScanner(in);
  return pos;
}

} // namespace

class IxoStepIdTest : public BalancedMemoryTest {};

// One component prints bare in TSTP form, while several get the "pclid" prefix and underscores.
// Padding right-aligns only the first component to seven columns: "12.3.1" gets five spaces before
// the 12, and the rest follows unpadded.
TEST_F(IxoStepIdTest, PrintForms) {
  struct Case {
    const char* text;
    const char* tstp;
    const char* plain;
    const char* padded;
  } cases[] = {
      {"7", "7", "7", "      7"},
      {"7.2", "pclid7_2", "7.2", "      7.2"},
      {"12.3.1", "pclid12_3_1", "12.3.1", "     12.3.1"},
      {"0.0", "pclid0_0", "0.0", "      0.0"},
  };
  for (const Case& c : cases) {
    PCLId_p id = parseId(c.text);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCLIdPrintTSTP(out, id); }), c.tstp);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCLIdPrintFormatted(out, id, false); }), c.plain);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCLIdPrintFormatted(out, id, true); }), c.padded);
    PCLIdFree(id);
  }
}

TEST_F(IxoStepIdTest, ParseLeavesTheScannerAfterTheIdentifier) {
  Scanner_p in = CreateScannerString("3.1 , rest");
  PCLId_p id = PCLIdParse(in);
  EXPECT_EQ(AktTokenType(in), Comma);
  // The components 3 and 1 fill indices 0 and 1, so the -1 that ends the identifier must be at
  // index 2.
  EXPECT_EQ(PDArrayElementInt(id, 2), -1);
  PCLIdFree(id);
  DestroyScanner(in);
}

TEST_F(IxoStepIdTest, RandomComparisonsFollowLexicographicOrderPrefixFirst) {
  std::mt19937 rng(13);
  for (int round = 0; round < 500; round++) {
    std::vector<long> a, b;
    // One to four components with values 0 to 2: the small ranges make equal and nearly equal
    // identifiers frequent.
    int na = 1 + static_cast<int>(rng() % 4), nb = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < na; i++) a.push_back(rng() % 3);
    // Often a prefix or extension of a, so that ties and prefixes occur.
    b = a;
    // Cuts a copy of a short or extends it with zeros: {1, 2} with nb = 4 becomes {1, 2, 0, 0}.
    b.resize(static_cast<size_t>(nb), 0);
    // About half the rounds replace one component, possibly by the same value. The size is at
    // least 1, so the remainder is always defined.
    if (rng() % 2) b[rng() % b.size()] = rng() % 3;
    PCLId_p ia = parseId(idText(a));
    PCLId_p ib = parseId(idText(b));
    // Only the sign of the result is checked below, as its size is not part of the contract tested
    // here.
    long cmp = PCLIdCompare(ia, ib);
    if (a == b) {
      EXPECT_EQ(cmp, 0);
    } else if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end())) {
      EXPECT_LT(cmp, 0) << idText(a) << " vs " << idText(b);
    } else {
      EXPECT_GT(cmp, 0) << idText(a) << " vs " << idText(b);
    }
    std::string printed = captureOutput([&](FILE* out) { PCLIdPrintFormatted(out, ia, false); });
    EXPECT_EQ(printed, idText(a));
    PCLIdFree(ia);
    PCLIdFree(ib);
  }
}

TEST(IxoStepIdDeathTest, NonIntegerComponentIsASyntaxError) {
  EXPECT_EXIT(parseId("3.x"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer expected");
  // The prefix written by the TSTP form is not accepted on input; the parser wants the bare
  // numbers.
  EXPECT_EXIT(parseId("pclid3"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer expected");
}

// A NUL byte in the input is a character that no token starts with: the
// readers stop at it with the whole message, the byte shown escaped.
TEST(IxoStepIdDeathTest, NulByteIsAnIllegalCharacterWithAWholeMessage) {
  // The explicit length keeps the NUL in the string; construction from a plain literal would stop
  // in front of it. It is the third byte, hence column 3.
  EXPECT_EXIT(PCLIdParse(IxoTest::scannerOverBytes(std::string("1.\0", 3))),
              ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
              ":1:\\(Column 3\\):\\(just read '\\\\x00'\\): integer expected\n");
  EXPECT_EXIT(PCL2PosParse(IxoTest::scannerOverBytes(std::string("12.\0.1", 6))),
              ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
              ":1:\\(Column 4\\):\\(just read '\\\\x00'\\): identifier \\(L\\|R\\) expected\n");
}

// Components up to LONG_MAX read as they are written; one more, or a
// number beyond the scanner's range, is a syntax error, never a wrapped
// value (which could even become the -1 terminator).
TEST(IxoStepIdDeathTest, ComponentsThatDoNotFitALongAreSyntaxErrors) {
  const std::string max = std::to_string(LONG_MAX);
  // The cast comes before the addition because LONG_MAX + 1 in signed arithmetic would overflow,
  // which is undefined.
  const std::string overMax = std::to_string(static_cast<unsigned long>(LONG_MAX) + 1);
  const std::string ulongMax = std::to_string(ULONG_MAX);
  // Has 23 digits, more than a 64-bit unsigned long can hold, so the digits themselves overflow
  // and not just the conversion to long.
  const std::string huge = "99999999999999999999999";
  for (const std::string& fits : {max, "1." + max + ".3", max + ".0"}) {
    PCLId_p id = parseId(fits);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCLIdPrintFormatted(out, id, false); }), fits);
    PCLIdFree(id);
  }
  // Puts the number that is too large in first, middle and last place, since each component has to
  // be checked.
  for (const std::string& bad : {overMax, ulongMax, huge, "1." + huge + ".3", "1." + ulongMax, "2.3." + overMax}) {
    EXPECT_EXIT(parseId(bad), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer out of range") << bad;
  }
}

// At index 1 the comparison sets LONG_MAX against the -1 that ends the shorter identifier.
// Comparing by subtraction would overflow there, as LONG_MAX - (-1) does not fit a long; both
// directions are tried.
TEST_F(IxoStepIdTest, TheLargestComponentComparesAfterTheEndOfAShorterId) {
  const std::string max = std::to_string(LONG_MAX);
  PCLId_p longer = parseId("1." + max);
  PCLId_p shorter = parseId("1");
  EXPECT_GT(PCLIdCompare(longer, shorter), 0);
  EXPECT_LT(PCLIdCompare(shorter, longer), 0);
  PCLIdFree(longer);
  PCLIdFree(shorter);
}

class IxoProofPosTest : public BalancedMemoryTest {};

// Covers each optional part: step alone, step with side, and step with side and path. "0.R.0.0.9"
// gives step 0, the right side and path {0, 0, 9}, so zeros must not be taken for absent parts.
TEST_F(IxoProofPosTest, ParseAndPrintRoundTrips) {
  struct Case {
    const char* text;
    long step;
    int side;
    std::vector<long> path;
  } cases[] = {
      {"12.L.1.2", 12, PCL2LeftSide, {1, 2}},
      {"12", 12, PCL2NoSide, {}},
      {"4.R", 4, PCL2RightSide, {}},
      {"0.R.0.0.9", 0, PCL2RightSide, {0, 0, 9}},
  };
  for (const Case& c : cases) {
    PCL2Pos_p pos = parsePos(c.text);
    EXPECT_EQ(pos->step, c.step);
    EXPECT_EQ(pos->side, c.side);
    // An assertion that stops the test, because the loop below indexes the path by the expected
    // length.
    ASSERT_EQ(pos->path_len, static_cast<long>(c.path.size()));
    // The path array exists only when there are components; "4.R" leaves the pointer null.
    EXPECT_EQ(pos->path == nullptr, c.path.empty());
    for (size_t i = 0; i < c.path.size(); i++) EXPECT_EQ(PDArrayElementInt(pos->path, static_cast<long>(i)), c.path[i]);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCL2PosPrint(out, pos); }), c.text);
    PCL2PosFree(pos);
  }
  PCL2Pos_p fresh = PCL2PosAlloc();
  EXPECT_EQ(fresh->step, -1);
  EXPECT_EQ(fresh->side, PCL2NoSide);
  PCL2PosFree(fresh);
}

// A fresh position prints its step -1, which reads back, with a side and
// path set on it too.
TEST_F(IxoProofPosTest, PositionWithoutAStepReadsBack) {
  for (const char* text : {"-1", "-1.L", "-1.R.3.0"}) {
    PCL2Pos_p pos = parsePos(text);
    EXPECT_EQ(pos->step, -1) << text;
    EXPECT_EQ(captureOutput([&](FILE* out) { PCL2PosPrint(out, pos); }), text);
    PCL2PosFree(pos);
  }
  PCL2Pos_p fresh = PCL2PosAlloc();
  std::string text = captureOutput([&](FILE* out) { PCL2PosPrint(out, fresh); });
  EXPECT_EQ(text, "-1");
  PCL2Pos_p back = parsePos(text);
  EXPECT_EQ(back->step, fresh->step);
  EXPECT_EQ(back->side, PCL2NoSide);
  EXPECT_EQ(back->path_len, 0);
  PCL2PosFree(back);
  PCL2PosFree(fresh);
}

// After a minus sign only 1 is accepted, so even "-0" fails. The exception holds for the step
// alone: a -1 inside the path is refused as well.
TEST(IxoProofPosDeathTest, NegativeStepsOtherThanMinusOneAreRefused) {
  for (const char* bad : {"-2", "-0", "-12.L.1", "-x"}) {
    EXPECT_EXIT(parsePos(bad), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "expected") << bad;
  }
  EXPECT_EXIT(parsePos("-1.L.-1"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer expected");
}

TEST(IxoProofPosDeathTest, SideMustBeLOrR) {
  EXPECT_EXIT(parsePos("12.M.1"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "identifier \\(L\\|R\\) expected");
  EXPECT_EXIT(parsePos("12.L.x"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer expected");
}

TEST(IxoProofPosDeathTest, NumbersThatDoNotFitALongAreSyntaxErrors) {
  const std::string max = std::to_string(LONG_MAX);
  const std::string overMax = std::to_string(static_cast<unsigned long>(LONG_MAX) + 1);
  const std::string ulongMax = std::to_string(ULONG_MAX);
  // Places LONG_MAX as the step and as a path component, because both have to accept the full
  // range.
  for (const std::string& fits : {max, max + ".R." + max, "12.L." + max + ".2"}) {
    PCL2Pos_p pos = parsePos(fits);
    EXPECT_EQ(captureOutput([&](FILE* out) { PCL2PosPrint(out, pos); }), fits);
    PCL2PosFree(pos);
  }
  for (const std::string& bad : {overMax, ulongMax + ".L.1", "12.L." + ulongMax + ".2", "12.R.1." + overMax,
                                 std::string("12.L.99999999999999999999999")}) {
    EXPECT_EXIT(parsePos(bad), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer out of range") << bad;
  }
}

class IxoTermPosTest : public IxoTest::TermsFixture {};

TEST_F(IxoTermPosTest, WalksTheDocumentedTermLeftmostInnermost) {
  Term_p t = terms->term("f(a,g(b))");
  TermPos_p pos = TermPosAlloc();
  PStackPushP(pos, t);
  // The stack holds pairs of a term and an argument index, and the top pair names the current
  // subterm. The pair (t, 0) stands for the leaf a, and each call moves on before returning, so a
  // itself is not in the expected list.
  PStackPushInt(pos, 0);
  std::vector<std::string> seen;
  for (Term_p s; (s = TermPosNextLIPosition(pos));) seen.push_back(print(s));
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "g(b)", "f(a,g(b))"}));
  // The loop ended on a null result; a further call on the finished position must return null
  // again.
  EXPECT_EQ(TermPosNextLIPosition(pos), nullptr);
  TermPosFree(pos);
}

TEST_F(IxoTermPosTest, PrintsIndicesAndDebugForms) {
  Term_p t = terms->term("f(a,g(X1))");
  Term_p x = t->args[1]->args[0];
  // Binding X1 to c makes the two halves of each debug line differ: the term as written, then the
  // term with bindings followed.
  x->binding = terms->term("c");
  TermPos_p pos = TermPosAlloc();
  EXPECT_EQ(captureOutput([&](FILE* out) { TermPosPrint(out, pos); }), "");
  PStackPushP(pos, t);
  PStackPushInt(pos, 1);
  PStackPushP(pos, t->args[1]);
  PStackPushInt(pos, 0);
  EXPECT_EQ(captureOutput([&](FILE* out) { TermPosPrint(out, pos); }), "1.0\n");
  EXPECT_EQ(captureOutput([&](FILE* out) { TermPosDebugPrint(out, sig, pos); }),
            "# TermPos--\n# f(a,g(X1))...f(a,g(c)) Subterm 1\n# g(X1)...g(c) Subterm 0\n# --TermPos\n");
  char address[64];
  snprintf(address, sizeof(address), "<%p>", static_cast<void*>(t));
  // Without a signature the names cannot be printed, so the term's address appears instead.
  std::string plain = captureOutput([&](FILE* out) { TermPosDebugPrint(out, nullptr, pos); });
  // The header line is 12 characters long with its newline, so searching from index 12 finds the
  // end of the second line and the comparison covers just these two lines.
  EXPECT_EQ(plain.substr(0, plain.find('\n', 12) + 1), std::string("# TermPos--\n# ") + address + " Subterm 1\n");
  TermPosFree(pos);
}

// Random terms: the walk from the leftmost leaf gives exactly the
// recursive post-order of all subterms.
TEST_F(IxoTermPosTest, RandomTermsMatchARecursivePostOrder) {
  std::mt19937 rng(17);
  const char* names[] = {"a", "b", "f", "g", "h"};
  const int arities[] = {0, 0, 1, 2, 3};
  for (int round = 0; round < 200; round++) {
    std::function<std::string(int)> make = [&](int depth) -> std::string {
      // From depth 4 on only indices 0 and 1 are drawn. These are the constants, which must stay
      // first in both tables for the recursion to end.
      int k = depth >= 4 ? static_cast<int>(rng() % 2) : static_cast<int>(rng() % 5);
      std::string text = names[k];
      if (arities[k]) {
        text += "(";
        for (int i = 0; i < arities[k]; i++) text += (i ? "," : "") + make(depth + 1);
        text += ")";
      }
      return text;
    };
    Term_p t = terms->term(make(0));
    std::vector<Term_p> expected;
    // Visits arguments from left to right before the term itself, so t comes last.
    std::function<void(Term_p)> post = [&](Term_p s) {
      for (int i = 0; i < s->arity; i++) post(s->args[i]);
      expected.push_back(s);
    };
    post(t);
    std::vector<Term_p> walked;
    TermPos_p pos = TermPosAlloc();
    // A constant has no argument to form a starting pair with, so its one-element walk is written
    // down directly.
    if (t->arity == 0) {
      walked.push_back(t);
    } else {
      Term_p s = t;
      // Follows first arguments down to the leftmost leaf, pushing a pair for each level. For
      // g(a,b) it pushes (g(a,b), 0) and records a by hand; the walk then supplies b and g(a,b).
      while (s->arity) {
        PStackPushP(pos, s);
        PStackPushInt(pos, 0);
        s = s->args[0];
      }
      walked.push_back(s);
      for (Term_p next; (next = TermPosNextLIPosition(pos));) walked.push_back(next);
    }
    // Compares term pointers, not text, so the walk must return the very cells of t.
    EXPECT_EQ(walked, expected) << print(t);
    TermPosFree(pos);
  }
}
