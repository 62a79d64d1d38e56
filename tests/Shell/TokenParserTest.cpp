/*
 * Drives the token-level steps of TokenParser by hand on short strings and checks its error
 * reports, its buffer of tokens read ahead and its numbering of variables. Text goes from a string
 * stream through a TPTPLexer into an OpenParser. Each of the three is built on the one before it,
 * so they are declared in that order and share a scope.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Shell/TPTPLexer.hpp"
#include "Shell/TokenParser.hpp"
#include "Shell/TptpTestSupport.hpp"

using namespace Shell;

namespace {

// Opens the token-level steps to the tests.
class OpenParser : public TokenParser {
public:
  explicit OpenParser(Lexer& lexer) : TokenParser(lexer) {}
  using TokenParser::consumeToken;
  using TokenParser::currentToken;
  using TokenParser::expectKeyword;
  using TokenParser::lookAhead;
  using TokenParser::nextToken;
  using TokenParser::popToken;
  using TokenParser::variableNumber;
};

// The report of an action on a parser over text.
template <typename Action>
std::string reportOn(const std::string& text, Action action) {
  std::istringstream input(text);
  TPTPLexer lexer(input);
  OpenParser parser(lexer);
  return TptpTestSupport::reportOf([&] { action(parser); });
}

} // namespace

TEST(TokenParserTest, ErrorsNameTheLineAndTextOfTheToken) {
  EXPECT_EQ("Parser exception: ( expected in line 3 at )",
            reportOn("\n\n)", [](OpenParser& p) { p.consumeToken(TT_LPAR); }));
  EXPECT_EQ("Parser exception: , expected in line 2 at ",
            reportOn("a\n", [](OpenParser& p) {
              p.consumeToken(TT_NAME);
              p.consumeToken(TT_COMMA);
            }));
  EXPECT_EQ("Parser exception: keyword 'benchmark' expected in line 1 at bench",
            reportOn("bench", [](OpenParser& p) {
              p.currentToken();
              p.expectKeyword("benchmark");
            }));
  EXPECT_EQ("Parser exception: token buffer capacity exceeded in line 1 at d",
            reportOn("a b c d", [](OpenParser& p) {
              // Three tokens fit in the buffer. The fourth call has already read d when it finds
              // no room, so the report names d.
              for (int i = 0; i < 4; i++) {
                p.nextToken();
              }
            }));
}

TEST(TokenParserTest, RingKeepsOrderAndPoppedTokens) {
  std::istringstream input("a b c d");
  TPTPLexer lexer(input);
  OpenParser parser(lexer);
  // Looking ahead first makes the parser buffer a, b and c, yet a must remain the current token.
  EXPECT_EQ("c", parser.lookAhead(2).text);
  EXPECT_EQ("a", parser.currentToken().text);
  // A reference and not a copy, so that the check after popToken reads the buffer slot itself.
  Token& popped = parser.currentToken();
  parser.popToken();
  // A popped token keeps its record until its slot is reused.
  EXPECT_EQ("a", popped.text);
  EXPECT_EQ("b", parser.currentToken().text);
  parser.popToken();
  parser.popToken();
  EXPECT_EQ("d", parser.currentToken().text);
  parser.popToken();
  EXPECT_EQ(TT_EOF, parser.currentToken().type);
}

TEST(TokenParserTest, VariablesAreNumberedInOrderOfFirstUse) {
  std::istringstream input("X Y X Z");
  TPTPLexer lexer(input);
  OpenParser parser(lexer);
  std::string numbers;
  for (int i = 0; i < 4; i++) {
    numbers += std::to_string(parser.variableNumber(parser.currentToken()));
    parser.popToken();
  }
  // X gets 0 and Y gets 1, the second X finds its 0 again, and Z takes the next number, 2.
  EXPECT_EQ("0102", numbers);
}
