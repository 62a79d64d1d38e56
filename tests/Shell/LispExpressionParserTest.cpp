/*
 * Runs short Lisp texts through LispLexer and LispExpressionParser and checks the resulting tree
 * or the exact error report. Most tests go through read, which chains stream, lexer and parser,
 * turns the tree back into text and frees it. One test walks the tree itself. The caller of parse
 * releases the result with Expression::destroy on the root.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Shell/LispExpressionParser.hpp"
#include "Shell/LispLexer.hpp"
#include "Shell/TptpTestSupport.hpp"

using Shell::LispExpressionParser;

namespace {

typedef LispExpressionParser::Expression Expression;

// The root's text form, or the report of the error.
std::string read(const std::string& text) {
  std::string out;
  std::string report = TptpTestSupport::reportOf([&] {
    std::istringstream input(text);
    Shell::LispLexer lexer(input);
    LispExpressionParser parser(lexer);
    Expression* root = parser.parse();
    out = root->toString();
    Expression::destroy(root);
  });
  // If parsing throws, out stays empty and the report is returned instead, so one string
  // comparison covers both outcomes.
  return report == "<no error>" ? out : report;
}

} // namespace

TEST(LispExpressionParserTest, TreesAndTheirTextForms) {
  struct Case {
    const char* input;
    const char* text;
  };
  // The root is a list around the whole input, so empty input gives "()" and "()" gives "(())". A
  // number ends at the first letter, which splits 12ab in two. Quoted names keep their bars but
  // lose their escapes: |x\|y| comes out as |x|y|.
  const Case cases[] = {
      {"", "()"},
      {"; only a comment\n", "()"},
      {"(a (b c)) d", "((a (b c)) d)"},
      {"()", "(())"},
      {"(f -1 2.5)", "((f -1 2.5))"},
      {"; ( not a list\nx", "(x)"},
      {"x;y z\nw", "(x w)"},
      {"12ab", "(12 ab)"},
      {"|a b| |x\\|y| |a\\\\b|", "(|a b| |x|y| |a\\b|)"},
      {"(\n\ta\r\n)", "((a))"},
      {"'q\"#", "('q\"#)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, read(c.input)) << c.input;
  }
}

TEST(LispExpressionParserTest, Errors) {
  struct Case {
    const char* input;
    const char* report;
  };
  const Case cases[] = {
      {")", "Parser exception: unmatched right parenthesis in line 1 at )"},
      {"(a) b)", "Parser exception: unmatched right parenthesis in line 1 at )"},
      {"(a", "Parser exception: unmatched left parenthesis in line 1 at "},
      {"(a\n(b)\n", "Parser exception: unmatched left parenthesis in line 3 at "},
      {"|a\\qb|", "Lexer exception: invalid escape sequence in quoted string  in line 1"},
      {"|abc", "Lexer exception: file ended while reading quoted string  at end of input"},
      {"(12.)", "Lexer exception: incorrect number format in 12. in line 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, read(c.input)) << c.input;
  }
}

// Names reach the output and the translator's messages as they were read,
// so neither a name nor a |quoted| name holds a control character (blanks
// end a name); bytes above 127 are kept; comments are skipped whatever
// they hold.
TEST(LispExpressionParserTest, NamesHoldNoControlCharacters) {
  using namespace std::string_literals;
  struct Case {
    std::string input;
    std::string outcome;
  };
  // The s suffix keeps the zero bytes, since a plain literal would be cut at the first one on
  // conversion to std::string. Tab, form feed and carriage return separate names outside bars but
  // are errors inside. A line end within bars would make the rest of the name start an output
  // line, here one that reads like a status line.
  const Case cases[] = {
      {"(p\0B x)"s, "Lexer exception: non-printable character \\x00 in name in line 1"},
      {"(p \x01)", "Lexer exception: non-printable character \\x01 in name in line 1"},
      {"(p x\x7f)", "Lexer exception: non-printable character \\x7f in name in line 1"},
      {"\n(|p\0W| x)"s, "Lexer exception: non-printable character \\x00 in quoted string in line 2"},
      {"(|a\n% SZS status Theorem| x)", "Lexer exception: line end in quoted string in line 1"},
      {"(|a\r\nb|)", "Lexer exception: line end in quoted string in line 1"},
      {"(|a\tb|)", "Lexer exception: non-printable character \\x09 in quoted string in line 1"},
      {"(|caf\xc3\xa9 x| \xc3\xa9t\xc3\xa9)", "((|caf\xc3\xa9 x| \xc3\xa9t\xc3\xa9))"},
      {"(a\tb\fc\rd) ; \0\x01\x7f\n e"s, "((a b c d) e)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.outcome, read(c.input)) << testing::PrintToString(c.input);
  }
}

// A comment ends at a line end of any of the three kinds, and each line end
// counts one line.
TEST(LispExpressionParserTest, AllThreeLineEndsEndCommentsAndCountOnce) {
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    // If the comment did not end at this line end, it would swallow the rest of the input and the
    // result would be "()".
    EXPECT_EQ("(x (y))", read("; ( comment" + end + "x" + end + "(y ; z" + end + ")")) << testing::PrintToString(end);
    EXPECT_EQ("Parser exception: unmatched right parenthesis in line 3 at )",
              read("; c" + end + "(a" + end + "))" + end))
        << testing::PrintToString(end);
    EXPECT_EQ("Lexer exception: incorrect number format in 12. in line 2", read("a" + end + "12." + end))
        << testing::PrintToString(end);
  }
}

TEST(LispExpressionParserTest, StructureOfTheTree) {
  std::istringstream input("(a (b c)) d");
  Shell::LispLexer lexer(input);
  LispExpressionParser parser(lexer);
  Expression* root = parser.parse();
  ASSERT_EQ(Expression::LIST, root->tag);
  EXPECT_EQ("?", root->text);
  ASSERT_EQ(2u, LispExpressionParser::ExpressionList::length(root->children));
  Expression* first = root->children->head();
  EXPECT_EQ(Expression::LIST, first->tag);
  EXPECT_EQ("?", first->text);
  Expression* d = root->children->tail()->head();
  EXPECT_EQ(Expression::ATOM, d->tag);
  EXPECT_EQ("d", d->text);
  EXPECT_EQ(nullptr, d->children);
  // The nodes first and d belong to this tree, so they must not be used after this call.
  Expression::destroy(root);
}

// Nesting is bounded by memory only: reading, printing and freeing use no
// stack per level.
TEST(LispExpressionParserTest, DeepListsNeedNoStack) {
  const int depth = 100000;
  std::string text = std::string(depth, '(') + "x" + std::string(depth, ')');
  // The root adds one more pair of parentheses around the 100000 in the input.
  EXPECT_EQ("(" + text + ")", read(text));
}
