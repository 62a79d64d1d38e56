/*
 * Checks the two normal forms of formulas, both of which push negation down to the atoms: ennf
 * keeps <=> and <~>, while nnf expands them into conjunctions. The first test compares printed
 * results, so the order of arguments counts as well. The second compares pointers, to see that
 * unchanged formulas, lists and units come back as the same object, and looks at the inference
 * recorded for changed units.
 */
#include "Shell/NegationNormalForm.hpp"

#include <gtest/gtest.h>

#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::NegationNormalForm;

namespace {

class NegationNormalFormTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(NegationNormalFormTest, BothForms) {
  Formula* p = atom("p");
  Formula* q = atom("q");
  Formula* r = atom("r");
  Formula* px = atom("p", {var(0)});
  struct Case {
    Formula* input;
    const char* ennf;
    const char* nnf;
  };
  // For ~p <=> (q => r), nnf builds one conjunct per direction: the first is ~~p | (q => r),
  // printed as p | (~q | r), and the second is ~(q => r) | ~p, printed as (q & ~r) | ~p. Nested
  // disjunctions stay nested.
  const Case cases[] = {
      {neg(conj({p, q})), "~p | ~q", "~p | ~q"},
      {neg(disj({p, neg(q)})), "~p & q", "~p & q"},
      {neg(forall({0}, px)), "? [X0] : ~p(X0)", "? [X0] : ~p(X0)"},
      {neg(exists({0}, neg(px))), "! [X0] : p(X0)", "! [X0] : p(X0)"},
      {imp(p, q), "~p | q", "~p | q"},
      {neg(imp(p, q)), "p & ~q", "p & ~q"},
      {neg(neg(p)), "p", "p"},
      {neg(binary(IFF, p, q)), "p <~> q", "(p | q) & (~p | ~q)"},
      {neg(binary(XOR, p, q)), "p <=> q", "(~p | q) & (~q | p)"},
      {binary(IFF, p, q), "p <=> q", "(~p | q) & (~q | p)"},
      {binary(XOR, p, q), "p <~> q", "(p | q) & (~p | ~q)"},
      {binary(IFF, neg(p), imp(q, r)), "~p <=> (~q | r)",
       "(p | (~q | r)) & ((q & ~r) | ~p)"},
      {neg(binary(IFF, neg(p), q)), "~p <~> q", "(~p | q) & (p | ~q)"},
  };
  for (const Case& c : cases) {
    // The same input serves both calls, and the rows share the nodes p, q and r, so a
    // transformation that altered nodes in place would spoil later results.
    EXPECT_EQ(c.ennf, NegationNormalForm::ennf(c.input, true)->toString()) << c.input->toString();
    EXPECT_EQ(c.nnf, NegationNormalForm::nnf(c.input, true)->toString()) << c.input->toString();
  }
  // Negative polarity is the normal form of the negation.
  EXPECT_EQ("~p & (q | r)", NegationNormalForm::nnf(disj({p, conj({neg(q), neg(r)})}), false)
                                ->toString());
}

TEST_F(NegationNormalFormTest, SharingAndUnits) {
  Formula* a = exists({0}, atom("p", {var(0)}));
  Formula* b = atom("q");
  Formula* f = NegationNormalForm::nnf(binary(IFF, a, b), true);
  // (~A | B) & (~B | A): the positive copy of A is A's own node.
  ASSERT_EQ(AND, f->connective());
  Formula* second = f->args()->tail()->head();
  EXPECT_EQ(a, second->args()->tail()->head());
  EXPECT_EQ(b, f->args()->head()->args()->tail()->head());

  Formula* normal = forall({0}, disj({atom("p", {var(0)}), conj({atom(lit(false, "q")), b})}));
  EXPECT_EQ(normal, NegationNormalForm::nnf(normal, true));
  FormulaUnit* u = formulaUnit(normal);
  EXPECT_EQ(u, NegationNormalForm::nnfUnit(u));
  // An XOR of atoms is already in the form ennf aims at, so the unit itself is returned; nnf would
  // have to expand it.
  FormulaUnit* x = formulaUnit(binary(XOR, atom("p"), b));
  EXPECT_EQ(x, NegationNormalForm::ennfUnit(x));

  FormulaUnit* v = formulaUnit(imp(atom("p"), b), Unit::CONJECTURE);
  EXPECT_TRUE(derivedBy(NegationNormalForm::ennfUnit(v), Inference::ENNF_TRANSFORMATION, v));
  EXPECT_TRUE(derivedBy(NegationNormalForm::nnfUnit(v), Inference::NNF_TRANSFORMATION, v));

  FormulaList* same = FormulaTestSupport::formulas({b, normal});
  EXPECT_EQ(same, NegationNormalForm::nnf(same, true));
  FormulaList* changed = NegationNormalForm::ennf(same, false);
  EXPECT_NE(same, changed);
  EXPECT_EQ("~q", changed->head()->toString());
}
