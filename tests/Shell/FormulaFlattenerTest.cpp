/*
 * Checks two kinds of merging: a conjunction directly inside a conjunction, or a disjunction
 * inside a disjunction, joins its parent, and neighbouring quantifiers of one kind become one.
 * Changed formulas are compared as text. Pointers are compared where nothing may change, or where
 * the old list cells must be reused.
 */
#include "Shell/FormulaFlattener.hpp"

#include <gtest/gtest.h>

#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::FormulaFlattener;

namespace {

class FormulaFlattenerTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(FormulaFlattenerTest, Merges) {
  Formula* p = atom("p");
  Formula* q = atom("q");
  Formula* r = atom("r");
  Formula* s = atom("s");
  TermList x0 = var(0), x1 = var(1), x2 = var(2);
  struct Case {
    Formula* input;
    const char* expected;
  };
  // Merging reaches every depth but stops where the connective or quantifier changes, so p & (q |
  // (r & s)) stays as it is. Joined variable lists keep the outer variables first.
  const Case cases[] = {
      {conj({p, conj({q, r})}), "p & q & r"},
      {disj({disj({p, q}), disj({r, s})}), "p | q | r | s"},
      {conj({p, disj({q, conj({r, s})})}), "p & (q | (r & s))"},
      {conj({disj({p, disj({q, r})}), s}), "(p | q | r) & s"},
      {forall({0}, forall({1}, exists({2}, atom("t", {x0, x1, x2})))),
       "! [X0,X1] : ? [X2] : t(X0,X1,X2)"},
      {exists({0}, exists({1}, forall({2}, exists({3}, atom("t", {x0, x1, x2}))))),
       "? [X0,X1] : ! [X2] : ? [X3] : t(X0,X1,X2)"},
      {imp(conj({p, conj({q, r})}), neg(disj({s, disj({p, q})}))), "(p & q & r) => ~(s | p | q)"},
  };
  for (const Case& c : cases) {
    Formula* result = FormulaFlattener::flatten(c.input);
    EXPECT_EQ(c.expected, result->toString()) << c.input->toString();
  }
}

TEST_F(FormulaFlattenerTest, UnchangedAndSharedTail) {
  Formula* p = atom("p");
  // A double negation is not simplified; the same object comes back.
  Formula* doubleNeg = neg(neg(p));
  EXPECT_EQ(doubleNeg, FormulaFlattener::flatten(doubleNeg));
  // No connective here sits directly under one of its own kind, so the unit itself is returned and
  // no inference is added.
  FormulaUnit* u = formulaUnit(forall({0}, conj({p, disj({atom("q"), exists({1}, p)})})));
  EXPECT_EQ(u, FormulaFlattener::flattenUnit(u));

  // Only the cells up to the last merge are new; the tail is the old one.
  FormulaList* oldTail = FormulaTestSupport::formulas({atom("r"), atom("s")});
  Formula* f = new JunctionFormula(AND, FormulaList::cons(conj({p, atom("q")}), oldTail));
  FormulaUnit* v = formulaUnit(f, Unit::LEMMA);
  FormulaUnit* w = FormulaFlattener::flattenUnit(v);
  EXPECT_EQ("p & q & r & s", w->formula()->toString());
  // p and q take the first two cells, so the third must be the old tail itself.
  EXPECT_EQ(oldTail, w->formula()->args()->tail()->tail());
  EXPECT_TRUE(derivedBy(w, Inference::FLATTENING, v));
}
