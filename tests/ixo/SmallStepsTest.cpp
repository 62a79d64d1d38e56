/*
 * Builds small clauses from literal text and checks clause-splitting decisions, source
 * annotations, date padding, TPTP directory setup and answer printing and removal. The clause
 * tests share one fixture that turns strings into literal lists, while expected output is compared
 * as captured text. Calls that end in a recorder are checked through ClauseSplitLastCall and
 * DocClauseLastCall, which are global and so are reset before the calls they count. Some tests
 * also change GlobalOut or the TPTP environment variable, and put back or reset what later tests
 * may read.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "ixo/clockprint.h"
#include "ixo/iosetup.h"
#include "ixo/replytuples.h"
#include "ixo/rest/errors.h"
#include "ixo/splitgate.h"
#include "ixo/srcinfo.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::captureOutput;

namespace {

// Literals from text: "p(a)", "~q" and answer literals "$answer(tuple(a,b))".
class LiteralsFixture : public IxoTest::TermsFixture {
protected:
  // The base set-up has to run first, because the next line already uses sig. The arity 1 fits the
  // literals' form: $answer takes a single tuple(...) argument.
  void SetUp() override {
    IxoTest::TermsFixture::SetUp();
    sig->answer_code = SigInsertId(sig, "$answer", 1);
  }

  // Appends through a pointer to the last next field, so the literals keep the order of the
  // strings. An empty vector leaves list null and gives a clause without literals. The caller
  // frees the clause or hands it to a set.
  Clause_p clauseOf(const std::vector<std::string>& literals) {
    Eqn_p list = nullptr;
    Eqn_p* tail = &list;
    for (const std::string& text : literals) {
      bool positive = text[0] != '~';
      Eqn_p eqn = EqnAlloc(terms->term(positive ? text : text.substr(1)), nullptr, sig, positive);
      // Both prefixes are tested on the text, so a negated answer literal is flagged as well;
      // rfind with position 0 matches only at the start.
      if (text.rfind("$answer", 0) == 0 || text.rfind("~$answer", 0) == 0) eqn->properties |= EPIsAnswerLit;
      *tail = eqn;
      tail = &eqn->next;
    }
    return ClauseAlloc(list);
  }
};

} // namespace

class IxoSplitGateTest : public LiteralsFixture {};

// The rows turn on the signs of the literals: p, ~q has one positive literal, so it counts as Horn
// and mixed but not as non-Horn, while p, q has two and is non-Horn. The last row combines three
// classes, none of which fits an all-negative clause.
TEST_F(IxoSplitGateTest, ClassesDecideWhetherTheClauseIsSplit) {
  struct Case {
    std::vector<std::string> literals;
    long classes;
    bool split;
  } cases[] = {
      {{"p", "q"}, SplitPositive, true},
      {{"p", "~q"}, SplitPositive, false},
      {{"p", "q"}, 0, false},
      {{"p", "q"}, SplitNonHorn, true},
      {{"p", "~q"}, SplitNonHorn, false},
      {{"p", "~q"}, SplitHorn, true},
      {{"~p", "~q"}, SplitNegative, true},
      {{"p"}, SplitNegative, false},
      {{"p", "~q"}, SplitMixed, true},
      {{"~p", "~q"}, SplitMixed | SplitPositive | SplitNonHorn, false},
  };
  int c1 = 0, c2 = 0;
  for (const Case& c : cases) {
    Clause_p clause = clauseOf(c.literals);
    // Without this reset the call count would carry over from the previous row, and rows that
    // expect 0 calls would fail.
    ClauseSplitLastCall = ClauseSplitCall{};
    // The two numbers differ, so swapped arguments would show up in c3 and c4.
    int result = ControlledClauseSplit(&c1, clause, &c2, c.classes, -7, 9);
    EXPECT_EQ(result, c.split ? ClauseSplitResult : 0) << c.literals[0] << " classes " << c.classes;
    EXPECT_EQ(ClauseSplitLastCall.calls, c.split ? 1 : 0);
    if (c.split) {
      EXPECT_EQ(ClauseSplitLastCall.c1, &c1);
      EXPECT_EQ(ClauseSplitLastCall.clause, clause);
      EXPECT_EQ(ClauseSplitLastCall.c2, &c2);
      EXPECT_EQ(ClauseSplitLastCall.c3, -7);
      EXPECT_EQ(ClauseSplitLastCall.c4, 9);
    }
    ClauseFree(clause);
  }
}

class IxoSourceInfoTest : public IxoTest::BalancedMemoryTest {};

TEST_F(IxoSourceInfoTest, PrintFormsAndOwnedCopies) {
  struct Case {
    const char* name;
    const char* source;
    long line;
    const char* printed;
  } cases[] = {
      {"ax1", "Problems/a.p", 3, "file('Problems/a.p', ax1)"},
      {nullptr, "a.p", 3, "file('a.p', at_line_3_column_7)"},
      {nullptr, "a.p", -1, "file('a.p', unknown)"},
      {"c", nullptr, 0, "file(unknown, c)"},
  };
  for (const Case& c : cases) {
    std::string name = c.name ? c.name : "", source = c.source ? c.source : "";
    // The column is 7 in every row; it appears only where the name is missing and the line is not
    // negative, as in at_line_3_column_7.
    ClauseInfo_p info = ClauseInfoAlloc(c.name ? name.c_str() : nullptr, c.source ? source.c_str() : nullptr, c.line, 7);
    if (c.name) {
      EXPECT_NE(info->name, name.c_str());
    }
    // Overwrites the caller's buffer before printing, so the expected text appears only if info
    // holds its own copy of the name.
    name.assign("changed");
    EXPECT_EQ(captureOutput([&](FILE* out) { ClauseSourceInfoPrint(out, info, "file", "'"); }), c.printed);
    ClauseInfoFree(info);
  }
  ClauseInfoFree(nullptr);
}

TEST(IxoClockPrintTest, DatePaddedToFive) {
  EXPECT_EQ(captureOutput([](FILE* out) { SysDatePrint(out, 7); }), "    7");
  // Five is a minimum width: a longer number is printed whole.
  EXPECT_EQ(captureOutput([](FILE* out) { SysDatePrint(out, 1234567); }), "1234567");
}

TEST(IxoIOSetupTest, TptpDirectoryGetsOneTrailingSlash) {
  const char* saved = getenv("TPTP");
  // Copied because setenv and unsetenv may invalidate the pointer from getenv; afterwards saved
  // only tells whether the variable was set.
  std::string savedValue = saved ? saved : "";
  struct Case {
    const char* value;
    const char* dir;
  } cases[] = {{"/lib", "/lib/"}, {"/lib/", "/lib/"}, {"", ""}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    if (c.value) {
      setenv("TPTP", c.value, 1);
    } else {
      unsetenv("TPTP");
    }
    // Start from the wrong stream and descriptor, so that the checks below prove InitIO sets both.
    GlobalOut = stderr;
    GlobalOutFD = 2;
    InitIO("ixo-test");
    EXPECT_EQ(GlobalOut, stdout);
    EXPECT_EQ(GlobalOutFD, 1);
    if (c.dir) {
      ASSERT_NE(TPTP_dir, nullptr) << c.value;
      EXPECT_STREQ(TPTP_dir, c.dir);
    } else {
      EXPECT_EQ(TPTP_dir, nullptr);
    }
    ExitIO();
    EXPECT_EQ(TPTP_dir, nullptr);
  }
  // If TPTP was unset at the start, nothing is needed here, since the last row has just unset it.
  if (saved) setenv("TPTP", savedValue.c_str(), 1);
  InitError("ixo");
}

TEST(IxoIOSetupDeathTest, ProgramNameStartsErrorLines) {
  // The statement runs in a child process, so its environment change and program name do not reach
  // the other tests.
  EXPECT_EXIT(
      {
        unsetenv("TPTP");
        InitIO("myprover");
        Error("bad", 4);
      },
      ::testing::ExitedWithCode(4), "^myprover: bad");
}

class IxoAnswerTest : public LiteralsFixture {
protected:
  // The answer lines of the clauses, with the status lines that
  // GlobalOut receives folded in.
  std::string answers(const std::vector<Clause_p>& clauses, ProofState_p state) {
    return captureOutput([&](FILE* out) {
      FILE* saved = GlobalOut;
      GlobalOut = out;
      for (Clause_p c : clauses) ClausePrintAnswer(out, c, state);
      // Undo the redirection inside the callback, so GlobalOut does not keep pointing at the
      // capture stream.
      GlobalOut = saved;
    });
  }
};

TEST_F(IxoAnswerTest, AnswerLinesAndOneStatusLinePerProofState) {
  ProofStateCell state{sig, false};
  Clause_p one = clauseOf({"$answer(tuple(a,b))"});
  Clause_p two = clauseOf({"$answer(tuple(a))", "$answer(tuple(b))"});
  Clause_p notAnswer = clauseOf({"$answer(tuple(c))", "p(c)"});
  Clause_p empty = clauseOf({});
  // Neither a clause without literals nor one that mixes in p(c) counts as an answer, so the
  // status line stays unreported.
  EXPECT_EQ(answers({empty, notAnswer}, &state), "");
  EXPECT_FALSE(state.status_reported);
  EXPECT_EQ(answers({one, two, one}, &state),
            "# SZS status Theorem\n# SZS answers Tuple [[a, b]|_]\n# SZS answers Tuple [([a]|[b])|_]\n"
            "# SZS answers Tuple [[a, b]|_]\n");
  // The flag lives in the proof state, so a new state reports the status again for a clause
  // already printed.
  ProofStateCell fresh{sig, false};
  EXPECT_EQ(answers({two}, &fresh), "# SZS status Theorem\n# SZS answers Tuple [([a]|[b])|_]\n");
  // A literal that is not an answer literal prints in TSTP form.
  Eqn_p plain = notAnswer->literals->next;
  EXPECT_EQ(captureOutput([&](FILE* out) { answer_lit_print(out, plain); }), "[p(c)]");
  plain->properties &= ~EPIsPositive;
  EXPECT_EQ(captureOutput([&](FILE* out) { answer_lit_print(out, plain); }), "[~p(c)]");
  for (Clause_p c : {one, two, notAnswer, empty}) ClauseFree(c);
}

TEST_F(IxoAnswerTest, EvaluationRemovesSimpleAnswersOfAnswerOnlyClauses) {
  ClauseSet_p set = ClauseSetAlloc();
  Clause_p mixed = clauseOf({"$answer(tuple(X1))", "p(a)"});
  Clause_p answerOnly = clauseOf({"$answer(tuple(X1,X2))", "~$answer(tuple(a))", "$answer(tuple(X3))"});
  Clause_p informative = clauseOf({"$answer(tuple(a))"});
  ClauseSetInsert(set, mixed);
  ClauseSetInsert(set, answerOnly);
  ClauseSetInsert(set, informative);
  // 2 + 3 + 1 literals.
  EXPECT_EQ(set->literals, 6);
  DocClauseLastCall = DocClauseCall{};
  EXPECT_EQ(ClauseEvaluateAnswerLits(mixed), 0); // not answer-only
  EXPECT_EQ(ClauseEvaluateAnswerLits(informative), 0); // nothing simple
  EXPECT_EQ(DocClauseLastCall.calls, 0);
  // The two positive literals whose tuples hold only variables go; ~$answer(tuple(a)) stays. The
  // set's total must follow, from 6 to 4, and both removals are documented by one call.
  EXPECT_EQ(ClauseEvaluateAnswerLits(answerOnly), 2);
  EXPECT_EQ(answerOnly->pos_lit_no, 0);
  EXPECT_EQ(answerOnly->neg_lit_no, 1);
  EXPECT_EQ(set->literals, 4);
  EXPECT_EQ(DocClauseLastCall.calls, 1);
  EXPECT_EQ(DocClauseLastCall.clause, answerOnly);
  EXPECT_EQ(DocClauseLastCall.op, 22);
  // The clauses were inserted into the set, so they are not freed one by one here.
  ClauseSetFree(set);
}
