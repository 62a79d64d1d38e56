#include <gtest/gtest.h>

#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/UndoLog.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using BankVariable = RobSubstitution::BankVariable;
using BankTerm = RobSubstitution::BankTerm;

class RobSubstitutionTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  RobSubstitution subst;
};

struct UnifyCase {
  const char* name;
  TermList t1;
  int b1;
  TermList t2;
  int b2;
  bool unifies;
};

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
      EXPECT_EQ(subst.applyToTerm(c.t1, c.b1), subst.applyToTerm(c.t2, c.b2));
    } else {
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
  for (unsigned i = 1; i <= n; i++) {
    subst.bindVar(BankVariable(i, 0), BankTerm(app("g", {var(i - 1), var(i - 1)}), 0));
    subst.bindVar(BankVariable(i, 1), BankTerm(app("g", {var(i - 1), var(i - 1)}), 1));
  }
  ASSERT_TRUE(subst.unify(var(n), 0, var(n), 1));
  EXPECT_EQ(2 * n + 1, subst.size());
  EXPECT_EQ(subst.applyToTerm(var(1), 0), subst.applyToTerm(var(1), 1));
  unsigned bound = subst.size();
  EXPECT_FALSE(subst.unify(var(n), 0, app("h", {app("a"), app("b")}), 1));
  EXPECT_FALSE(subst.unify(var(n), 0, app("g", {var(n - 1), app("b")}), 1));
  EXPECT_EQ(bound, subst.size());
}

TEST_F(RobSubstitutionTest, FailureKeepsEarlierBindings) {
  TermList x = var(0), a = app("a"), b = app("b");
  ASSERT_TRUE(subst.unify(x, 0, a, 1));
  EXPECT_FALSE(subst.unify(app("f", {x}), 0, app("f", {b}), 1));
  EXPECT_EQ(1u, subst.size());
  EXPECT_EQ(a, subst.applyToTerm(x, 0));
}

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
  subst.bindVar(v, BankTerm(app("b"), 1));
  subst.bindVar(BankVariable(5, 0), BankTerm(app("b"), 1));
  EXPECT_EQ(app("b"), subst.derefBound(var(4), 0).term);
  log.undo();
  subst.stopRecording();
  EXPECT_EQ(app("a"), subst.derefBound(var(4), 0).term);
  EXPECT_TRUE(subst.isUnbound(BankVariable(5, 0)));
}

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
  EXPECT_EQ(3, bound.bank);
}

TEST_F(RobSubstitutionTest, SpecialVariablesInMatching) {
  TermList s0 = special(0), x = var(0), a = app("a");
  // An unbound special variable on the instance side wins over a base variable.
  ASSERT_TRUE(subst.match(x, 2, s0, 3));
  EXPECT_EQ(x, subst.derefBound(s0, 7).term);
  EXPECT_EQ(2, subst.derefBound(s0, 7).bank);
  // A bound special variable stands for its term on either side.
  subst.reset();
  subst.bindVar(BankVariable(0, RobSubstitution::SPECIAL_BANK), BankTerm(app("f", {a}), 3));
  EXPECT_TRUE(subst.match(s0, 2, app("f", {a}), 3));
  EXPECT_TRUE(subst.match(app("f", {x}), 2, s0, 3));
  EXPECT_EQ(a, subst.applyToTerm(x, 2));
  EXPECT_FALSE(subst.match(s0, 2, app("f", {app("b")}), 3));
}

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
  EXPECT_EQ(fx, subst.specialVariableTop(2));
  TermList applied = subst.applyToTerm(special(2), 0);
  EXPECT_EQ(app("f", {subst.applyToTerm(var(0), 2)}), applied);
}

TEST_F(RobSubstitutionTest, ApplyToLiteral) {
  Literal* ground = lit(false, "p", {app("a")});
  EXPECT_EQ(ground, subst.applyToLiteral(ground, 0));
  ASSERT_TRUE(subst.unify(var(0), 0, app("b"), 1));
  Literal* applied = subst.applyToLiteral(lit(false, "p", {var(0), var(1)}), 0);
  EXPECT_EQ(lit(false, "p", {app("b"), var(0)}), applied);
}

TEST_F(RobSubstitutionTest, OccursFollowsBindings) {
  TermList x = var(0), y = var(1);
  ASSERT_TRUE(subst.unify(y, 1, app("f", {x}), 0));
  EXPECT_TRUE(subst.occurs(BankVariable(0, 0), BankTerm(app("g", {y, y}), 1)));
  EXPECT_FALSE(subst.occurs(BankVariable(0, 1), BankTerm(app("g", {y, y}), 1)));
  EXPECT_FALSE(subst.unify(x, 0, app("g", {y, y}), 1));
}

} // namespace
