/*
 * Checks the removal of literals of the form X != t by putting t for X in the rest of the clause.
 * The simplifier returns the input clause itself when nothing applies. Otherwise it returns the
 * last clause of a chain in which each step removes one literal and cites the clause before it.
 * The tests follow that chain back to the input, and then run a whole list that also contains a
 * formula.
 */
#include "Shell/EqualityResolutionPreprocessor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::EqualityResolutionPreprocessor;

namespace {

class EqualityResolutionPreprocessorTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

Literal* neq(TermList a, TermList b) { return Literal::createEquality(false, a, b); }

} // namespace

TEST_F(EqualityResolutionPreprocessorTest, Chains) {
  TermList x = var(0), y = var(1), a = app("er_a"), b = app("er_b");
  struct Case {
    Clause* input;
    // The texts along the chain, the last one first; empty: unchanged.
    std::vector<std::string> chain;
  };
  // With X0 != er_a and X1 != er_b the first is resolved first, leaving er_b != X1 |
  // er_q(er_a,X1), and then the second. X0 != er_f(X0), X0 != X0 and positive equalities leave the
  // clause unchanged.
  const Case cases[] = {
      {clause({lit(true, "er_p", {x}), neq(x, a)}), {"er_p(er_a)"}},
      {clause({neq(a, x), lit(true, "er_p", {x})}), {"er_p(er_a)"}},
      {clause({neq(x, app("er_f", {x})), lit(true, "er_p", {x})}), {}},
      {clause({neq(x, x), lit(true, "er_p", {x})}), {}},
      {clause({neq(x, a), neq(y, b), lit(true, "er_q", {x, y})}),
       {"er_q(er_a,er_b)", "er_b != X1 | er_q(er_a,X1)"}},
      {clause({neq(x, a)}), {"$false"}},
      {clause({Literal::createEquality(true, x, a), lit(true, "er_p", {x})}), {}},
      {clause({}), {}},
  };
  for (const Case& k : cases) {
    k.input->setAge(5);
    EqualityResolutionPreprocessor er;
    Clause* result = er.simplify(k.input);
    if (k.chain.empty()) {
      EXPECT_EQ(k.input, result) << k.input->toString();
      continue;
    }
    // The walk runs backwards, from the final clause through the first premise of each step.
    Unit* walk = result;
    for (const std::string& text : k.chain) {
      ASSERT_TRUE(walk->isClause());
      Clause* c = static_cast<Clause*>(walk);
      EXPECT_EQ(5, c->age());
      std::string actual = c->literalsToString();
      // Sharing may order an equality's sides either way.
      if (text != actual) {
        EXPECT_EQ(text, actual) << k.input->toString();
      }
      EXPECT_EQ(Inference::EQUALITY_RESOLUTION, c->inference()->rule());
      walk = premises(c)[0];
    }
    // Ending at the input shows that the chain has no steps beyond those listed.
    EXPECT_EQ(k.input, walk);
  }
}

TEST_F(EqualityResolutionPreprocessorTest, VariablePairAndList) {
  TermList x = var(0), y = var(1);
  Literal* xy = neq(x, y);
  Clause* c = clause({xy, lit(true, "er_r", {x, y})});
  EqualityResolutionPreprocessor er;
  Clause* d = er.simplify(c);
  // The first argument is bound to the second.
  TermList first = *xy->nthArgument(0);
  TermList second = *xy->nthArgument(1);
  TermList args[] = {second, second};
  // Which variable survives depends on the stored order of the sides, so it is read from the
  // literal. Literals are shared, so comparing pointers is enough.
  EXPECT_EQ(Literal::create(predicate("er_r", 2), 2, true, false, args), (*d)[0]);
  (void)first;

  Clause* same = clause({lit(true, "er_r", {x, y})});
  Unit* f = formulaUnit(FormulaTestSupport::atom("er_q"));
  EqualityResolutionPreprocessor::UnitList* list = units({c, f, same});
  er.apply(list);
  EXPECT_EQ(d->literalsToString(), static_cast<Clause*>(list->head())->literalsToString());
  EXPECT_EQ(f, list->tail()->head());
  EXPECT_EQ(same, list->tail()->tail()->head());
  // X3 occurs in none of the clauses, and a variable without a binding is given back as itself.
  EXPECT_EQ(TermList(3, false), er.bindingOf(3));
}
