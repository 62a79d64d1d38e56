/*
 * Checks when FunctionDefinitionEliminator::definitionOf reads an equality as a function
 * definition and which side it takes as the defined one. Equalities go in as a bare literal,
 * inside a clause or formula, or as two separate terms. The answer is either null or a record
 * whose fields are compared, and which the test then hands to destroyDefinition. The last test
 * also covers occursIn, the search for a symbol inside a term.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Shell/FunctionDefinitionEliminator.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::FunctionDefinitionEliminator;
typedef FunctionDefinitionEliminator::DefinitionRecord Definition;

namespace {

class FunctionDefinitionTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(FunctionDefinitionTest, UnitClauses) {
  TermList x = var(0), y = var(1), a = app("a"), b = app("b"), c = app("c");
  struct Case {
    TermList lhs;
    TermList rhs;
    // The defined side, or an empty word when no definition.
    TermList defined;
  };
  TermList none = TermList::empty();
  // A defined side has distinct variables as arguments, and they cover the variables of the other
  // side. So f(x,x) = g(x) defines g, as f repeats x, while f(x,y) = g(x) defines f, as g(x) would
  // leave y unbound. f(x) = f(a) fails because f is on both sides, and a constant equated with a
  // compound term gives nothing in either order.
  const Case cases[] = {
      {app("f", {x}), app("f", {a}), none},
      {app("f", {x, x}), a, none},
      {app("f", {x}), app("g", {y}), none},
      {app("f", {a}), b, none},
      {c, app("f", {a}), none},
      {c, c, none},
      {app("f", {x, x}), app("g", {x}), app("g", {x})},
      {app("f", {x, y}), app("g", {y, app("h", {y, y})}), app("f", {x, y})},
      {app("f", {x, y}), app("g", {x}), app("f", {x, y})},
  };
  for (const Case& k : cases) {
    Literal* l = Literal::createEquality(true, k.lhs, k.rhs);
    Definition* d = FunctionDefinitionEliminator::definitionOf(clause({l}));
    std::string text = l->toString();
    if (k.defined.isEmpty()) {
      EXPECT_EQ(nullptr, d) << text;
      continue;
    }
    ASSERT_NE(nullptr, d) << text;
    // The other side comes from the case and not from an argument position, since the literal may
    // store its sides in a different order.
    TermList other = k.defined == k.lhs ? k.rhs : k.lhs;
    EXPECT_EQ(k.defined.term(), d->lhs) << text;
    EXPECT_EQ(other, d->rhs) << text;
    EXPECT_EQ(k.defined.term()->functor(), d->function) << text;
    EXPECT_EQ(Definition::UNVISITED, d->state);
    EXPECT_EQ(nullptr, d->usedArguments);
    // The unit field stays null even though the definition was found in a clause.
    EXPECT_EQ(nullptr, d->unit);
    FunctionDefinitionEliminator::destroyDefinition(d);
  }
}

TEST_F(FunctionDefinitionTest, BothSidesQualifyFirstArgumentWins) {
  TermList x = var(0);
  Literal* l = Literal::createEquality(true, app("f", {x}), app("g", {x}));
  Definition* d = FunctionDefinitionEliminator::definitionOf(l);
  ASSERT_NE(nullptr, d);
  // Both f(x) and g(x) could be defined, so the expected side is read from the stored literal, not
  // from the order passed to createEquality.
  EXPECT_EQ(l->nthArgument(0)->term(), d->lhs);
  FunctionDefinitionEliminator::destroyDefinition(d);

  Literal* constants = Literal::createEquality(true, app("c"), app("d"));
  d = FunctionDefinitionEliminator::definitionOf(constants);
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(constants->nthArgument(0)->term(), d->lhs);
  EXPECT_EQ(*constants->nthArgument(1), d->rhs);
  FunctionDefinitionEliminator::destroyDefinition(d);
}

TEST_F(FunctionDefinitionTest, UnitShapes) {
  TermList x = var(0);
  Literal* def = Literal::createEquality(true, app("f", {x}), app("g", {x, x}));
  Literal* negDef = Literal::createEquality(false, app("f", {x}), app("g", {x, x}));
  struct Case {
    Unit* unit;
    bool definition;
  };
  // Outer universal quantifiers are looked through, even one whose variable is absent. A negated
  // disequality is refused although it means the same as the equality, and so is a clause that
  // holds the definition twice.
  const Case cases[] = {
      {formulaUnit(forall({0}, forall({1}, atom(def)))), true},
      {formulaUnit(atom(def)), true},
      {formulaUnit(exists({0}, atom(def))), false},
      {formulaUnit(neg(atom(negDef))), false},
      {clause({negDef}), false},
      {clause({def, def}), false},
      {clause({Literal::createEquality(true, x, app("a"))}), false},
      {clause({lit(true, "p", {x})}), false},
  };
  for (const Case& k : cases) {
    Definition* d = FunctionDefinitionEliminator::definitionOf(k.unit);
    EXPECT_EQ(k.definition, d != nullptr) << k.unit->toString();
    if (d) {
      FunctionDefinitionEliminator::destroyDefinition(d);
    }
  }
}

TEST_F(FunctionDefinitionTest, InterpretedAndOccurs) {
  TermList x = var(0);
  // An interpreted symbol is never defined (a numeral here, so that no
  // built-in function gets registered for the tests that follow).
  unsigned numeral = Lib::globalContext.signature->addNumeralConstant(424242);
  // Two constants would otherwise qualify, as c = d does above, so the null here is due to the
  // numeral.
  EXPECT_EQ(nullptr, FunctionDefinitionEliminator::definitionOf(Term::create(numeral, 0, nullptr),
                                                                app("d")));
  (void)x;
  Term* t = app("h", {app("k", {x}), app("a")}).term();
  // The top symbol counts as an occurrence, as does the nested constant a.
  EXPECT_TRUE(FunctionDefinitionEliminator::occursIn(t->functor(), t));
  EXPECT_TRUE(FunctionDefinitionEliminator::occursIn(app("a").term()->functor(), t));
  EXPECT_FALSE(FunctionDefinitionEliminator::occursIn(app("b").term()->functor(), t));
}
