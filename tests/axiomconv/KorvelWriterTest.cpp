/*
 * Calls the text helpers behind the converter directly, on formula fragments that still carry
 * their brackets and connectives. Several helpers pass state through their arguments: the sort
 * table grows from call to call, a cursor moves through the text, and premises and conclusions go
 * to one stream in turn. Expected values therefore depend on the order of the calls. Shell quoting
 * and file-name checks are covered last.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "FormulaLines.hpp"
#include "KorvelWriter.hpp"

using korvel::Strings;

TEST(KorvelWriterTest, SplittingAtomsAndPrefixes) {
  struct Row {
    const char* atom;
    Strings split;
  } atoms[] = {
      {":((p(X,Y)", {"p", "X", "Y"}}, {"eq_point(X, Y)", {"eq_point", "X", "Y"}},
      {">~q(X,Y))).", {"q", "X", "Y"}}, {"r(X,f(X))", {"r", "X", "f(X"}},
      {">$false)).", {"false))."}},       {")).", {}},
  };
  // Closing brackets go but an inner opening one stays, hence "f(X"; an atom without '(' keeps its
  // tail, hence "false)).".
  for (const Row& row : atoms) {
    EXPECT_EQ(korvel::extract_relation_specifics(row.atom), row.split) << row.atom;
  }
  EXPECT_EQ(korvel::extract_variables_string(",(![X,Y]"), (Strings{"X", "Y"}));
  EXPECT_EQ(korvel::extract_variables_string(">?[Z, W]"), (Strings{"Z", "W"}));
  EXPECT_EQ(korvel::extract_variables(",p"), Strings{});

  struct Operand {
    const char* in;
    const char* out;
  } operands[] = {{":((X_1", "X"}, {"Y)", "Y"}, {"((", ""}, {"a9b)", "a9b"}};
  // Leading punctuation is skipped and the first run of letters and digits kept, so "X_1" gives
  // "X", not "X1".
  for (const Operand& row : operands) {
    std::string s = row.in;
    korvel::only_letters_and_numbers(s);
    EXPECT_EQ(s, row.out) << row.in;
  }
}

TEST(KorvelWriterTest, SortTableOfAFormula) {
  Strings type;
  Strings name;
  // type and name are parallel: A is recorded as point, then L as ~line. The repeated point(A) and
  // the two-place inc(A,L) add no entry.
  EXPECT_EQ(korvel::transform_equalities(0, ":((point(A)", type, name), ":((point(A)");
  EXPECT_EQ(korvel::transform_equalities(0, "~line(L)", type, name), "~line(L)");
  EXPECT_EQ(korvel::transform_equalities(0, "point(A).", type, name), "point(A).");
  EXPECT_EQ(korvel::transform_equalities(0, "inc(A,L)", type, name), "inc(A,L)");
  EXPECT_EQ(name, (Strings{"A", "L"}));
  EXPECT_EQ(type, (Strings{"point", "~line"}));
  EXPECT_EQ(korvel::transform_equalities(0, "A!=A)", type, name), "neq_point(A, A)");
  // With 1 as first argument, A=L passes and takes A's sort; with 0 the same pair throws below.
  EXPECT_EQ(korvel::transform_equalities(1, "(A=L", type, name), "eq_point(A, L)");
  testing::internal::CaptureStderr();
  EXPECT_THROW(korvel::transform_equalities(0, "A=L", type, name), korvel::KorvelFormatError);
  EXPECT_THROW(korvel::transform_equalities(1, "line(A)", type, name), korvel::KorvelFormatError);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "There is an error in the format: \nVariables: A and L have different types\n"
            "There is an error in the format: \nVariable A has two different types assined: \nline and point\n");
}

TEST(KorvelWriterTest, UncalledHelpers) {
  const std::string text = ",![X,Y]:(p(X,Y)&q(Y)&r)";
  std::size_t cursor = 0;
  std::string name;
  int arity = -1;
  ASSERT_EQ(korvel::next_relation(text, cursor, name, arity), 1);
  EXPECT_EQ(name, "p");
  EXPECT_EQ(arity, 2);
  // The cursor was left behind p, so this call finds q.
  ASSERT_EQ(korvel::next_relation(text, cursor, name, arity), 1);
  EXPECT_EQ(name, "q");
  EXPECT_EQ(arity, 1);
  EXPECT_EQ(korvel::next_relation(text, cursor, name, arity), 0);  // r has no '('
  testing::internal::CaptureStderr();
  cursor = 0;
  // The variable list lacks its ']'. The result is 0, as at the end of the text, so only the
  // message tells the two apart.
  EXPECT_EQ(korvel::next_relation(",![X:p(X)", cursor, name, arity), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");

  EXPECT_TRUE(korvel::extract_relations_string("p(X)").empty());
  EXPECT_EQ(korvel::pozicija("b", {"a", "b"}), 1);
  EXPECT_EQ(korvel::pozicija("c", {"a", "b"}), -1);
  Strings branch{"Z", "X", "W"};
  korvel::izbaci(branch, {"X", "Y"});
  EXPECT_EQ(branch, (Strings{"Z", "W"}));
  // Spaces and tabs go, and so does everything after the closing '.'.
  std::string line = "fof( a , axiom ,\tp(X) ). rest";
  korvel::trim(line);
  EXPECT_EQ(line, "fof(a,axiom,p(X)).");

  std::ostringstream out;
  EXPECT_EQ(korvel::extract_premises(1, ",![X,Y]:(p(X,Y)", "geo.p", out), (Strings{"X", "Y"}));
  // X and Y hold 1 and 2 from the premises, so the new Z becomes 3, and its point line is repeated
  // in each branch.
  EXPECT_EQ(korvel::extract_conclusions(1, "=>?[Z]:(r(X,Z)|s(Y,Z)))).", {"X", "Y"}, out), 1);
  EXPECT_EQ(out.str(),
            "premises\n#geo\n\npoint(1)\npoint(2)\np(1, 2)\n\nconclusions\n\n"
            "point(3)\nr(1, 3)\n\n|\npoint(3)\ns(2, 3)\n\n\n");
  testing::internal::CaptureStderr();
  std::ostringstream rejected;
  EXPECT_TRUE(korvel::extract_premises(1, ",![X]:(p(X)|q(X))", "b", rejected).empty());
  EXPECT_EQ(korvel::extract_conclusions(1, "p(X)", {"X"}, rejected), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "We don't support branching in premises\nError in the format of the conclusion of a theorem\n");
}

TEST(FormulaLinesTest, ShellWordsAndPlainNames) {
  struct Row {
    const char* in;
    const char* word;
  } rows[] = {
      {"t1", "t1"},
      {"a-b_c.9", "a-b_c.9"},
      {"", "''"},
      {"th'q", "'th'\\''q'"},
      {"th\"q", "'th\"q'"},
      {"th$(touch${IFS}pwned)", "'th$(touch${IFS}pwned)'"},
      {"my prob;x", "'my prob;x'"},
  };
  // A quote inside a word closes the quoting, is escaped, and reopens it; an empty word becomes ''
  // so that it still counts as an argument.
  for (const Row& row : rows) {
    EXPECT_EQ(coherent::shell_word(row.in), row.word) << row.in;
  }
  // The second argument is the greatest length allowed: "th;touch" has 8 characters, so 8 passes
  // and 7 does not.
  EXPECT_TRUE(coherent::is_plain_file_name("th;touch", 8));
  EXPECT_FALSE(coherent::is_plain_file_name("th;touch", 7));
  for (const char* bad : {"", "a/b", "..", "a..b", "/x"}) {
    EXPECT_FALSE(coherent::is_plain_file_name(bad, 100)) << bad;
  }
}
