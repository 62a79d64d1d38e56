/*
 * Checks that simplify removes the constants true and false from a formula, and that it hands back
 * the input's own nodes where nothing changes. The first test compares printed text, so it accepts
 * a rebuilt formula; the second compares pointers, so it does not. simplifyUnit is held to the
 * same rule one level up: an unchanged formula gives back the same unit, a changed one gives a
 * unit derived from it.
 */
#include "Shell/TrueFalseEliminator.hpp"

#include <gtest/gtest.h>

#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::TrueFalseEliminator;

namespace {

class TrueFalseEliminatorTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(TrueFalseEliminatorTest, Identities) {
  Formula* t = constant(true);
  Formula* f = constant(false);
  Formula* p = atom("p");
  Formula* q = atom("q");
  struct Case {
    Formula* input;
    const char* expected;
  };
  // The rows share the nodes t, f, p and q, so a simplify that edited its input in place could
  // spoil later rows. A nested row worked by hand: in neg(conj({p, imp(q, t)})) the implication is
  // true, the conjunction drops it and shrinks to p, and ~p remains.
  const Case cases[] = {
      {conj({t, t}), "true"},
      {conj({p, t, q}), "p & q"},
      {conj({t, p}), "p"},
      {conj({p, f, q}), "false"},
      {disj({f, f}), "false"},
      {disj({p, f}), "p"},
      {disj({p, t}), "true"},
      {disj({f, p, f, q}), "p | q"},
      {imp(t, p), "p"},
      {imp(p, f), "~p"},
      {imp(f, p), "true"},
      {imp(p, t), "true"},
      {imp(f, f), "true"},
      {binary(IFF, f, f), "true"},
      {binary(IFF, f, t), "false"},
      {binary(IFF, f, p), "~p"},
      {binary(IFF, t, f), "false"},
      {binary(IFF, t, t), "true"},
      {binary(IFF, t, p), "p"},
      {binary(IFF, p, f), "~p"},
      {binary(IFF, p, t), "p"},
      {binary(XOR, f, f), "false"},
      {binary(XOR, f, t), "true"},
      {binary(XOR, f, p), "p"},
      {binary(XOR, t, f), "true"},
      {binary(XOR, t, t), "false"},
      {binary(XOR, t, p), "~p"},
      {binary(XOR, p, f), "p"},
      {binary(XOR, p, t), "~p"},
      {neg(t), "false"},
      {neg(f), "true"},
      {forall({0}, conj({atom("p", {var(0)}), f})), "false"},
      {exists({0}, disj({atom("p", {var(0)}), t})), "true"},
      {neg(conj({p, imp(q, t)})), "~p"},
      {forall({0}, disj({atom("p", {var(0)}), f, q})), "! [X0] : (p(X0) | q)"},
  };
  for (const Case& c : cases) {
    Formula* result = TrueFalseEliminator::simplify(c.input);
    EXPECT_EQ(c.expected, result->toString()) << c.input->toString();
  }
}

TEST_F(TrueFalseEliminatorTest, SharingAndUnits) {
  Formula* p = atom("p");
  Formula* inner = disj({atom("q"), neg(atom("r"))});
  // Unchanged subformulas are the input's own nodes.
  Formula* changed = conj({inner, constant(true), p});
  Formula* result = TrueFalseEliminator::simplify(changed);
  // Fatal on a mismatch, because the next lines walk the argument list that an AND has.
  ASSERT_EQ(AND, result->connective());
  EXPECT_EQ(inner, result->args()->head());
  EXPECT_EQ(p, result->args()->tail()->head());
  // One argument left: that argument itself, not a one-element AND.
  EXPECT_EQ(inner, TrueFalseEliminator::simplify(conj({constant(true), inner})));

  // Quantifier, implication, disjunction, negation and XOR are nested here without a constant, so
  // the root pointer itself must come back.
  Formula* clean = forall({0}, imp(inner, binary(XOR, p, atom("s", {var(0)}))));
  EXPECT_EQ(clean, TrueFalseEliminator::simplify(clean));
  FormulaUnit* same = formulaUnit(clean);
  EXPECT_EQ(same, TrueFalseEliminator::simplifyUnit(same));

  FormulaUnit* u = formulaUnit(imp(constant(true), p), Unit::CONJECTURE);
  FormulaUnit* v = TrueFalseEliminator::simplifyUnit(u);
  EXPECT_EQ(p, v->formula());
  EXPECT_TRUE(derivedBy(v, Inference::TRUE_AND_FALSE_ELIMINATION, u));
}
