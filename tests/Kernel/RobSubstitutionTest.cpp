/*
 * Checks a substitution that binds variables to terms, where a variable is a number together with
 * a bank, so X0 in bank 0 and X0 in bank 1 are different variables. Tests add bindings by unify,
 * match or bindVar and read them back in two ways: derefBound follows a chain of bindings to its
 * end, while applyToTerm builds the whole instance and gives unbound variables fresh result
 * variables. The size of the substitution serves as the measure of what was bound or taken back.
 * Later tests cover undo logs and the iterators that lend out the same substitution for one
 * unifier at a time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/Exception.hpp"
#include "Lib/UndoLog.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using BankVariable = RobSubstitution::BankVariable;
using BankTerm = RobSubstitution::BankTerm;
using SubstIterator = Lib::VirtualIterator<RobSubstitution*>;

// GoogleTest builds a new fixture for each test, so subst starts empty there; within a test,
// bindings pile up until reset is called.
class RobSubstitutionTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  RobSubstitution subst;
};

// The banks b1 and b2 decide whether equal variable numbers mean the same variable: X0 against
// f(X0) fails within one bank but unifies across two.
struct UnifyCase {
  const char* name;
  TermList t1;
  int b1;
  TermList t2;
  int b2;
  bool unifies;
};

// In the chain case, h(X0,X0) in bank 0 meets h(X1,f(X1)) in bank 1: the first arguments tie X0 to
// X1, so the second pair asks X1 to equal f(X1), which the occurs check refuses.
TEST_F(RobSubstitutionTest, UnificationTable) {
  TermList x = var(0), y = var(1);
  TermList a = app("a"), b = app("b");
  std::vector<UnifyCase> cases = {
      {"same variable, two banks", x, 0, x, 1, true},
      {"same variable, one bank", x, 0, x, 0, true},
      {"variable against own term, same bank", x, 0, app("f", {x}), 0, false},
      {"variable against own term, other bank", x, 0, app("f", {x}), 1, true},
      {"shared variables across arguments", app("h", {x, y}), 0, app("h", {y, a}), 0, true},
      {"arguments meet from both sides", app("g", {x, b}), 0, app("g", {a, y}), 1, true},
      {"clash after a binding", app("h", {x, a}), 0, app("h", {b, b}), 1, false},
      {"occurs check through a chain", app("h", {x, x}), 0, app("h", {y, app("f", {y})}), 1, false},
      {"occurs check nested", app("h", {x, app("f", {x})}), 0, app("h", {app("f", {y}), y}), 0, false},
      {"different functors", app("f", {x}), 0, app("g", {x, x}), 1, false},
      {"deep common instance", app("h", {x, app("f", {y})}), 0, app("h", {app("f", {a}), app("f", {x})}), 1, true},
  };
  for (const UnifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    subst.reset();
    bool result = subst.unify(c.t1, c.b1, c.t2, c.b2);
    ASSERT_EQ(c.unifies, result);
    if (result) {
      // Both sides are applied through the same substitution, so an unbound variable they share
      // gets the same result variable and the two instances can be compared directly.
      EXPECT_EQ(subst.applyToTerm(c.t1, c.b1), subst.applyToTerm(c.t2, c.b2));
    } else {
      // A failed attempt must leave nothing behind, even when it had already bound something:
      // h(X0,a) against h(b,b) can bind X0 to b before a clashes with b.
      EXPECT_EQ(0u, subst.size());
    }
  }
}

TEST_F(RobSubstitutionTest, UnifierShapes) {
  TermList x = var(0), y = var(1), a = app("a");
  // X and Y in one bank both end up as a.
  ASSERT_TRUE(subst.unify(app("h", {x, y}), 0, app("h", {y, a}), 0));
  EXPECT_EQ(a, subst.applyToTerm(x, 0));
  EXPECT_EQ(a, subst.applyToTerm(y, 0));

  // Two unbound variables: the first is bound to the second.
  subst.reset();
  ASSERT_TRUE(subst.unify(x, 0, x, 1));
  EXPECT_EQ(1u, subst.size());
  // The term alone cannot show the binding, since X0 is bound to another X0; only the bank, 1
  // instead of 0, tells them apart.
  EXPECT_EQ(x, subst.derefBound(x, 0).term);
  EXPECT_EQ(1, subst.derefBound(x, 0).bank);

  // Same variable in the same bank needs no binding.
  subst.reset();
  ASSERT_TRUE(subst.unify(x, 0, x, 0));
  EXPECT_EQ(0u, subst.size());
}

TEST_F(RobSubstitutionTest, SharedBindingsAreWalkedOnce) {
  // X_i = g(X_{i-1}, X_{i-1}) in bank 0 and Z_i alike in bank 1: a walk that
  // revisits every pair of bound variables would take 2^40 steps.
  const unsigned n = 40;
  // Starting at 1 leaves X0 unbound in both banks, so the two towers differ only in their lowest
  // variable.
  for (unsigned i = 1; i <= n; i++) {
    subst.bindVar(BankVariable(i, 0), BankTerm(app("g", {var(i - 1), var(i - 1)}), 0));
    subst.bindVar(BankVariable(i, 1), BankTerm(app("g", {var(i - 1), var(i - 1)}), 1));
  }
  ASSERT_TRUE(subst.unify(var(n), 0, var(n), 1));
  // The loop made 80 bindings, and unifying the towers needs just one more, between the two X0
  // variables, giving 81.
  EXPECT_EQ(2 * n + 1, subst.size());
  // X1 is compared because its instance is small; X40 written out in full would have 2^40 leaves.
  EXPECT_EQ(subst.applyToTerm(var(1), 0), subst.applyToTerm(var(1), 1));
  // The size is read again here because applyToTerm gives the still unbound X0 a result variable,
  // and the failures below must be measured from that state.
  unsigned bound = subst.size();
  EXPECT_FALSE(subst.unify(var(n), 0, app("h", {app("a"), app("b")}), 1));
  // The first arguments already agree through the earlier unification, so the failure comes from
  // the second, where X39 stands for a g term and meets b.
  EXPECT_FALSE(subst.unify(var(n), 0, app("g", {var(n - 1), app("b")}), 1));
  EXPECT_EQ(bound, subst.size());
}

TEST_F(RobSubstitutionTest, FailureKeepsEarlierBindings) {
  TermList x = var(0), a = app("a"), b = app("b");
  ASSERT_TRUE(subst.unify(x, 0, a, 1));
  // X0 already stands for a, so f(X0) against f(b) ends in a clash of constants. Failure takes
  // back only what the failing call bound, not the binding from the call before.
  EXPECT_FALSE(subst.unify(app("f", {x}), 0, app("f", {b}), 1));
  EXPECT_EQ(1u, subst.size());
  EXPECT_EQ(a, subst.applyToTerm(x, 0));
}

// unifyTerms looks at the predicate and arguments but not at the sign, so a caller that cares
// about polarity must compare it separately. Literals without arguments unify with no binding at
// all.
TEST_F(RobSubstitutionTest, LiteralsUnifyRegardlessOfPolarity) {
  TermList x = var(0);
  EXPECT_TRUE(subst.unifyTerms(lit(true, "p", {x}), 0, lit(false, "p", {app("a")}), 1));
  EXPECT_EQ(app("a"), subst.applyToTerm(x, 0));
  subst.reset();
  EXPECT_TRUE(subst.unifyTerms(lit(true, "q"), 0, lit(false, "q"), 1));
  EXPECT_FALSE(subst.unifyTerms(lit(true, "p", {app("a")}), 0, lit(true, "p", {app("b")}), 1));
  EXPECT_EQ(0u, subst.size());
}

TEST_F(RobSubstitutionTest, CallerLogTakesBackUnification) {
  TermList x = var(0), y = var(1);
  ASSERT_TRUE(subst.unify(y, 0, app("b"), 0));
  Lib::UndoLog log;
  subst.startRecording(log);
  ASSERT_TRUE(subst.unify(app("h", {x, y}), 0, app("h", {app("a"), y}), 1));
  // One binding came before the log; the unification adds X0 to a in bank 0, and X1 of bank 1
  // joined with X1 of bank 0, which already stands for b. Undoing the log must therefore bring the
  // size from 3 back to 1.
  EXPECT_EQ(3u, subst.size());
  log.undo();
  subst.stopRecording();
  EXPECT_EQ(1u, subst.size());
  EXPECT_EQ(app("b"), subst.applyToTerm(y, 0));
}

TEST_F(RobSubstitutionTest, BindingUndoRestoresPreviousValue) {
  BankVariable v(4, 0);
  subst.bindVar(v, BankTerm(app("a"), 1));
  Lib::UndoLog log;
  subst.startRecording(log);
  // bindVar may overwrite an existing binding, so the log has to remember the old value: undo
  // returns X4 to a instead of clearing it, while X5, unbound before, becomes unbound again.
  subst.bindVar(v, BankTerm(app("b"), 1));
  subst.bindVar(BankVariable(5, 0), BankTerm(app("b"), 1));
  EXPECT_EQ(app("b"), subst.derefBound(var(4), 0).term);
  log.undo();
  subst.stopRecording();
  EXPECT_EQ(app("a"), subst.derefBound(var(4), 0).term);
  EXPECT_TRUE(subst.isUnbound(BankVariable(5, 0)));
}

// Matching is one-way for ordinary variables: those of base may be bound, those of instance may
// not, so f(a) does not match onto f(X1) although the two would unify.
struct MatchCase {
  const char* name;
  TermList base;
  TermList instance;
  bool matches;
};

TEST_F(RobSubstitutionTest, MatchingTable) {
  TermList x = var(0), y = var(1), a = app("a"), b = app("b");
  std::vector<MatchCase> cases = {
      {"repeated variable, different values", app("h", {x, x}), app("h", {a, b}), false},
      {"repeated variable, same value", app("h", {x, x}), app("h", {a, a}), true},
      {"instance variable is not bound", app("f", {a}), app("f", {y}), false},
      {"variable onto variable", x, y, true},
      {"variable onto compound", app("h", {x, b}), app("h", {app("f", {y}), b}), true},
      {"clash after a binding", app("h", {x, a}), app("h", {b, b}), false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    subst.reset();
    bool result = subst.match(c.base, 2, c.instance, 3);
    ASSERT_EQ(c.matches, result);
    if (result) {
      EXPECT_EQ(subst.applyToTerm(c.base, 2), subst.applyToTerm(c.instance, 3));
    } else {
      EXPECT_EQ(0u, subst.size());
    }
  }
  subst.reset();
  ASSERT_TRUE(subst.match(x, 2, y, 3));
  BankTerm bound = subst.derefBound(x, 2);
  EXPECT_EQ(y, bound.term);
  // The binding keeps the bank of the instance side, without which X1 could be mistaken for the
  // base's own X1 in bank 2.
  EXPECT_EQ(3, bound.bank);
}

TEST_F(RobSubstitutionTest, SpecialVariablesInMatching) {
  TermList s0 = special(0), x = var(0), a = app("a");
  // An unbound special variable on the instance side wins over a base variable.
  ASSERT_TRUE(subst.match(x, 2, s0, 3));
  // Bank 7 appears nowhere else in this test: a special variable is found in its own bank whatever
  // bank is passed with it.
  EXPECT_EQ(x, subst.derefBound(s0, 7).term);
  EXPECT_EQ(2, subst.derefBound(s0, 7).bank);
  // A bound special variable stands for its term on either side.
  subst.reset();
  subst.bindVar(BankVariable(0, RobSubstitution::SPECIAL_BANK), BankTerm(app("f", {a}), 3));
  EXPECT_TRUE(subst.match(s0, 2, app("f", {a}), 3));
  // The special variable is replaced by f(a) before the comparison, so X0 in bank 2 is bound to a.
  EXPECT_TRUE(subst.match(app("f", {x}), 2, s0, 3));
  EXPECT_EQ(a, subst.applyToTerm(x, 2));
  EXPECT_FALSE(subst.match(s0, 2, app("f", {app("b")}), 3));
}

// Result numbers are handed out on first sight and kept per variable and bank: X5 in bank 3 gets 0
// and keeps it, X6 gets 1, and X5 in bank 4 counts as new and gets 2. Only reset starts again from
// 0.
TEST_F(RobSubstitutionTest, ResultVariableNumbering) {
  EXPECT_EQ(var(0), subst.applyToTerm(var(5), 3));
  EXPECT_EQ(var(0), subst.applyToTerm(var(5), 3));
  EXPECT_EQ(var(1), subst.applyToTerm(var(6), 3));
  EXPECT_EQ(var(2), subst.applyToTerm(var(5), 4));
  // Numbers follow a depth-first, first-argument-first walk.
  TermList t = app("g3", {app("f", {var(9)}), var(8), var(9)});
  EXPECT_EQ(app("g3", {app("f", {var(3)}), var(4), var(3)}), subst.applyToTerm(t, 0));
  subst.reset();
  EXPECT_EQ(var(0), subst.applyToTerm(var(6), 3));
}

TEST_F(RobSubstitutionTest, DerefAndSpecialTop) {
  BankVariable v(3, 0);
  EXPECT_EQ(var(1), subst.specialVariableTop(7));
  // Applying an unbound variable has a side effect: it binds X3 to a result variable. deref shows
  // that binding, whereas derefBound stops short of it.
  TermList result = subst.applyToTerm(var(3), 0);
  // Bound only to a result variable: derefBound sees an unbound variable.
  EXPECT_EQ(var(3), subst.derefBound(var(3), 0).term);
  EXPECT_EQ(0, subst.derefBound(var(3), 0).bank);
  EXPECT_EQ(result, subst.deref(v).term);
  EXPECT_EQ(RobSubstitution::RESULT_BANK, subst.deref(v).bank);
  // Unification replaces a result-variable binding.
  EXPECT_TRUE(subst.unify(var(3), 0, app("a"), 1));
  EXPECT_EQ(app("a"), subst.applyToTerm(var(3), 0));

  TermList fx = app("f", {var(0)});
  subst.bindVar(BankVariable(2, RobSubstitution::SPECIAL_BANK), BankTerm(fx, 2));
  // The top is the bound term as stored, with its inner X0 not replaced; applyToTerm is what
  // carries the substitution inside.
  EXPECT_EQ(fx, subst.specialVariableTop(2));
  TermList applied = subst.applyToTerm(special(2), 0);
  // The stored term belongs to bank 2, so its X0 is looked up there, not in the bank 0 passed with
  // the special variable.
  EXPECT_EQ(app("f", {subst.applyToTerm(var(0), 2)}), applied);
}

TEST_F(RobSubstitutionTest, ApplyToLiteral) {
  Literal* ground = lit(false, "p", {app("a")});
  // The pointers are compared, so a ground literal must come back as the very same object.
  EXPECT_EQ(ground, subst.applyToLiteral(ground, 0));
  ASSERT_TRUE(subst.unify(var(0), 0, app("b"), 1));
  Literal* applied = subst.applyToLiteral(lit(false, "p", {var(0), var(1)}), 0);
  EXPECT_EQ(lit(false, "p", {app("b"), var(0)}), applied);
}

TEST_F(RobSubstitutionTest, OccursFollowsBindings) {
  TermList x = var(0), y = var(1);
  ASSERT_TRUE(subst.unify(y, 1, app("f", {x}), 0));
  // X0 of bank 0 is not visible in g(X1,X1); it is reached because X1 of bank 1 is bound to f(X0)
  // in bank 0. X0 of bank 1 is a different variable and does not occur.
  EXPECT_TRUE(subst.occurs(BankVariable(0, 0), BankTerm(app("g", {y, y}), 1)));
  EXPECT_FALSE(subst.occurs(BankVariable(0, 1), BankTerm(app("g", {y, y}), 1)));
  EXPECT_FALSE(subst.unify(x, 0, app("g", {y, y}), 1));
}

TEST_F(RobSubstitutionTest, JoiningChains) {
  // A term binds the end of v's chain.
  subst.bindVar(BankVariable(0, 0), BankTerm(var(1), 0));
  subst.bindJoiningChains(BankVariable(0, 0), BankTerm(app("a"), 1));
  EXPECT_EQ(app("a"), subst.derefBound(var(1), 0).term);
  // The root is the last variable of a chain, not the term behind it: X0 leads to X1, and X1 holds
  // a.
  EXPECT_EQ(BankVariable(1, 0), subst.rootVariable(BankVariable(0, 0)));
  EXPECT_EQ(2u, subst.size());
  // Chains that already end in the same variable stay as they are.
  subst.reset();
  subst.bindVar(BankVariable(0, 0), BankTerm(var(1), 0));
  // Binding here would tie X1 to itself and make a chain without an end, so the size must stay at
  // 1.
  subst.bindJoiningChains(BankVariable(0, 0), BankTerm(var(1), 0));
  EXPECT_EQ(1u, subst.size());

  // X0 -> X1 (unbound) joined with X5 -> X6 -> f(Z): whichever end is bound
  // to the other, both chains end at f(Z) and the random bit takes both ways.
  TermList fz = app("f", {var(7)});
  bool seen[2] = {false, false};
  // The direction is random, so the case is repeated; with a fair bit, 64 rounds practically
  // cannot all go the same way.
  for (int attempt = 0; attempt < 64; attempt++) {
    subst.reset();
    subst.bindVar(BankVariable(0, 0), BankTerm(var(1), 0));
    subst.bindVar(BankVariable(5, 1), BankTerm(var(6), 1));
    subst.bindVar(BankVariable(6, 1), BankTerm(fz, 2));
    subst.bindJoiningChains(BankVariable(0, 0), BankTerm(var(5), 1));
    for (BankVariable v : {BankVariable(0, 0), BankVariable(1, 0), BankVariable(5, 1), BankVariable(6, 1)}) {
      BankTerm end = subst.derefBound(RobSubstitution::asTerm(v).term, v.bank);
      ASSERT_EQ(fz, end.term);
      ASSERT_EQ(2, end.bank);
    }
    // Index 1 records that X1 was bound to X6. Index 0 records the reverse, where X6 points to X1
    // and f(X7) has to move to X1 so that it is not lost.
    seen[subst.rootVariable(BankVariable(0, 0)) == BankVariable(6, 1)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(RobSubstitutionTest, BindRenamedVariables) {
  VariableNumbering numbering;
  numbering.numberFor(7);
  numbering.numberFor(3);
  // The bank of the new numbers comes first, then the bank of the variables being renamed: X7 and
  // X3 of bank 0, numbered 0 and 1 in the order they were asked for, become X0 and X1 of bank 3.
  subst.bindRenamedVariables(numbering, 3, 0);
  EXPECT_EQ(var(0), subst.derefBound(var(7), 0).term);
  EXPECT_EQ(var(1), subst.derefBound(var(3), 0).term);
  EXPECT_EQ(3, subst.derefBound(var(3), 0).bank);
  EXPECT_EQ(2u, subst.size());
  // Numbers in the special bank are special variables.
  subst.reset();
  subst.bindRenamedVariables(numbering, RobSubstitution::SPECIAL_BANK, 1);
  EXPECT_EQ(special(1), subst.derefBound(var(3), 1).term);
  EXPECT_EQ(RobSubstitution::SPECIAL_BANK, subst.derefBound(var(3), 1).bank);
}

// The values of the given bank-0 variables under every element of it, one
// row per element; each row is taken while the element is offered.
std::vector<std::vector<TermList>> drain(SubstIterator it, std::vector<TermList> vars) {
  std::vector<std::vector<TermList>> rows;
  // hasNext may already take back the previous unifier while looking for another, so a row has to
  // be finished before the loop condition runs again.
  while (it.hasNext()) {
    RobSubstitution* s = it.next();
    std::vector<TermList> row;
    for (TermList v : vars) {
      row.push_back(s->applyToTerm(v, 0));
    }
    rows.push_back(row);
  }
  return rows;
}

// Each expected row holds the values of X0 and X1 for one result, in the order offered. A variable
// in a row only means that the value must still be a variable, whatever its number.
struct LiteralPairCase {
  const char* name;
  Literal* l1;
  Literal* l2;
  bool complementary;
  bool matching;
  std::vector<std::vector<TermList>> expected;
};

TEST_F(RobSubstitutionTest, LiteralUnifiersAndMatchers) {
  TermList x = var(0), y = var(1), a = app("a"), b = app("b");
  auto eq = [](TermList l, TermList r) { return Literal::createEquality(true, l, r); };
  // Equalities are tried straight and then swapped. For f(X0) = a against a = f(b), the straight
  // pairing clashes and the swapped one binds X0 to b. Equal results are not merged, so X0 = X0
  // against a = a gives two rows.
  std::vector<LiteralPairCase> cases = {
      {"only the swapped pairing", eq(app("f", {x}), a), eq(a, app("f", {b})), false, false, {{b, y}}},
      {"both pairings", eq(x, y), eq(a, b), false, false, {{a, b}, {b, a}}},
      {"equal pairings both offered", eq(x, x), eq(a, a), false, false, {{a, y}, {a, y}}},
      {"polarities differ", lit(true, "p", {x}), lit(false, "p", {a}), false, false, {}},
      {"complementary polarities", lit(true, "p", {x}), lit(false, "p", {a}), true, false, {{a, y}}},
      {"same polarity asked complementary", lit(true, "p", {x}), lit(true, "p", {a}), true, false, {}},
      {"other predicate", lit(true, "p", {x}), lit(true, "q", {x}), false, false, {}},
      {"single attempt fails", lit(true, "p", {app("f", {x})}), lit(true, "p", {a}), false, false, {}},
      {"single attempt succeeds", lit(true, "p", {x}), lit(true, "p", {a}), false, false, {{a, y}}},
      {"matching both pairings", eq(x, y), eq(a, b), false, true, {{a, b}, {b, a}}},
      {"matching straight only", eq(x, a), eq(b, a), false, true, {{b, y}}},
      {"instance variables stay", lit(true, "p", {a}), lit(true, "p", {x}), false, true, {}},
  };
  for (const LiteralPairCase& c : cases) {
    SCOPED_TRACE(c.name);
    subst.reset();
    SubstIterator it = c.matching ? subst.matchers(c.l1, 0, c.l2, 1, c.complementary)
                                  : subst.unifiers(c.l1, 0, c.l2, 1, c.complementary);
    std::vector<std::vector<TermList>> rows = drain(it, {x, y});
    // Unbound variables show as result variables; they are not compared.
    for (size_t i = 0; i < rows.size() && i < c.expected.size(); i++) {
      for (size_t j = 0; j < 2; j++) {
        if (c.expected[i][j].isTerm()) {
          EXPECT_EQ(c.expected[i][j], rows[i][j]) << "row " << i;
        } else {
          EXPECT_TRUE(rows[i][j].isVar()) << "row " << i;
        }
      }
    }
    // The loop above stops at the shorter list, so a wrong number of results is reported here and
    // not by reading past the end.
    EXPECT_EQ(c.expected.size(), rows.size());
    // Exhausting the iterator takes back every binding, applications too.
    EXPECT_EQ(0u, subst.size());
  }
  // The cores are compared by identity: for different predicates the shared empty iterator itself
  // is returned, not just one that has no elements.
  EXPECT_EQ(SubstIterator::getEmpty().core(),
            subst.unifiers(lit(true, "p", {x}), 0, lit(true, "q", {x}), 1, false).core());
}

TEST_F(RobSubstitutionTest, DroppedIteratorRestoresSubstitution) {
  TermList x = var(0), z = var(9), a = app("a"), b = app("b");
  ASSERT_TRUE(subst.unify(z, 0, app("c"), 1));
  struct Kind {
    const char* name;
    Literal* l1;
    Literal* l2;
  };
  // The straight pairing binds X0 to f(a) and then fails on f(f(a)) against a; the swapped one
  // succeeds with X0 as a, so nothing of the first try may remain.
  Kind kinds[] = {{"commutative", Literal::createEquality(true, x, app("f", {x})),
                   Literal::createEquality(true, app("f", {a}), a)},
                  {"single attempt", lit(true, "p", {x, var(1)}), lit(true, "p", {a, b})}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    {
      SubstIterator it = subst.unifiers(k.l1, 0, k.l2, 0, false);
      ASSERT_TRUE(it.hasNext());
      RobSubstitution* s = it.next();
      EXPECT_EQ(&subst, s);
      EXPECT_EQ(a, s->applyToTerm(x, 0));
      // This binds X5 to a result variable while the iterator is live, and that must be taken back
      // too. The two rounds use up numbers 0 and 1, hence the 2 expected at the end.
      s->applyToTerm(var(5), 0);
      EXPECT_THROW(it.size(), Lib::InvalidOperationException);
    }
    // The iterator went out of scope without being exhausted, so its destruction has to do the
    // undoing; the earlier binding of X9 to c stays.
    EXPECT_EQ(1u, subst.size());
    EXPECT_EQ(app("c"), subst.applyToTerm(z, 0));
    EXPECT_TRUE(subst.isUnbound(BankVariable(0, 0)));
  }
  // The result-variable counter is not set back.
  EXPECT_EQ(var(2), subst.applyToTerm(var(6), 0));
}

TEST_F(RobSubstitutionTest, IteratorUndoesOnlyItsOwnBindings) {
  // With an outer log open, the iterator's own log still catches the
  // unifier, so advancing takes back exactly that and leaves the outer
  // log's bindings to the outer log.
  Lib::UndoLog outer;
  subst.startRecording(outer);
  ASSERT_TRUE(subst.unify(var(3), 0, app("b"), 1));
  {
    SubstIterator it = subst.unifiers(lit(true, "p", {var(0)}), 0, lit(true, "p", {app("a")}), 1, false);
    ASSERT_TRUE(it.hasNext());
    it.next();
    // The outer binding of X3 and the iterator's binding of X0 are both present; after the next
    // hasNext only the outer one is left.
    EXPECT_EQ(2u, subst.size());
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(1u, subst.size());
  }
  outer.undo();
  subst.stopRecording();
  EXPECT_EQ(0u, subst.size());
}

} // namespace
