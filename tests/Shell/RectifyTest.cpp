#include "Shell/Rectify.hpp"

#include <gtest/gtest.h>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::Rectify;

namespace {

class RectifyTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

Formula* p(TermList x) { return atom("p", {x}); }
Formula* q(TermList x) { return atom("q", {x}); }

} // namespace

TEST_F(RectifyTest, Renamings) {
  TermList x0 = var(0), x1 = var(1), x5 = var(5), x7 = var(7), x20 = var(20);
  struct Case {
    Formula* input;
    const char* expected;
    // The rules of the units made, newest first: "" none, "r" rectify
    // only, "c" closure only, "rc" both.
    const char* rules;
  };
  const Case cases[] = {
      // Already rectified and closed: unchanged.
      {forall({0}, exists({1}, atom("r", {x0, x1}))), "! [X0] : ? [X1] : r(X0,X1)", ""},
      // Sibling quantifiers over one variable.
      {conj({forall({0}, p(x0)), forall({0}, q(x0))}), "! [X0] : p(X0) & ! [X1] : q(X1)", "r"},
      // Outside the scope the variable is free and gets its own number.
      {conj({p(x5), forall({5}, q(x5))}), "! [X0] : (p(X0) & ! [X1] : q(X1))", "rc"},
      {conj({forall({5}, q(x5)), p(x5)}), "! [X1] : (! [X0] : q(X0) & p(X1))", "rc"},
      // The inner quantifier shadows the outer one inside its body only.
      {forall({7}, conj({p(x7), forall({7}, q(x7)), atom("r", {x7, x7})})),
       "! [X0] : (p(X0) & ! [X1] : q(X1) & r(X0,X0))", "r"},
      // Free X then Y: closed over Y's number, then X's.
      {atom("r", {x5, app("f", {x7})}), "! [X1,X0] : r(X0,f(X1))", "rc"},
      // Free variables that already have the numbers they get: only closed.
      {atom("r", {x0, x1}), "! [X1,X0] : r(X0,X1)", "c"},
      // A large variable number grows the renaming.
      {exists({20}, conj({p(x20), q(x0)})), "! [X1] : ? [X0] : (p(X0) & q(X1))", "rc"},
      {binary(IFF, exists({1}, p(x1)), neg(exists({1}, q(x1)))),
       "? [X0] : p(X0) <=> ~? [X1] : q(X1)", "r"},
  };
  for (const Case& c : cases) {
    FormulaUnit* u = formulaUnit(c.input, Unit::HYPOTHESIS);
    FormulaUnit* r = Rectify::rectifyUnit(u);
    EXPECT_EQ(c.expected, r->formula()->toString()) << c.input->toString();
    std::string rules;
    Unit* walk = r;
    while (walk != u) {
      Inference::Rule rule = walk->inference()->rule();
      ASSERT_TRUE(rule == Inference::RECTIFY || rule == Inference::CLOSURE);
      rules += rule == Inference::RECTIFY ? "r" : "c";
      std::vector<Unit*> ps = premises(walk);
      ASSERT_EQ(1u, ps.size());
      EXPECT_EQ(Unit::HYPOTHESIS, walk->inputType());
      walk = ps[0];
    }
    std::reverse(rules.begin(), rules.end());
    EXPECT_EQ(c.rules, rules) << c.input->toString();
  }
}

TEST_F(RectifyTest, GroundLiteralsAndUnchangedPartsShared) {
  Formula* ground = atom("r", {app("a"), app("f", {app("b")})});
  Formula* untouched = exists({0}, p(var(0)));
  Formula* f = conj({forall({3}, p(var(3))), ground, untouched});
  Rectify r;
  Formula* result = r.rectify(f);
  ASSERT_EQ(AND, result->connective());
  FormulaList* args = result->args();
  EXPECT_EQ("! [X0] : p(X0)", args->head()->toString());
  EXPECT_EQ(ground, args->tail()->head());
  // Renamed to X1: a new node; a ground subformula is never copied.
  EXPECT_EQ("? [X1] : p(X1)", args->tail()->tail()->head()->toString());

  Formula* closedGround = conj({ground, neg(ground)});
  FormulaUnit* u = formulaUnit(closedGround);
  EXPECT_EQ(u, Rectify::rectifyUnit(u));
}
