/*
 * Checks formula nodes from the outside: their texts, how junctions are built, and the queries for
 * variables, closure, weight, skip symbols and colour. Most tests run a table of small trees made
 * with FormulaTestSupport against expected results. Variable lists are mostly compared in order,
 * so the order of the walk is part of what is fixed here. Tests that mark or colour symbols do so
 * in the global signature and use names of their own, which keeps the marks away from the symbols
 * of other tests.
 */
#include "Kernel/Formula.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kernel/FormulaFreeVars.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;

namespace {

class FormulaTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Collects the variables in the order the iterator gives them, without sorting or dropping
// repeats, so a comparison sees both.
std::vector<unsigned> walkFreeVars(Formula* f) {
  std::vector<unsigned> result;
  FormulaFreeVars fv(f);
  while (fv.hasNext()) {
    result.push_back(fv.next());
  }
  return result;
}

} // namespace

TEST_F(FormulaTest, Texts) {
  TermList x0 = var(0), x1 = var(1);
  struct Case {
    Formula* formula;
    const char* text;
  };
  // Parentheses go around an argument that is a junction or a binary formula, even where
  // precedence would make them needless, as in p | (q & r). The root gets none. The negation of a
  // negative literal reads like a double negation, because the literal writes its own sign.
  const Case cases[] = {
      {forall({0, 1}, imp(atom("p", {x0}), atom("q", {x1}))), "! [X0,X1] : (p(X0) => q(X1))"},
      {imp(conj({atom("p"), atom("q")}), atom("r")), "(p & q) => r"},
      {neg(disj({atom("p"), atom("q")})), "~(p | q)"},
      {exists({0}, atom("p", {x0})), "? [X0] : p(X0)"},
      {neg(forall({0}, atom("p", {x0}))), "~! [X0] : p(X0)"},
      {neg(neg(atom("p"))), "~~p"},
      {neg(atom(lit(false, "p"))), "~~p"},
      {conj({atom("p"), atom("q"), atom("r")}), "p & q & r"},
      {disj({atom("p"), conj({atom("q"), atom("r")}), neg(atom("s"))}), "p | (q & r) | ~s"},
      {binary(IFF, atom("p"), binary(XOR, atom("q"), atom("r"))), "p <=> (q <~> r)"},
      {forall({0}, exists({1}, atom("p", {x0, x1}))), "! [X0] : ? [X1] : p(X0,X1)"},
      {forall({0}, neg(conj({atom("p", {x0}), atom("q")}))), "! [X0] : ~(p(X0) & q)"},
      {atom(lit(false, "p", {x0, app("f", {app("a")})})), "~p(X0,f(a))"},
      {constant(true), "true"},
      {constant(false), "false"},
      {neg(constant(false)), "~false"},
      {imp(constant(true), constant(false)), "true => false"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.formula->toString(), c.text);
  }
}

TEST_F(FormulaTest, BracketedStringDependsOnTheNodeOnly) {
  // The root is treated as if it were an argument, so it gets the outer parentheses that toString
  // leaves out. Negations, quantifiers, atoms and constants read the same in both forms.
  EXPECT_EQ(conj({atom("p"), atom("q")})->toBracketedString(), "(p & q)");
  EXPECT_EQ(imp(atom("p"), atom("q"))->toBracketedString(), "(p => q)");
  EXPECT_EQ(neg(conj({atom("p"), atom("q")}))->toBracketedString(), "~(p & q)");
  EXPECT_EQ(forall({0}, atom("p", {var(0)}))->toBracketedString(), "! [X0] : p(X0)");
  EXPECT_EQ(atom("p")->toBracketedString(), "p");
  EXPECT_EQ(constant(true)->toBracketedString(), "true");
}

TEST_F(FormulaTest, ConnectiveTexts) {
  // Indexed by the value of the connective, so it must follow the enum's order and have an entry
  // for each value below CONNECTIVE_COUNT, or the loop reads past its end.
  const char* texts[] = {"", "&", "|", "=>", "<=>", "<~>", "~", "!", "?", "false", "true"};
  for (unsigned c = 0; c < CONNECTIVE_COUNT; c++) {
    EXPECT_EQ(Formula::connectiveText(static_cast<Connective>(c)), texts[c]) << c;
  }
}

TEST_F(FormulaTest, MakeJunction) {
  // A null list is the empty list. An empty conjunction is true and an empty disjunction false.
  Formula* t = Formula::makeJunction(AND, nullptr);
  EXPECT_EQ(t->connective(), TRUE);
  Formula* f = Formula::makeJunction(OR, nullptr);
  EXPECT_EQ(f->connective(), FALSE);

  Formula* p = atom("p");
  // A lone argument comes back as the same node, with no junction around it.
  EXPECT_EQ(Formula::makeJunction(AND, formulas({p})), p);
  EXPECT_EQ(Formula::makeJunction(OR, formulas({p})), p);

  FormulaList* args = formulas({p, atom("q")});
  Formula* j = Formula::makeJunction(OR, args);
  EXPECT_EQ(j->connective(), OR);
  // The node takes the given list itself, not a copy, so the caller must not free or reuse it
  // while the junction is in use.
  EXPECT_EQ(j->args(), args);
  EXPECT_EQ(j->toString(), "p | q");
}

TEST_F(FormulaTest, DestroyNodeLeavesChildrenAlone) {
  Formula* p = atom("p");
  Formula* q = atom("q");
  FormulaList* args = formulas({p, q});
  // All but the constant refer to p, q or args, so a destroyNode that also freed children would
  // hit the same memory several times.
  Formula* nodes[] = {new JunctionFormula(AND, args), imp(p, q), neg(p), forall({0}, p),
                      constant(true)};
  for (Formula* n : nodes) {
    n->destroyNode();
  }
  // Printing walks the list and both atoms, which shows that neither the list cells nor the
  // arguments were freed with the nodes.
  EXPECT_EQ(Formula::makeJunction(AND, args)->toString(), "p & q");
  p->destroyNode();
}

TEST_F(FormulaTest, FreeVariables) {
  TermList x0 = var(0), x1 = var(1), x2 = var(2);
  struct Case {
    Formula* formula;
    std::vector<int> vars;
  };
  // Each variable is listed once, at its first meeting. Junctions are walked from the last
  // argument to the first, so p(X0) & q(X1) gives X1 before X0. In p(X2,f(X0,X2),X1) the second X2
  // is dropped, which leaves 2, 0, 1.
  const Case cases[] = {
      {conj({atom("p", {x0}), atom("q", {x1})}), {1, 0}},
      {forall({0}, atom("p", {x0, x1})), {1}},
      // Bound in the later argument, free in the earlier one.
      {conj({atom("p", {x0}), forall({0}, atom("q", {x0}))}), {0}},
      {conj({forall({0}, atom("q", {x0})), atom("p", {x0})}), {0}},
      // Left to right, depth first within a literal.
      {atom("p", {x2, app("f", {x0, x2}), x1}), {2, 0, 1}},
      // The right side of a binary node first.
      {imp(atom("p", {x0}), atom("q", {x1, x2})), {1, 2, 0}},
      // A nested quantifier over the same variable: still bound after it.
      {forall({0}, conj({forall({0}, atom("p", {x0})), atom("q", {x0})})), {}},
      {exists({1}, neg(atom("p", {x0, x1}))), {0}},
      {constant(true), {}},
      {constant(false), {}},
      {atom("p", {app("a")}), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(takeVars(c.formula->freeVariables()), c.vars) << c.formula->toString();
  }
}

TEST_F(FormulaTest, FreeVarsHasNextIsRepeatable) {
  FormulaFreeVars fv(conj({atom("p", {var(0)}), atom("q", {var(1)})}));
  EXPECT_TRUE(fv.hasNext());
  // A repeated hasNext must not move on: X1 still has to come from the next call below.
  EXPECT_TRUE(fv.hasNext());
  EXPECT_EQ(fv.next(), 1u);
  EXPECT_TRUE(fv.hasNext());
  EXPECT_EQ(fv.next(), 0u);
  EXPECT_FALSE(fv.hasNext());
  EXPECT_FALSE(fv.hasNext());
}

TEST_F(FormulaTest, FreeVarsOfLargeVariableNumbers) {
  // Variables come in order of occurrence, not by number, and the second X1000 is dropped.
  EXPECT_EQ(walkFreeVars(atom("p", {var(1000), var(3), var(1000)})),
            (std::vector<unsigned>{1000, 3}));
}

TEST_F(FormulaTest, UniversalClosure) {
  Formula* closed = forall({0}, atom("p", {var(0)}));
  // With nothing free the formula itself is returned, so no quantifier with an empty variable list
  // appears.
  EXPECT_EQ(closed->universalClosure(), closed);
  Formula* ground = atom("p", {app("a")});
  EXPECT_EQ(ground->universalClosure(), ground);
  Formula* t = constant(true);
  EXPECT_EQ(t->universalClosure(), t);

  // The variables stand in descending cell order of the set: X0 hashes to
  // cell 7, X1 to 22 and X2 to 6 of 31.
  Formula* open = imp(atom("p", {var(0)}), atom("q", {var(1)}));
  Formula* c = open->universalClosure();
  ASSERT_EQ(c->connective(), FORALL);
  EXPECT_EQ(c->qarg(), open);
  // This order depends on the hash and the capacity of the set. A change to either can fail this
  // check while the closure is still correct.
  EXPECT_EQ(c->toString(), "! [X1,X0] : (p(X0) => q(X1))");

  Formula* three = atom("p", {var(0), var(1), var(2)});
  EXPECT_EQ(three->universalClosure()->toString(), "! [X1,X0,X2] : p(X0,X1,X2)");
}

TEST_F(FormulaTest, UniversalClosureOverManyVariables) {
  // More variables than the set holds before it first grows.
  FormulaList* args = nullptr;
  for (unsigned v = 0; v < 40; v++) {
    FormulaList::push(atom("p", {var(v)}), args);
  }
  Formula* f = new JunctionFormula(AND, args);
  Formula* c = f->universalClosure();
  ASSERT_EQ(c->connective(), FORALL);
  std::vector<int> vars;
  for (Formula::VarList* v = c->vars(); v; v = v->tail()) {
    vars.push_back(v->head());
  }
  std::vector<int> sorted = vars;
  // The order follows the set's cells, so only the content is compared. Sorting keeps repeats, so
  // a variable listed twice would still fail.
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected;
  for (int v = 0; v < 40; v++) {
    expected.push_back(v);
  }
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(c->freeVariables(), nullptr);
}

TEST_F(FormulaTest, BoundVariables) {
  Formula* f = conj({forall({0, 1}, exists({2}, atom("p", {var(0)}))), forall({0}, atom("q", {var(0)}))});
  // Unlike free variables, repeats are kept. The later argument gives 0, then the inner quantifier
  // gives 2, then the outer one 0, 1: later and deeper quantifiers come first, each with its own
  // variables in order.
  EXPECT_EQ(takeVars(f->boundVariables()), (std::vector<int>{0, 2, 0, 1}));
  EXPECT_EQ(takeVars(atom("p", {var(0)})->boundVariables()), std::vector<int>{});
}

TEST_F(FormulaTest, Weight) {
  // p(X0,f(a)) weighs 4, q 1; the negation and the conjunction 1 each.
  Formula* f = neg(conj({atom("p", {var(0), app("f", {app("a")})}), atom("q")}));
  EXPECT_EQ(f->weight(), 7u);
  // The quantifier counts 1 and the constant 1; the variable list adds nothing.
  EXPECT_EQ(forall({0}, constant(true))->weight(), 2u);
}

TEST_F(FormulaTest, OnlySkipSymbols) {
  Kernel::Signature* sig = Lib::globalContext.signature;
  unsigned sk = predicate("fskip_p", 1);
  sig->getPredicate(sk)->markSkip();
  sig->getFunction(function("fskip_c", 0))->markSkip();

  Formula* skipAtom = atom("fskip_p", {app("fskip_c")});
  // Nothing in this test marks equality, yet an equality between variables must pass as well.
  Formula* skipEq = atom(Literal::createEquality(true, var(0), var(1)));
  // The predicate is marked but the constant is not, and one unmarked symbol inside an argument is
  // enough to fail.
  Formula* plain = atom("fskip_p", {app("fnoskip_c")});

  EXPECT_TRUE(conj({skipAtom, neg(skipEq)})->onlySkipSymbols());
  EXPECT_TRUE(constant(true)->onlySkipSymbols());
  EXPECT_FALSE(imp(skipAtom, plain)->onlySkipSymbols());
  EXPECT_FALSE(atom("fnoskip_q")->onlySkipSymbols());
}

TEST_F(FormulaTest, ComputeColorTakesTheFirstColouredAtom) {
  Kernel::Signature* sig = Lib::globalContext.signature;
  sig->getPredicate(predicate("fcol_left", 0))->addColor(COLOR_LEFT);
  sig->getPredicate(predicate("fcol_right", 0))->addColor(COLOR_RIGHT);
  bool saved = Lib::globalContext.colorsUsed;
  // The flag is on only while the atoms are built. It is restored before the queries, which must
  // find the colours all the same.
  Lib::globalContext.colorsUsed = true;
  Formula* transparent = atom("fcol_plain");
  Formula* left = atom("fcol_left");
  Formula* right = atom("fcol_right");
  Lib::globalContext.colorsUsed = saved;

  EXPECT_EQ(conj({transparent, left, right})->computeColor(), COLOR_LEFT);
  // The left side is looked at first and the search goes through the negation, so the right colour
  // wins here. The free variable walk takes the sides the other way round.
  EXPECT_EQ(imp(neg(right), left)->computeColor(), COLOR_RIGHT);
  EXPECT_EQ(disj({transparent, transparent})->computeColor(), COLOR_TRANSPARENT);
  EXPECT_EQ(constant(false)->computeColor(), COLOR_TRANSPARENT);
}
