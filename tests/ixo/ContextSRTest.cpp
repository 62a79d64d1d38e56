/*
 * These tests check contextual simplify-reflect: a literal may go when the clause with that
 * literal negated is subsumed by a partner from a set. One direction starts from a clause and
 * shortens it using the set; the other starts from a clause and collects the set members that it
 * could shorten. Besides the literals, the tests check counts, properties, the recorded proof step
 * and that matching leaves no variable bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ixo/ctxreflect.h"
#include "ixo/rest/proofstate.h"
#include "tests/ixo/IxoTestSupport.hpp"

namespace {

class ContextSRFixture : public IxoTest::TermsFixture {
protected:
  void SetUp() override {
    IxoTest::TermsFixture::SetUp();
    set = ClauseSetAlloc();
  }
  void TearDown() override {
    ClauseSetFree(set);
    IxoTest::TermsFixture::TearDown();
  }

  // The set takes over the clause, so a test must not free it unless it extracts it first.
  Clause_p add(const std::vector<std::string>& literals) {
    Clause_p c = clauseOf(literals);
    ClauseSetInsert(set, c);
    return c;
  }

  // The literals of the clause in sorted order, so the tests do not
  // depend on the order subsumption leaves them in.
  std::vector<std::string> literals(Clause_p clause) {
    std::vector<std::string> result;
    for (Eqn_p l = clause->literals; l; l = l->next) {
      Eqn_p next = l->next;
      // Each literal is cut out of its chain and wrapped in a temporary clause for printing. The
      // wrapper gives the literal up before it is freed, and the link is restored, so the clause
      // ends unchanged.
      l->next = nullptr;
      Clause_p single = ClauseAlloc(l);
      result.push_back(text(single));
      single->literals = nullptr;
      ClauseFree(single);
      l->next = next;
    }
    std::sort(result.begin(), result.end());
    return result;
  }

  ClauseSet_p set = nullptr;
};

} // namespace

class IxoContextSRTest : public ContextSRFixture {};

TEST_F(IxoContextSRTest, UnitPartnerRemovesTheLiteralAndIsRecorded) {
  Clause_p partner = add({"~p(a)"});
  ClauseSetProp(partner, CPIsSOS);
  Clause_p clause = clauseOf({"p(a)", "q(a)"});
  ClauseSetProp(clause, CPInitial | CPNotSimplified | CPIsGoal);
  // The call counter runs on across tests, so only its increase by one can be checked.
  long calls = DocClauseLastCall.calls;
  // Negating p(a) gives ~p(a) | q(a), which the partner ~p(a) subsumes, so p(a) is dropped.
  EXPECT_EQ(ClauseContextualSimplifyReflect(set, clause), 1);
  EXPECT_EQ(literals(clause), (std::vector<std::string>{"q(a)"}));
  EXPECT_EQ(clause->pos_lit_no, 1);
  EXPECT_EQ(clause->neg_lit_no, 0);
  EXPECT_DOUBLE_EQ(clause->weight, 12.0); // the standard weight before the step
  EXPECT_EQ(DocClauseLastCall.calls, calls + 1);
  EXPECT_EQ(DocClauseLastCall.clause, clause);
  EXPECT_EQ(DocClauseLastCall.op, 10);
  EXPECT_EQ(DocClauseLastCall.partner, partner);
  // The set-of-support mark is taken over from the partner, while the goal mark is the clause's
  // own and survives.
  EXPECT_TRUE(ClauseQueryProp(clause, CPIsSOS | CPIsGoal));
  EXPECT_FALSE(clause->properties & (CPInitial | CPNotSimplified));
  ClauseFree(clause);

  // A partner outside the set of support passes nothing on.
  ClauseDelProp(partner, CPIsSOS);
  Clause_p other = clauseOf({"q(b)", "p(a)"});
  EXPECT_EQ(ClauseContextualSimplifyReflect(set, other), 1);
  EXPECT_FALSE(ClauseQueryProp(other, CPIsSOS));
  ClauseFree(other);
}

TEST_F(IxoContextSRTest, RemovedLiteralsDependOnSubsumption) {
  // Matching binds only the partner's variables, consistently across its literals. With ~p(X1) |
  // q(X1), the clause p(a) | q(a) | r loses p(a) under X1 = a, but p(a) | q(b) loses nothing, as
  // X1 cannot be both a and b. A partner ~p(a) does not fit p(X1), which is more general.
  struct Case {
    std::vector<std::vector<std::string>> partners;
    std::vector<std::string> clause;
    long removed;
    std::vector<std::string> left;
  } cases[] = {
      {{{"~p(X1)"}}, {"p(a)", "q(a)"}, 1, {"q(a)"}},
      {{{"~p(a)"}}, {"p(X1)", "q"}, 0, {"p(X1)", "q"}},
      {{{"~p(X1)", "q(X1)"}}, {"p(a)", "q(a)", "r"}, 1, {"q(a)", "r"}},
      {{{"~p(X1)", "q(X1)"}}, {"p(a)", "q(b)"}, 0, {"p(a)", "q(b)"}},
      {{{"~p(X1)", "q(X1)"}}, {"p(X2)", "q(X2)"}, 1, {"q(X2)"}},
      {{{"~p(a)"}, {"~q(a)"}}, {"p(a)", "q(a)"}, 2, {}},
      {{{"a!=b"}}, {"b=a", "p"}, 1, {"p"}},
      {{{"a=b"}}, {"b=a", "p"}, 1, {"b=a"}}, // b=a | ~p is subsumed
      {{{"~p(X1)", "~p(X2)"}}, {"p(a)", "q"}, 0, {"p(a)", "q"}}, // two literals cannot map onto one
      {{{"~p(X1)", "~p(X2)"}}, {"p(a)", "~p(b)"}, 1, {"~p(b)"}},
      {{{"p(X1)", "q(X1,X1)"}}, {"~p(a)", "q(a,b)"}, 0, {"q(a,b)", "~p(a)"}},
      {{{"q(X1)"}}, {"~q(X1)", "~q(f(X1))"}, 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<Clause_p> partners;
    for (const auto& p : c.partners) partners.push_back(add(p));
    Clause_p clause = clauseOf(c.clause);
    EXPECT_EQ(ClauseContextualSimplifyReflect(set, clause), c.removed) << c.clause[0];
    EXPECT_EQ(literals(clause), c.left) << c.clause[0];
    int pos = 0, neg = 0;
    // Recounts the signs from the literals that are left, so stored counts that were not updated
    // show up.
    for (Eqn_p l = clause->literals; l; l = l->next) (EqnIsPositive(l) ? pos : neg)++;
    EXPECT_EQ(clause->pos_lit_no, pos);
    EXPECT_EQ(clause->neg_lit_no, neg);
    // Matching left no binding behind.
    for (Clause_p p : partners) {
      // A binding left on a partner's variable would distort later matches, so the arguments of
      // its terms are inspected.
      for (Eqn_p l = p->literals; l; l = l->next) {
        for (Term_p t : {l->lterm, l->rterm}) {
          for (int i = 0; t && i < t->arity; i++) EXPECT_EQ(t->args[i]->binding, nullptr);
        }
      }
      // Takes the partner out of the set before freeing it, so the next case starts with an empty
      // set.
      ClauseFree(ClauseSetExtractEntry(p));
    }
    ClauseFree(clause);
  }
}

TEST_F(IxoContextSRTest, RemovalLowersTheLiteralCountOfTheHoldingSet) {
  add({"~p(a)"});
  ClauseSet_p holder = ClauseSetAlloc();
  Clause_p clause = clauseOf({"p(a)", "q(a)", "r"});
  // The clause lives in a second set, apart from the partners, whose literal total must follow the
  // removal. Freeing that set frees the clause.
  ClauseSetInsert(holder, clause);
  EXPECT_EQ(holder->literals, 3);
  EXPECT_EQ(ClauseContextualSimplifyReflect(set, clause), 1);
  EXPECT_EQ(holder->literals, 2);
  ClauseSetFree(holder);
}

TEST_F(IxoContextSRTest, FindsTheClausesTheStepCouldSimplify) {
  Clause_p negP = add({"~p(a)", "q(a)", "r"});
  add({"p(b)", "~q(c)"});
  Clause_p negQ = add({"p(a)", "~q(a)"});
  add({"p(a)", "q(a)"});
  // With q negated, p(X1) | ~q(X1) subsumes p(a) | ~q(a). With p negated, ~p(X1) | q(X1) subsumes
  // the clause that also holds r. The clause p(b) | ~q(c) never fits, since X1 would need two
  // values.
  Clause_p clause = clauseOf({"p(X1)", "q(X1)"});
  PStack_p result = PStackAlloc();
  PStackPushP(result, nullptr); // what was on the stack stays
  // q(X1) is negated first, then p(X1).
  EXPECT_EQ(ClauseSetFindContextSRClauses(set, clause, result), 2);
  ASSERT_EQ(PStackGetSP(result), 3);
  EXPECT_EQ(PStackElementP(result, 1), negQ);
  EXPECT_EQ(PStackElementP(result, 2), negP);
  // The search negates literals in place, so both signs must be back afterwards.
  EXPECT_EQ(literals(clause), (std::vector<std::string>{"p(X1)", "q(X1)"}));
  EXPECT_EQ(clause->literals->next->next, nullptr);
  PStackFree(result);
  ClauseFree(clause);
}
