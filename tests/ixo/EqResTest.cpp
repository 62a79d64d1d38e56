/*
 * These tests check equality resolution: a negative equation whose sides unify is dropped, and the
 * unifier is applied to the other literals. A position record walks the eligible literals, and for
 * each stop ComputeEqRes builds a new clause or returns null. The variable store and the position
 * are shared by successive calls, while a global flag decides whether only maximal literals are
 * eligible. The original clause must come out unchanged, since the walk goes on over it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixo/reflexres.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::captureOutput;

namespace {

class EqResFixture : public IxoTest::TermsFixture {
protected:
  void SetUp() override {
    IxoTest::TermsFixture::SetUp();
    // Starts above zero so that a test can tell whether ComputeEqRes resets the counter.
    vars.v_count = 7;
    vars.bank = TBAlloc(sig);
    pos.pos = PStackAllocWithSize(4);
  }
  void TearDown() override {
    PStackFree(pos.pos);
    TBFree(vars.bank);
    // The flag is global; putting back 1 keeps a test that cleared it from affecting later ones.
    EqResOnMaximalLiteralsOnly = 1;
    IxoTest::TermsFixture::TearDown();
  }

  VarBankCell vars;
  ClausePosCell pos;
};

} // namespace

class IxoEqResTest : public EqResFixture {};

TEST_F(IxoEqResTest, ResolventsOfTheFirstEligibleLiteral) {
  // None of the literals below is marked maximal with a star, so with the flag at 1 none would be
  // eligible.
  EqResOnMaximalLiteralsOnly = 0;
  // Unifying f(X1,b) with f(a,X2) sets X1 to a and X2 to b; q(X2,X1) then equals q(b,a) and the
  // two merge. Remaining variables are renumbered by first appearance, so X2 and X3 become X1 and
  // X2. A variable does not unify with a term containing it. An empty text is the empty clause,
  // whereas a null pointer means no resolvent.
  struct Case {
    std::vector<std::string> literals;
    const char* resolvent; // nullptr: no unifier
  } cases[] = {
      {{"X1!=f(X1)"}, nullptr},
      {{"X1!=a", "p(X1)"}, "p(a)"},
      {{"f(X1,b)!=f(a,X2)", "q(X2,X1)", "q(b,a)"}, "q(b,a)"},
      {{"X1!=a", "q(X1,X2)", "r(X3,X2)"}, "q(a,X1) | r(X2,X1)"},
      {{"X1!=a", "X1!=a", "b!=b"}, ""},
      {{"a!=b", "p"}, nullptr},
  };
  for (const Case& c : cases) {
    Clause_p clause = clauseOf(c.literals);
    ASSERT_NE(ClausePosFirstEqResLiteral(clause, &pos), nullptr);
    Clause_p resolvent = ComputeEqRes(nullptr, &pos, &vars);
    if (!c.resolvent) {
      EXPECT_EQ(resolvent, nullptr) << c.literals[0];
    } else {
      ASSERT_NE(resolvent, nullptr) << c.literals[0];
      EXPECT_EQ(text(resolvent), c.resolvent);
      ClauseFree(resolvent);
    }
    // The bindings are undone: the clause prints as before.
    EXPECT_EQ(print(clause->literals->lterm), c.literals[0].substr(0, c.literals[0].find("!=")));
    ClauseFree(clause);
  }
}

TEST_F(IxoEqResTest, EligibleLiteralsAreNegativeAndMaximalWhenRequired) {
  // Only the third and fifth literals are both negative and starred. The second lacks the star and
  // the fourth is positive.
  Clause_p clause = clauseOf({"p", "a!=b", "c!=d*", "e=f*", "g!=h*"});
  Eqn_p second = clause->literals->next;
  Eqn_p third = second->next;
  Eqn_p fifth = third->next->next;
  EXPECT_EQ(EqResOnMaximalLiteralsOnly, 1);
  EXPECT_EQ(ClausePosFirstEqResLiteral(clause, &pos), third);
  EXPECT_EQ(pos.clause, clause);
  EXPECT_EQ(ClausePosNextEqResLiteral(&pos), fifth);
  EXPECT_EQ(ClausePosNextEqResLiteral(&pos), nullptr);
  EqResOnMaximalLiteralsOnly = 0;
  // Leaves an entry on the position stack to show that starting a new walk empties it.
  PStackPushInt(pos.pos, 3);
  EXPECT_EQ(ClausePosFirstEqResLiteral(clause, &pos), second);
  EXPECT_TRUE(PStackEmpty(pos.pos));
  EXPECT_EQ(ClausePosNextEqResLiteral(&pos), third);
  ClauseFree(clause);
  Clause_p positive = clauseOf({"p", "a=b*"});
  EXPECT_EQ(ClausePosFirstEqResLiteral(positive, &pos), nullptr);
  ClauseFree(positive);
}

TEST_F(IxoEqResTest, VariableStoreCounterStartsAtZeroAndTermsAreShared) {
  EqResOnMaximalLiteralsOnly = 0;
  // Unifying X1 with X2 makes the two p atoms equal, so one remains with two variables. The
  // counter therefore ends at 2, not at 9 as it would if it went on from 7.
  Clause_p clause = clauseOf({"X1!=X2", "p(X2,X3)", "p(X1,X3)"});
  ClausePosFirstEqResLiteral(clause, &pos);
  Clause_p resolvent = ComputeEqRes(nullptr, &pos, &vars);
  ASSERT_NE(resolvent, nullptr);
  EXPECT_EQ(text(resolvent), "p(X1,X2)"); // the two literals became one
  EXPECT_EQ(vars.v_count, 2);
  EXPECT_TRUE(TBTermEqual(resolvent->literals->lterm, resolvent->literals->lterm));
  EXPECT_FALSE(TBTermEqual(resolvent->literals->lterm, clause->literals->next->lterm));
  ClauseFree(resolvent);
  ClauseFree(clause);
}

// A literal that is no equation has no two sides to unify: it has no
// equality resolvent. Taking its atom for both sides would unify it with
// itself and drop it, turning the satisfiable ~p(a) into the empty clause.
TEST_F(IxoEqResTest, LiteralsThatAreNoEquationsHaveNoResolvent) {
  EqResOnMaximalLiteralsOnly = 0;
  const std::vector<std::string> cases[] = {
      {"~p(a)"},
      {"~p(X1)"},
      {"~p(a)", "q(b)"},
      {"~q(X1,X1)", "X1!=a"},
  };
  for (const auto& literals : cases) {
    Clause_p clause = clauseOf(literals);
    std::string before = text(clause);
    // The walk does stop at such a literal; it is ComputeEqRes that turns it down. In the last
    // case the equation X1!=a behind it is not tried instead.
    ASSERT_EQ(ClausePosFirstEqResLiteral(clause, &pos), clause->literals);
    EXPECT_EQ(ComputeEqRes(nullptr, &pos, &vars), nullptr) << before;
    EXPECT_EQ(text(clause), before);
    ClauseFree(clause);
  }
}

// The walk visits every negative literal; only the equations among them
// give resolvents, each over the clause as it was.
TEST_F(IxoEqResTest, WalkOverAtomsAndEquationsResolvesTheEquationsOnly) {
  EqResOnMaximalLiteralsOnly = 0;
  Clause_p clause = clauseOf({"~p(X1)", "X1!=a", "~q(b)", "f(X2)!=f(b)", "r(X1,X2)"});
  std::vector<std::string> resolvents;
  // ComputeEqRes runs between the steps of the walk, so it must neither move the position nor
  // leave bindings behind. X1!=a yields r(a,X1), with X2 renumbered to X1; the later equation sets
  // X2 to b and still sees X1 unbound. The positive r is never visited.
  for (Eqn_p literal = ClausePosFirstEqResLiteral(clause, &pos); literal; literal = ClausePosNextEqResLiteral(&pos)) {
    Clause_p resolvent = ComputeEqRes(nullptr, &pos, &vars);
    resolvents.push_back(resolvent ? text(resolvent) : "none");
    if (resolvent) ClauseFree(resolvent);
  }
  EXPECT_EQ(resolvents, (std::vector<std::string>{"none", "~p(a) | ~q(b) | f(X1)!=f(b) | r(a,X1)", "none",
                                                  "~p(X1) | X1!=a | ~q(b) | r(X1,b)"}));
  EXPECT_EQ(text(clause), "~p(X1) | X1!=a | ~q(b) | f(X2)!=f(b) | r(X1,X2)");
  ClauseFree(clause);
}
