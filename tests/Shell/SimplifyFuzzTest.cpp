/*
 * Feeds seeded random and mutated texts to the Simplify and SMT readers and checks that they end
 * in a result or an accepted error. Random nested lists and edited fixtures go through lexer,
 * parser and translator, and checkTimed judges the outcome string and the time taken. A second
 * test parses the same lines under three line endings and compares the printed trees or error
 * reports. Translation works on the global options, so the first test saves and restores them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/LexerException.hpp"
#include "Shell/LispExpressionParser.hpp"
#include "Shell/LispLexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/ParserException.hpp"
#include "Shell/SMTLexer.hpp"
#include "Shell/SimplifySyntaxTranslator.hpp"
#include "Shell/SmtBenchmarkParser.hpp"
#include "Shell/TptpTestSupport.hpp"

namespace {

typedef Shell::LispExpressionParser::Expression Expression;

// The words mix keywords, sort names, plain names and numbers, so lists come out both well formed
// and misplaced. 99999999999 does not fit in 32 bits, and |q n| is a quoted name with a space
// inside.
const char* const WORDS[] = {"AND", "OR", "NOT", "IMPLIES", "IFF", "EQ", "NEQ", "DISTINCT", "FORALL", "EXISTS",
                             "LET", "TERM", "FORMULA", "ITE", "TRUE", "FALSE", "DEFPRED", "DEFOP", "DEFTYPE",
                             "BG_PUSH", "SETPARAMETER", "LBLPOS", "LBL", "PATS", "MPAT", ":TYPE", ":BUILTIN", "Int",
                             "bool", "BitVec", "DBG_VALID", "P", "Q", "f", "g", "a", "b", "x", "y", "+", "<", "=",
                             "0", "12", "-7", "2.5", "99999999999", "|q n|"};

// A random expression of lists of 0 to 5 elements, at most `depth` deep.
std::string randomExpression(std::mt19937& random, int depth) {
  // At depth 0 a word is certain, which ends the recursion; above that a word is picked about one
  // time in three.
  if (depth == 0 || random() % 3 == 0) {
    return WORDS[random() % (sizeof(WORDS) / sizeof(WORDS[0]))];
  }
  std::string text = "(";
  int n = static_cast<int>(random() % 6);
  for (int i = 0; i < n; i++) {
    text += (i ? " " : "") + randomExpression(random, depth - 1);
  }
  return text + ")";
}

// Makes one to three edits, each on the result of the one before, and stops early once an erase
// has emptied the text, since the modulo below needs a nonzero size.
std::string mutate(std::string text, std::mt19937& random) {
  static const std::string interesting = "() |\\;:{}.-0aX";
  int edits = 1 + static_cast<int>(random() % 3);
  for (int e = 0; e < edits && !text.empty(); e++) {
    size_t at = random() % text.size();
    switch (random() % 3) {
    case 0:
      text[at] = interesting[random() % interesting.size()];
      break;
    case 1:
      text.erase(at, 1 + random() % 8);
      break;
    default:
      // The copied piece is a separate string before the insert begins, so it may overlap the
      // insertion point. The position may equal text.size(), which appends.
      text.insert(random() % (text.size() + 1), text.substr(at, 1 + random() % 20));
      break;
    }
  }
  return text;
}

// The outcome of one input: "ok", "error" for one of the readers' own
// errors, or a description of anything else.
std::string translateOnce(const std::string& text) {
  // Declared outside the try so that a tree whose translation threw can still be destroyed below.
  // It stays null when the parser itself throws.
  Expression* root = nullptr;
  try {
    std::istringstream input(text);
    Shell::LispLexer lexer(input);
    Shell::LispExpressionParser parser(lexer);
    root = parser.parse();
    Shell::SimplifySyntaxTranslator translator;
    translator.units(root);
  } catch (const Shell::ParserException&) {
  } catch (const Shell::LexerException&) {
  } catch (const Lib::UserErrorException&) {
  } catch (const Lib::Exception& exception) {
    // The handlers above take the accepted derived types, so what arrives here is either a plain
    // Lib::Exception, which is accepted too, or another derived type, which is reported by name.
    // Accepted errors fall through to "ok".
    if (typeid(exception) != typeid(Lib::Exception)) {
      return std::string("unexpected ") + typeid(exception).name();
    }
  } catch (...) {
    return "unexpected exception";
  }
  if (root) {
    Expression::destroy(root);
  }
  return "ok";
}

// Stricter than translateOnce: here a plain Lib::Exception lands in the last handler and counts as
// unexpected.
std::string readSmtOnce(const std::string& text) {
  try {
    std::istringstream input(text);
    Shell::SMTLexer lexer(input);
    Shell::SmtBenchmarkParser parser(lexer);
    Shell::SmtBenchmarkParser::destroy(parser.parseBenchmark());
  } catch (const Shell::ParserException&) {
  } catch (const Shell::LexerException&) {
  } catch (...) {
    return "unexpected exception";
  }
  return "ok";
}

const char* const FIXTURES[] = {
    "(DEFTYPE b :BUILTIN bool) (DEFTYPE A) (DEFOP p b A b) (p (AND q r) c)",
    "(BG_PUSH (AND (P a) (AND (Q a) (R a))) (S a)) (DISTINCT a b c)",
    "(FORALL (x :TYPE b y) (PATS (f x)) (LET ((TERM z (f x)) (FORMULA q (R z))) (IMPLIES q (EQ (ITE q x y) z))))",
    "(DEFPRED (p x y) (OR (Q x y) (NEQ x 12))) (EXISTS (x) (p x (+ x 1)))",
};

const char* const SMT =
    "(benchmark b :logic QF_RDL :extrafuns ((x Real) (y Real)) :extrapreds ((p)) :source { text }\n"
    ":formula (and (< (- x y) 2) (not (= x y)) (or (p) (iff (p) (xor (p) (p)))) (> (f x :named {n}) 2.5))\n"
    ":status sat)";

// The time is compared after run returns, so a slow input is reported but an endless one is not
// interrupted. EXPECT keeps the loop going after a failure.
template <typename Run>
void checkTimed(const std::string& text, Run run) {
  auto start = std::chrono::steady_clock::now();
  std::string outcome = run(text);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ("ok", outcome) << text;
  EXPECT_LT(seconds, 10.0) << text;
}

} // namespace

TEST(SimplifyFuzzTest, RandomAndMutatedInputsEndCleanly) {
  Shell::Options saved = *Lib::globalContext.options;
  // The fixed seed gives the same sequence of draws on each run, so a failing text can be met
  // again.
  std::mt19937 random(20261215);
  // Translation errors are printed to standard error; capturing keeps thousands of them out of the
  // test output. The matching GetCapturedStderr call ends the capture and drops the text.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2000; i++) {
    std::string text;
    for (int k = 1 + static_cast<int>(random() % 3); k > 0; k--) {
      text += randomExpression(random, 5) + "\n";
    }
    checkTimed(text, translateOnce);
  }
  for (int i = 0; i < 1000; i++) {
    checkTimed(mutate(FIXTURES[random() % (sizeof(FIXTURES) / sizeof(FIXTURES[0]))], random), translateOnce);
    checkTimed(mutate(SMT, random), readSmtOnce);
  }
  testing::internal::GetCapturedStderr();
  *Lib::globalContext.options = saved;
}

// Expressions over several lines with comments read alike with "\n",
// "\r\n" and lone "\r" line ends: the same tree, or the same error at the
// same line (a quoted name may hold a line end).
TEST(SimplifyFuzzTest, LineEndsReadAlike) {
  std::mt19937 random(20270105);
  const int texts = 500;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  int tried = 0;
  for (int i = 0; i < texts; i++) {
    std::vector<std::string> lines;
    for (int k = 1 + static_cast<int>(random() % 4); k > 0; k--) {
      std::string line = randomExpression(random, 3);
      // An edit can leave a quoted name or a list open, so that it runs on into the following
      // lines and takes in their line ends.
      line = mutate(line, random);
      if (random() % 3 == 0) {
        // The comment holds an opening parenthesis with no partner: if a line end failed to close
        // the comment, or the comment were read as code, the tree would change.
        line += " ; (" + randomExpression(random, 2);
      }
      lines.push_back(line);
    }
    std::string first;
    for (const char* end : ends) {
      std::string text;
      for (const std::string& line : lines) {
        text += line + end;
      }
      std::string outcome;
      try {
        std::istringstream input(text);
        Shell::LispLexer lexer(input);
        Shell::LispExpressionParser parser(lexer);
        Expression* root = parser.parse();
        outcome = TptpTestSupport::withNewlines(root->toString());
        Expression::destroy(root);
      } catch (const Lib::Exception& exception) {
        std::ostringstream out;
        exception.report(out);
        outcome = TptpTestSupport::withNewlines(out.str());
      } catch (...) {
        outcome = "unexpected exception";
      }
      tried++;
      // Compares pointers, not texts: end is a copy of the array element, so this holds in the
      // first pass, whose "\n" outcome is the reference for the other two.
      if (end == ends[0]) {
        first = outcome;
      }
      EXPECT_NE("unexpected exception", outcome) << text;
      // PrintToString shows the line ends as escapes, which would be invisible if the text were
      // printed raw.
      EXPECT_EQ(first, outcome) << testing::PrintToString(text);
    }
  }
  std::cout << "tried " << tried << " inputs\n";
  EXPECT_EQ(texts * 3, tried);
}
