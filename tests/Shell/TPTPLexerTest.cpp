/*
 * Checks the token stream, error messages and line numbers of TPTPLexer, and the way it and
 * LispLexer report a failing input. Most tests flatten a whole run into one string with tokensOf
 * and compare it with a string put together by tok, or with the expected message. Tests about
 * positions drive readToken themselves, since the flattened form carries no line numbers. Each run
 * stops at TT_EOF or at the first error.
 */
#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Shell/LexerException.hpp"
#include "Shell/LispLexer.hpp"
#include "Shell/TPTPLexer.hpp"
#include "Shell/TptpTestSupport.hpp"

using namespace Shell;

namespace {

// "type:text" of every token up to and including TT_EOF, or the lexer's
// report.
std::string tokensOf(const std::string& text) {
  std::string out;
  // An error leaves the loop from inside readToken, so the lambda ends early and reportOf returns
  // the message in place of "<no error>".
  std::string report = TptpTestSupport::reportOf([&] {
    std::istringstream input(text);
    TPTPLexer lexer(input);
    Token token;
    do {
      lexer.readToken(token);
      out += std::to_string(token.type) + ":" + token.text + " ";
    } while (token.type != TT_EOF);
  });
  // Tokens read before an error are dropped: an error case checks the message alone, not what came
  // ahead of it.
  return report == "<no error>" ? out : report;
}

// Must give exactly the format tokensOf writes, with the type as a number and the space at the
// end, or every comparison of tokens fails.
std::string tok(TokenType type, const std::string& text) { return std::to_string(type) + ":" + text + " "; }

} // namespace

TEST(TPTPLexerTest, TokensOfValidInput) {
  struct Case {
    const char* input;
    std::string tokens;
  };
  const std::string eof = tok(TT_EOF, "");
  // Some cases mark where a token ends or which type wins. A minus directly before digits belongs
  // to the integer; 1e5 is no number but 1 followed by the name e5; $trueish is read whole and not
  // as $true plus a rest. Quotes and escapes are removed from the text, and quoting makes a plain
  // name of '$true' and 'Abc', which unquoted would be a constant and a variable. Extra stars
  // before the closing slash still end a comment.
  const Case cases[] = {
      {"p(X)", tok(TT_NAME, "p") + tok(TT_LPAR, "(") + tok(TT_VAR, "X") + tok(TT_RPAR, ")") + eof},
      {"! [X] : ~ p", tok(TT_FORALL, "!") + tok(TT_LBRA, "[") + tok(TT_VAR, "X") + tok(TT_RBRA, "]") +
                          tok(TT_COLON, ":") + tok(TT_NOT, "~") + tok(TT_NAME, "p") + eof},
      {"a!=b a<=b", tok(TT_NAME, "a") + tok(TT_NEQ, "!=") + tok(TT_NAME, "b") + tok(TT_NAME, "a") +
                        tok(TT_REVERSE_IMP, "<=") + tok(TT_NAME, "b") + eof},
      {"<=> <~> => & | ++ -- = ? .", tok(TT_IFF, "<=>") + tok(TT_XOR, "<~>") + tok(TT_IMP, "=>") +
                                         tok(TT_AND, "&") + tok(TT_OR, "|") + tok(TT_PP, "++") +
                                         tok(TT_MM, "--") + tok(TT_EQUAL, "=") + tok(TT_EXISTS, "?") +
                                         tok(TT_DOT, ".") + eof},
      {"12 -12 3.14 0.5)", tok(TT_INTEGER, "12") + tok(TT_INTEGER, "-12") + tok(TT_REAL, "3.14") +
                               tok(TT_REAL, "0.5") + tok(TT_RPAR, ")") + eof},
      {"1e5", tok(TT_INTEGER, "1") + tok(TT_NAME, "e5") + eof},
      {"$true $false $trueish $greater", tok(TT_TRUE, "$true") + tok(TT_FALSE, "$false") +
                                             tok(TT_NAME, "$trueish") + tok(TT_NAME, "$greater") + eof},
      {"'Hello World' 'it\\'s' 'a\\\\b' 'Abc' '$true'", tok(TT_NAME, "Hello World") + tok(TT_NAME, "it's") +
                                                           tok(TT_NAME, "a\\b") + tok(TT_NAME, "Abc") +
                                                           tok(TT_NAME, "$true") + eof},
      {"/* a % b */ p", tok(TT_NAME, "p") + eof},
      {"/* x **/ p /***/ q", tok(TT_NAME, "p") + tok(TT_NAME, "q") + eof},
      {"p /* c */", tok(TT_NAME, "p") + eof},
      {"% comment without line end", eof},
      {"", eof},
      {"a_B9 _x", tok(TT_NAME, "a_B9") + tok(TT_VAR, "_x") + eof},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.tokens, tokensOf(c.input)) << c.input;
  }
}

TEST(TPTPLexerTest, ErrorsCarryTheirPosition) {
  struct Case {
    const char* input;
    const char* report;
  };
  const Case cases[] = {
      {"![X]:~p(X)", "Lexer exception: illegal symbolic character :~ in line 1"},
      {"\n\n~~p", "Lexer exception: illegal symbolic character ~~ in line 3"},
      {"- 5", "Lexer exception: illegal symbolic character - in line 1"},
      {"a + b", "Lexer exception: illegal symbolic character + in line 1"},
      {"a < b", "Lexer exception: illegal symbolic character < in line 1"},
      {"12.)", "Lexer exception: incorrect number format in 12. in line 1"},
      {"12.", "Lexer exception: incorrect number format in 12. at end of input"},
      {"/* never closed", "Lexer exception: non-terminated comment at end of input"},
      {"/* never closed *", "Lexer exception: non-terminated comment at end of input"},
      {"/", "Lexer exception: illegal character after '/'  at end of input"},
      {"/x", "Lexer exception: illegal character after '/'  in line 1"},
      {"*", "Lexer exception: illegal character '*' in line 1"},
      {"a*b", "Lexer exception: illegal character * in line 1"},
      {"p/* c */", "Lexer exception: illegal character / in line 1"},
      {"\"a\"", "Lexer exception: illegal character \" in line 1"},
      {"a;", "Lexer exception: illegal character ; in line 1"},
      {"'abc", "Lexer exception: file ended while reading quoted string  at end of input"},
      {"'a\\b'", "Lexer exception: invalid escape sequence in quoted string  in line 1"},
      // the current character is the line end of line 2: line 2, not 3
      {"a\n12.\nb", "Lexer exception: incorrect number format in 12. in line 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, tokensOf(c.input)) << c.input;
  }
}

// A name reaches the output as it was read, so a quoted name holds no
// control character: a NUL or a line end there would start a mark or a
// line of the output's own. Bytes above 127 (UTF-8 text) are kept. The
// messages show a character that is not printable by its code; comments
// are skipped whatever they hold.
TEST(TPTPLexerTest, NamesHoldNoControlCharacters) {
  using namespace std::string_literals;
  struct Case {
    // A std::string, because some inputs contain NUL: a const char* would be cut there. Those
    // literals need the s suffix to keep their full length.
    std::string input;
    std::string outcome;
  };
  const std::string eof = tok(TT_EOF, "");
  const Case cases[] = {
      {"'p\0B'(X)"s, "Lexer exception: non-printable character \\x00 in quoted string in line 1"},
      {"'f\0W'"s, "Lexer exception: non-printable character \\x00 in quoted string in line 1"},
      {"\n\n'a\n% SZS status Theorem for x'", "Lexer exception: line end in quoted string in line 3"},
      {"'a\r\nb'", "Lexer exception: line end in quoted string in line 1"},
      {"'a\rb'", "Lexer exception: line end in quoted string in line 1"},
      {"'a\tb'", "Lexer exception: non-printable character \\x09 in quoted string in line 1"},
      {"'\x1b[2J'", "Lexer exception: non-printable character \\x1b in quoted string in line 1"},
      {"'a\x7f'", "Lexer exception: non-printable character \\x7f in quoted string in line 1"},
      {"'a\\\0'"s, "Lexer exception: non-printable character \\x00 in quoted string in line 1"},
      {"'caf\xc3\xa9 ~ \\'!'", tok(TT_NAME, "caf\xc3\xa9 ~ '!") + eof},
      {"p\0"s, "Lexer exception: illegal character \\x00 in line 1"},
      {"\x01p", "Lexer exception: illegal character \\x01 in line 1"},
      {"p\x7f", "Lexer exception: illegal character \\x7f in line 1"},
      {"\xc3\xa9", "Lexer exception: illegal character \\xc3 in line 1"},
      {"\"a\0b\""s, "Lexer exception: illegal character \" in line 1"},
      {"% a\0b\x01\x1b\xff\n/* \0\n\x7f */ p"s, tok(TT_NAME, "p") + eof},
  };
  for (const Case& c : cases) {
    // PrintToString escapes control characters, so a failing case does not send them raw to the
    // terminal.
    EXPECT_EQ(c.outcome, tokensOf(c.input)) << testing::PrintToString(c.input);
  }
}

TEST(TPTPLexerTest, LinesCountEveryLineEndOnce) {
  std::istringstream input("% comment\np\n\n-\n5 -\n7 q");
  TPTPLexer lexer(input);
  Token token;
  std::vector<std::pair<std::string, int>> seen;
  // "-\n5": the minus is looked ahead of; the line end after it is still
  // counted once.
  std::string report = TptpTestSupport::reportOf([&] {
    do {
      lexer.readToken(token);
      seen.push_back({token.text, token.line});
    } while (token.type != TT_EOF);
  });
  EXPECT_EQ("Lexer exception: illegal symbolic character - in line 4", report);
  // The minus throws before push_back is reached, so only p was recorded.
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("p", seen[0].first);
  EXPECT_EQ(2, seen[0].second);

  std::istringstream second("a\n-5\nb\n");
  TPTPLexer lexer2(second);
  lexer2.readToken(token);
  lexer2.readToken(token);
  EXPECT_EQ("-5", token.text);
  EXPECT_EQ(2, token.line);
  lexer2.readToken(token);
  EXPECT_EQ(3, token.line);
  lexer2.readToken(token);
  EXPECT_EQ(TT_EOF, token.type);
  EXPECT_EQ(4, token.line);
}

// Line ends may be written as "\n", "\r\n" or a lone "\r": each ends a line
// comment and counts one line, so positions agree for all three.
TEST(TPTPLexerTest, AllThreeLineEndsEndCommentsAndCountOnce) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // Puts the line end after every part, the last included, so the part at index i stands on line
    // i + 1.
    auto lines = [end](std::initializer_list<const char*> parts) {
      std::string text;
      for (const char* part : parts) {
        text += std::string(part) + end;
      }
      return text;
    };
    std::istringstream input(lines({"% comment", "p", "", "q % c", "/* a", "b */ r", "-", "5"}));
    TPTPLexer lexer(input);
    Token token;
    std::string seen;
    std::string report = TptpTestSupport::reportOf([&] {
      do {
        lexer.readToken(token);
        seen += token.text + "@" + std::to_string(token.line) + " ";
      } while (token.type != TT_EOF);
    });
    EXPECT_EQ("p@2 q@4 r@6 ", seen) << "line end " << testing::PrintToString(end);
    EXPECT_EQ("Lexer exception: illegal symbolic character - in line 7", report)
        << "line end " << testing::PrintToString(end);
    // the current character is the line end of line 2
    EXPECT_EQ("Lexer exception: incorrect number format in 12. in line 2", tokensOf(lines({"a", "12.", "b"})))
        << "line end " << testing::PrintToString(end);
  }
  // "\n\r" is two line ends
  EXPECT_EQ("Lexer exception: illegal character ; in line 3", tokensOf("a\n\r;"));
}

// A failed read (a file buffer throws then) ends the token stream with the
// lexers' own error, for both lexers on the shared base.
TEST(TPTPLexerTest, ReadErrorsAreLexerErrors) {
  // Its text, then a read error.
  class FailingBuffer : public std::streambuf {
  public:
    // The whole text is the read area from the start, so underflow is not called before the last
    // character is consumed. The area points into _text, which is why the buffer keeps its own
    // copy.
    explicit FailingBuffer(const char* text) : _text(text) { setg(_text.data(), _text.data(), _text.data() + _text.size()); }

  protected:
    // The read functions of std::istream catch this and set badbit, by default without throwing
    // again. A lexer that took every failed read for the end of input would therefore finish
    // normally, and the test would see "<no error>".
    int_type underflow() override { throw std::ios_base::failure("read error"); }

  private:
    std::string _text;
  };
  // Takes the base class, so that one loop serves both lexers.
  auto readAll = [](Lexer& lexer) {
    return TptpTestSupport::reportOf([&] {
      Token token;
      do {
        lexer.readToken(token);
      } while (token.type != TT_EOF);
    });
  };
  FailingBuffer tptpText("fof(a, axiom,\np");
  std::istream tptpInput(&tptpText);
  TPTPLexer tptp(tptpInput);
  EXPECT_EQ("Lexer exception: cannot read the input in line 2", readAll(tptp));
  FailingBuffer lispText("(a\n(b");
  std::istream lispInput(&lispText);
  LispLexer lisp(lispInput);
  EXPECT_EQ("Lexer exception: cannot read the input in line 2", readAll(lisp));
}

TEST(TPTPLexerTest, LongTokensAreReadWhole) {
  // Lengths far above those of ordinary tokens, so that a cut or split text would show. The second
  // is upper case and is a name only through its quotes.
  std::string name(5000, 'a');
  std::string quoted = "'" + std::string(3000, 'Q') + "'";
  EXPECT_EQ(tok(TT_NAME, name) + tok(TT_NAME, std::string(3000, 'Q')) + tok(TT_EOF, ""),
            tokensOf(name + " " + quoted));
}

TEST(TPTPLexerTest, TypeNames) {
  EXPECT_EQ("(", Token::typeName(TT_LPAR));
  EXPECT_EQ("|", Token::typeName(TT_OR));
  EXPECT_EQ("<end-of-file>", Token::typeName(TT_EOF));
  // The casts tie these names to the numeric values of their types, so moving them within the enum
  // makes the checks fail.
  EXPECT_EQ("QUOTED_STRING", Token::typeName(static_cast<TokenType>(34)));
  EXPECT_EQ("ADD_ASSUMPTION", Token::typeName(static_cast<TokenType>(93)));
  EXPECT_EQ("<user value>", Token::typeName(TT_USER_VALUE));
  // A type without a name gives an empty string, even though the lexer does produce this one, for
  // "<=".
  EXPECT_EQ("", Token::typeName(TT_REVERSE_IMP));
}
