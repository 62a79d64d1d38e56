/*
 * Checks the text form of a knowledge base description and the classification of terms against an
 * evaluation limit. The description tests print a record to a string and parse it back, so writer
 * and parser are held against each other, while death tests cover texts and field values that end
 * the program. The classification test sets up its records by hand and compares both the returned
 * values and the exact report on standard output. Fixture-based tests free each record they
 * allocate or parse, as the memory balance is checked at the end.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <limits>
#include <string>

#include "ixo/classifytest.h"
#include "ixo/learnbase.h"
#include "ixo/rest/errors.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::captureOutput;

namespace {

// Expects one description and nothing after it. The caller frees the result with KBDescFree; in
// the death tests the parser exits before the scanner is destroyed.
KBDesc_p parseDesc(const std::string& text) {
  Scanner_p in = CreateScannerString(text.c_str());
  KBDesc_p desc = KBDescParse(in);
  EXPECT_EQ(AktTokenType(in), NoToken);
  DestroyScanner(in);
  return desc;
}

// Written without the padding and trailing remarks of the printed form, so it also shows that the
// parser does not depend on them. The version is inserted unescaped and must hold no quote or
// backslash.
std::string descText(const char* version) {
  return std::string("Version: \"") + version + "\"\nNegProp: 0.5\nFailExamples: 3\n";
}

} // namespace

class IxoKBDescTest : public IxoTest::BalancedMemoryTest {};

TEST_F(IxoKBDescTest, PrintedDescriptionReadsBack) {
  KBDesc_p desc = KBDescAlloc("0.20dev", 0.25, 42);
  std::string text = captureOutput([&](FILE* out) { KBDescPrint(out, desc); });
  // The whole text is compared, column padding included. The remarks after '#' have to be skipped
  // as comments for the parse below to succeed.
  EXPECT_EQ(text,
            "# Ixo theorem prover knowledge base description\n"
            "Version     : \"0.20dev\"\n"
            "NegProp     : 0.250000  # Negative example proportion (successful proof search)\n"
            "FailExamples:       42  # Number of clauses from a failed proof search\n");
  KBDesc_p back = parseDesc(text);
  EXPECT_STREQ(back->version, "0.20dev");
  EXPECT_NE(back->version, desc->version);
  EXPECT_DOUBLE_EQ(back->neg_proportion, 0.25);
  EXPECT_EQ(back->fail_neg_examples, 42);
  KBDescFree(back);
  KBDescFree(desc);
  KBDesc_p older = parseDesc(descText("0.19"));
  EXPECT_STREQ(older->version, "0.19");
  KBDescFree(older);
}

// The version is written with '\\' and '"' escaped, so that whatever it
// holds reads back as it was.
TEST_F(IxoKBDescTest, EveryVersionReadsBackAsPrinted) {
  // The endings matter most: a version ending in a backslash, written raw, would escape the
  // closing quote, and one ending in a quote would close the string early. Tabs, newlines, '#' and
  // the single quote must pass through as plain characters inside the string.
  const char* versions[] = {"0.1\\x", "0.1\"x", "0.1\\", "0.1\"", "0.1\\\"\\\\n", "0.1 x\ty\nz", "0.1'x#y"};
  for (const char* version : versions) {
    KBDesc_p desc = KBDescAlloc(version, 0.5, 7);
    std::string text = captureOutput([&](FILE* out) { KBDescPrint(out, desc); });
    KBDesc_p back = parseDesc(text);
    EXPECT_STREQ(back->version, version) << text;
    EXPECT_EQ(back->fail_neg_examples, 7);
    KBDescFree(back);
    KBDescFree(desc);
  }
  KBDesc_p desc = KBDescAlloc("0.1\"x\\", 0.5, 7);
  std::string text = captureOutput([&](FILE* out) { KBDescPrint(out, desc); });
  EXPECT_NE(text.find("\nVersion     : \"0.1\\\"x\\\\\"\n"), std::string::npos) << text;
  KBDescFree(desc);
}

// The proportion is written with six decimals, or as many more as it
// needs to read back as the same double.
TEST_F(IxoKBDescTest, EveryProportionReadsBackAsTheSameDouble) {
  // Negative and huge values belong here because any finite double is accepted, not just 0 to 1.
  // With six decimals 1e-7 would print as 0.000000; 5e-324 and 1e-310 cover the subnormal range.
  const double proportions[] = {0.25,   0.1234567, 1e-7,    -0.5, -0.0,  1.0 / 3, 1e300,
                                5e-324, 0.1,       1e-310, 123456789.123456789,
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::min()};
  for (double proportion : proportions) {
    KBDesc_p desc = KBDescAlloc("0.20dev", proportion, 0);
    std::string text = captureOutput([&](FILE* out) { KBDescPrint(out, desc); });
    KBDesc_p back = parseDesc(text);
    EXPECT_EQ(back->neg_proportion, proportion) << text;
    // -0.0 compares equal to 0.0, so the check above would miss a lost sign.
    EXPECT_EQ(signbit(back->neg_proportion), signbit(proportion)) << text;
    EXPECT_EQ(back->fail_neg_examples, 0);
    KBDescFree(back);
    KBDescFree(desc);
  }
  KBDesc_p desc = KBDescAlloc("0.20dev", 0.1234567, 0);
  // Six decimals would give 0.123457, a different double, so a seventh is written and no more.
  EXPECT_NE(captureOutput([&](FILE* out) { KBDescPrint(out, desc); }).find("\nNegProp     : 0.1234567  #"),
            std::string::npos);
  KBDescFree(desc);
}

// The name passed in already holds text, which must be replaced rather than extended.
TEST_F(IxoKBDescTest, FileNameJoinsDirectoryAndName) {
  DStr_p name = DStrAlloc();
  DStrAppendStr(name, "old contents");
  EXPECT_STREQ(KBFileName(name, "kb", "terms"), "kb/terms");
  DStrFree(name);
}

TEST(IxoKBDescDeathTest, YoungerBaseAndBadTokensEndTheProgram) {
  EXPECT_EXIT(parseDesc(descText("0.21")), ::testing::ExitedWithCode(3),
              "Knowledge base is younger than your tool set\\. Please update fromhttps://talvoro\\.example/ixo/");
  // The next three texts fail one after the other further along: an unquoted version, a missing
  // colon after NegProp, and a word where the count belongs.
  EXPECT_EXIT(parseDesc("Version: 0.19\n"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "string expected");
  EXPECT_EXIT(parseDesc("Version: \"0.19\" NegProp 0.5"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "':' expected");
  EXPECT_EXIT(parseDesc("Version: \"0.19\" NegProp: 0.5 FailExamples: x"), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
              "integer expected");
  // A count beyond a long is refused rather than read as a negative one.
  EXPECT_EXIT(parseDesc("Version: \"0.19\" NegProp: 0.5 FailExamples: 99999999999999999999999"),
              ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer out of range");
}

// A proportion beyond the range of a double would be an infinity, which
// the file cannot say: it is refused at the number. Values without a form
// in the file are refused when they are set, too.
TEST(IxoKBDescDeathTest, ValuesTheFileCannotHoldAreRefused) {
  // The last number equals 1.7976931348623159e308, just past the largest double, so its size shows
  // only when mantissa and exponent are combined. "NegProp: " fills nine columns, so the number
  // starts at column 10.
  for (const char* number : {"1e400", "-1e400", "17976931348623159e292"}) {
    EXPECT_EXIT(parseDesc(std::string("Version: \"0.19\"\nNegProp: ") + number + " FailExamples: 3"),
                ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
                ":2:\\(Column 1[01]\\):\\(just read '" + std::string(number) + "'\\): number out of range\n$")
        << number;
  }
  const double infinity = std::numeric_limits<double>::infinity();
  // Each row has one bad field and one valid field, so the message can only come from the bad one.
  // The patterns allow "-nan", since printing may show the sign of a NaN, and any digits for the
  // smallest long, whose width depends on the platform.
  struct Row {
    double proportion;
    long examples;
    const char* message;
  } rows[] = {
      {infinity, 0, "negative example proportion inf is not a finite number"},
      {-infinity, 0, "negative example proportion -inf is not a finite number"},
      {std::numeric_limits<double>::quiet_NaN(), 0, "negative example proportion -?nan is not a finite number"},
      {0.5, -1, "failed-search example count -1 is negative"},
      {0.5, std::numeric_limits<long>::min(), "failed-search example count -[0-9]+ is negative"},
  };
  for (const Row& row : rows) {
    EXPECT_EXIT(KBDescAlloc("0.20dev", row.proportion, row.examples), ::testing::ExitedWithCode(IXO_USAGE_ERROR),
                row.message);
    // Set in the record itself, they are refused where they would be written.
    EXPECT_EXIT(
        {
          KBDesc_p desc = KBDescAlloc("0.20dev", 0.5, 1);
          desc->neg_proportion = row.proportion;
          desc->fail_neg_examples = row.examples;
          KBDescPrint(stdout, desc);
        },
        ::testing::ExitedWithCode(IXO_USAGE_ERROR), row.message);
  }
}

// A syntax error shows the token it met with its control bytes escaped:
// a description cannot send terminal sequences to standard error.
TEST(IxoKBDescDeathTest, ControlBytesInASyntaxErrorAreEscaped) {
  // The leading [^\x1b]* together with the anchors fails the match if a raw escape byte appears
  // before the quoted token; the token itself must show the four characters \x1b instead.
  EXPECT_EXIT(parseDesc("Version: \"0.19\"\nNegProp: \"\x1b[2Jcleared\"\n"),
              ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
              "^[^\x1b]*:2:\\(Column 10\\):\\(just read '\\\\x1b\\[2Jcleared'\\): integer expected\n$");
}

class IxoClassifyTest : public IxoTest::TermsFixture {};

TEST_F(IxoClassifyTest, ClassesAgainstTheLimitAndTheSetReport) {
  // Codes are given in order of first use, so these three lines must keep their order. In the
  // third, a is already known and only f gets a new code.
  Term_p a = terms->term("a"); // code 1
  Term_p b = terms->term("b"); // code 2
  Term_p c = terms->term("f(a)"); // code 3
  TSMCell tsm{0.5, 0};
  // The evaluations equal the term's code plus 0.5. Against the limit of 2.5, a value below it
  // gives class -1 and a value equal to or above it gives 1.
  TSMAdminCell admin{2.5, &tsm, sig}; // evaluations 1.5, 2.5, 3.5
  testing::internal::CaptureStdout();
  EXPECT_EQ(TSMTermClassify(&admin, a, &tsm), -1.0);
  EXPECT_EQ(TSMTermClassify(&admin, b, &tsm), 1.0); // at the limit
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Evaluation:  1.5000 Evaluation:  2.5000 ");

  // Each cell holds a term, its expected class and a weight. The term b evaluates to 2.5 and so
  // gets class 1 instead of the -1 given here; its 7 is left out of the sum, and the set yields 5
  // + 11 = 16.
  TSMClassifiedTermCell terms3[] = {{a, -1.0, 5}, {b, -1.0, 7}, {c, 1.0, 11}};
  NumTree_p set = nullptr;
  long keys[] = {30, 10, 20}; // walked 10 (b), 20 (c), 30 (a)
  for (int i = 0; i < 3; i++) {
    IntOrP term, unused;
    // The tree stores pointers into the local array, so the array must outlive every use of the
    // set.
    term.p_val = &terms3[i];
    unused.i_val = 0;
    NumTreeStore(&set, keys[i], term, unused);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(TSMClassifiedTermCheck(&admin, &terms3[0]), 1);
  EXPECT_EQ(TSMClassifySet(&admin, set), 5 + 11);
  fflush(stdout);
  // The single check prints no verdict and no line end, so its output shares the first line with
  // the report for b.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Evaluation:  1.5000  Termeval: -1.0000 "
            "Evaluation:  2.5000  Termeval: -1.0000 FAIL b\n"
            "Evaluation:  3.5000  Termeval:  1.0000 OKOK f(a)\n"
            "Evaluation:  1.5000  Termeval: -1.0000 OKOK a\n");
  NumTreeFree(set);
}
