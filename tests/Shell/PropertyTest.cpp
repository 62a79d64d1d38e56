/*
 * Checks the statistics, flags and problem category gathered by scanning a list of units. Most
 * tests build a few units, scan them into a fresh Property and read its public counters, flags or
 * texts. Counters add up over repeated scans of one object, whereas maxima do not, so a fresh
 * object is needed wherever exact counts for one problem are expected. The category depends on
 * whether formulas, equality, function symbols, non-unit clauses or non-Horn clauses occur.
 */
#include "Shell/Property.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::Property;

namespace {

class PropertyTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }

  // Starts from a new Property on each call, so nothing carries over between scans.
  static Property scanned(std::initializer_list<Unit*> us) {
    Property p;
    p.scan(units(us));
    return p;
  }
};

Literal* eq(bool positive, TermList a, TermList b) {
  return Literal::createEquality(positive, a, b);
}

} // namespace

// With no units the category is UEQ. The empty clause has no literal that could break a condition,
// so it counts as purely equational, Horn, positive and ground; having no literal, it is not a
// unit, which moves the category to PEQ.
TEST_F(PropertyTest, EmptyListAndEmptyClause) {
  Property empty = scanned({});
  EXPECT_EQ(Property::UEQ, empty.category);
  EXPECT_EQ(0, empty.atomCount);
  EXPECT_EQ(0, empty.flags);
  EXPECT_EQ("UEQ", empty.categoryName());

  Property p = scanned({clause({})});
  EXPECT_EQ(Property::PEQ, p.category);
  EXPECT_EQ(1, p.pureEquationalClauseCount);
  EXPECT_EQ(1, p.hornAxiomCount);
  EXPECT_EQ(1, p.positiveAxiomCount);
  EXPECT_EQ(1, p.groundPositiveAxiomCount);
  EXPECT_EQ(0, p.unitAxiomCount);
}

TEST_F(PropertyTest, Categories) {
  TermList x = var(0), a = app("a"), f = app("f", {x});
  Literal* pa = lit(true, "p", {a});
  Literal* npa = lit(false, "p", {a});
  Literal* qa = lit(true, "q", {a});
  struct Case {
    std::vector<Unit*> units;
    Property::Category category;
  };
  // A formula unit gives FNE or FEQ, whatever clauses stand beside it. Clauses with constants only
  // give EPR even with an equality among the literals, but purely equational ones stay UEQ or PEQ.
  // In the rest, p(f(X)) | ~p(a) has one positive literal and is Horn (HNE), while replacing ~p(a)
  // by q(a) makes two (NNE).
  const Case cases[] = {
      {{formulaUnit(atom(pa)), clause({npa, lit(true, "p", {x})})}, Property::FNE},
      {{formulaUnit(neg(atom(eq(true, a, app("b")))))}, Property::FEQ},
      {{clause({pa, eq(true, a, app("b"))}), clause({npa})}, Property::EPR},
      {{clause({eq(true, a, app("b"))}), clause({eq(false, a, app("c"))})}, Property::UEQ},
      {{clause({eq(true, a, app("b")), eq(true, a, app("c"))})}, Property::PEQ},
      {{clause({lit(true, "p", {f}), npa})}, Property::HNE},
      {{clause({lit(true, "p", {f}), qa})}, Property::NNE},
      {{clause({eq(true, f, a)}), clause({eq(false, x, f), eq(true, app("g", {x}), a)})},
       Property::PEQ},
      {{clause({eq(true, f, a)})}, Property::UEQ},
      {{clause({eq(true, f, a), npa})}, Property::HEQ},
      {{clause({eq(true, f, a), pa})}, Property::NEQ},
  };
  for (const Case& c : cases) {
    Property p;
    UnitList* list = nullptr;
    // Walked backwards because push adds at the front, which keeps the order written in the case.
    for (auto it = c.units.rbegin(); it != c.units.rend(); ++it) {
      UnitList::push(*it, list);
    }
    p.scan(list);
    EXPECT_EQ(c.category, p.category) << c.units[0]->toString();
  }
}

TEST_F(PropertyTest, ClauseFlags) {
  TermList x = var(0), y = var(1);
  struct Case {
    Literal* literal;
    bool xEqualsY;
    bool resolvable;
  };
  // X = Y needs two different variables, so X = X sets nothing. A disequality is resolvable when
  // its variable does not occur in the other side: X != f(Y) qualifies, X != f(X) does not.
  const Case cases[] = {
      {eq(true, x, y), true, false},
      {eq(false, x, y), false, true},
      {eq(false, x, app("f", {x})), false, false},
      {eq(false, x, app("f", {y})), false, true},
      {eq(true, x, x), false, false},
  };
  for (const Case& c : cases) {
    Property p = scanned({clause({c.literal})});
    EXPECT_EQ(c.xEqualsY, p.hasFlag(Property::FLAG_X_EQUALS_Y)) << c.literal->toString();
    EXPECT_EQ(c.resolvable, p.hasFlag(Property::FLAG_RESOLVABLE_DISEQUALITY))
        << c.literal->toString();
  }
}

TEST_F(PropertyTest, FormulaXEqualsYPolarity) {
  TermList x = var(0), y = var(1);
  Formula* pos = atom(eq(true, x, y));
  Formula* negative = atom(eq(false, x, y));
  struct Case {
    Formula* formula;
    bool xEqualsY;
  };
  // X = Y is expected to set the flag alone, under a negation and on the left of an implication,
  // but not under IFF. X != Y sets it under XOR, but not alone or in a conjunction.
  const Case cases[] = {
      {neg(pos), true},
      {pos, true},
      {binary(IFF, pos, atom("p")), false},
      {binary(XOR, atom("p"), negative), true},
      {negative, false},
      {imp(pos, atom("p")), true},
      {forall({0, 1}, conj({atom("p"), negative})), false},
  };
  for (const Case& c : cases) {
    Property p = scanned({formulaUnit(c.formula)});
    EXPECT_EQ(c.xEqualsY, p.hasFlag(Property::FLAG_X_EQUALS_Y)) << c.formula->toString();
  }
  // A negative X != Y atom under a formula sets the resolvable flag whatever
  // its polarity there.
  EXPECT_TRUE(scanned({formulaUnit(neg(negative))}).hasFlag(Property::FLAG_RESOLVABLE_DISEQUALITY));
}

TEST_F(PropertyTest, CountsAndSecondScan) {
  TermList x = var(0), a = app("a");
  Unit* c1 = clause({lit(true, "p", {x, x})});
  Unit* c2 = clause({lit(false, "r", {app("g", {a, x}), a}), lit(true, "q", {a})},
                    nullptr, Unit::CONJECTURE);
  Unit* f = formulaUnit(forall({0}, imp(atom("p", {x, x}), atom(eq(true, x, a)))));
  UnitList* list = units({c1, c2, f});
  Property p;
  p.scan(list);
  EXPECT_EQ(1, p.axiomClauseCount);
  EXPECT_EQ(1, p.goalClauseCount);
  EXPECT_EQ(1, p.axiomFormulaCount);
  EXPECT_EQ(3, p.variableCount);  // p(X, X) counts 2, g(a, X) 1
  EXPECT_EQ(2, p.maxClauseVariables);
  EXPECT_EQ(5, p.atomCount);      // 1 + 2 literals, 2 atoms
  // The quantified formula, the implication and its two atoms; clauses add nothing here.
  EXPECT_EQ(4, p.subformulaCount);
  EXPECT_EQ(1, p.equalityAtomCount);
  EXPECT_EQ(1, p.positiveEqualityAtomCount);
  EXPECT_EQ(2, p.maxFunctionArity);
  EXPECT_EQ(2, p.maxPredicateArity);
  // By literal or atom: p(X, X) has 2 terms; the goal clause has g(a, X), a, X, a and the a of
  // q(a), so 5; the formula's p(X, X) and X = a have 2 each. Nested terms count, and repeated ones
  // count again.
  EXPECT_EQ(2 + 5 + 2 + 2, p.termCount);
  EXPECT_EQ(1, p.unitAxiomCount);
  EXPECT_EQ(0, p.groundUnitAxiomCount);
  EXPECT_EQ(1, p.hornGoalCount);
  EXPECT_EQ(0, p.groundGoalCount);
  EXPECT_EQ(Property::FEQ, p.category);

  // The copy starts from the first scan's values. Sums double, for example 5 atoms to 10, while
  // maxima and the category stay as they were.
  Property twice = p;
  twice.scan(list);
  EXPECT_EQ(6, twice.variableCount);
  EXPECT_EQ(10, twice.atomCount);
  EXPECT_EQ(2 * p.termCount, twice.termCount);
  EXPECT_EQ(2, twice.maxClauseVariables);
  EXPECT_EQ(2, twice.maxFunctionArity);
  EXPECT_EQ(p.category, twice.category);
}

// f(X) = g(X, X) has different function symbols at its two heads and sets the flag. In f(X) = f(a)
// the symbol f heads both sides, so the flag stays clear.
TEST_F(PropertyTest, FunctionDefinitionFlag) {
  TermList x = var(0);
  EXPECT_TRUE(scanned({clause({lit(true, "p", {x})}),
                       formulaUnit(forall({0}, atom(eq(true, app("f", {x}), app("g", {x, x})))))})
                  .hasFlag(Property::FLAG_FUNCTION_DEFINITION));
  EXPECT_FALSE(scanned({clause({eq(true, app("f", {x}), app("f", {app("a")}))})})
                   .hasFlag(Property::FLAG_FUNCTION_DEFINITION));
}

TEST_F(PropertyTest, Texts) {
  TermList x = var(0);
  Property p = scanned({clause({lit(true, "p", {x, x}), lit(false, "q")}),
                        formulaUnit(atom("q"), Unit::CONJECTURE)});
  EXPECT_EQ(
      "TPTP class: FNE\n"
      "Clauses: 1 (0 unit, 0 goal, 0 equational)\n"
      "Variables: 2 (2 maximum in a single clause)\n"
      "Formulas: 1 (1 goal)\n"
      "Subformulas: 1\n"
      "Atoms: 3 (0 equality)\n",
      p.toString());
  // The quote in the name is doubled, as an SQL string literal requires.
  EXPECT_EQ("UPDATE problem SET property=0,category='FNE' WHERE name='it''s';",
            p.toSqlUpdate("it's"));
  // A Property that was never scanned has no category yet, unlike one that scanned an empty list,
  // which is UEQ.
  EXPECT_EQ("UNKNOWN", Property().categoryName());
}
