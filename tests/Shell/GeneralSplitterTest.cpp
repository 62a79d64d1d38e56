#include "Shell/GeneralSplitter.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::GeneralSplitter;

namespace {

class GeneralSplitterTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override { Lib::globalContext.colorsUsed = false; }
};

std::vector<Unit*> split(std::initializer_list<Unit*> in) {
  PreprocessingTestSupport::UnitList* us = units(in);
  GeneralSplitter().apply(us);
  std::vector<Unit*> out;
  for (; us; us = us->tail()) {
    out.push_back(us->head());
  }
  return out;
}

Clause* asClause(Unit* u) { return static_cast<Clause*>(u); }

// The literals of c other than the fresh naming literal, as text.
std::set<std::string> ownLiterals(Clause* c, unsigned fresh) {
  std::set<std::string> result;
  for (unsigned i = 0; i < c->length(); i++) {
    if ((*c)[i]->predicate() != fresh) {
      result.insert((*c)[i]->toString());
    }
  }
  return result;
}

// The literal of c with a predicate from `from` on, or null.
Literal* nameLiteral(Clause* c, unsigned from) {
  for (unsigned i = 0; i < c->length(); i++) {
    if ((*c)[i]->predicate() >= from) {
      return (*c)[i];
    }
  }
  return nullptr;
}

} // namespace

// One split: the component holds the literals of the cut variable and
// q(N), the remainder the rest and ~q(N); N are the cut variable's
// neighbours, whichever of the candidates the set order gives.
TEST_F(GeneralSplitterTest, OneSplit) {
  TermList x = var(0), y = var(1), z = var(2);
  struct Case {
    const char* name;
    Clause* input;
    // The two possible components' own literals (one per candidate).
    std::vector<std::set<std::string>> candidates;
    unsigned arity;
  };
  Literal* pX = lit(true, "gs_p", {x});
  Literal* qY = lit(true, "gs_q", {y});
  Literal* pXY = lit(true, "gs_p2", {x, y});
  Literal* rYZ = lit(false, "gs_r2", {y, z});
  Literal* sXY = lit(true, "gs_s2", {x, y});
  const Case cases[] = {
      {"no variables meet", clause({pX, qY}), {{pX->toString()}, {qY->toString()}}, 0},
      {"a chain of three", clause({pXY, rYZ}), {{pXY->toString()}, {rYZ->toString()}}, 1},
      {"a neighbour met twice", clause({pXY, sXY, rYZ}),
       {{pXY->toString(), sXY->toString()}, {rYZ->toString()}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned fresh = Lib::globalContext.signature->predicates();
    std::vector<Unit*> out = split({c.input});
    ASSERT_EQ(out.size(), 2u);
    Clause* remainder = asClause(out[0]);
    Clause* component = asClause(out[1]);
    Literal* name = nameLiteral(component, fresh);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->polarity());
    EXPECT_EQ(name->arity(), c.arity);
    EXPECT_EQ(Lib::globalContext.signature->predicates(), fresh + 1);
    Literal* negated = nameLiteral(remainder, fresh);
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(negated, Literal::create(name, false));
    std::set<std::string> own = ownLiterals(component, fresh);
    ASSERT_TRUE(own == c.candidates[0] || own == c.candidates[1]);
    std::set<std::string> rest = ownLiterals(remainder, fresh);
    EXPECT_EQ(rest, own == c.candidates[0] ? c.candidates[1] : c.candidates[0]);

    EXPECT_EQ(component->inference()->rule(), Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION);
    EXPECT_TRUE(premises(component).empty());
    EXPECT_EQ(remainder->inference()->rule(), Inference::GENERAL_SPLITTING);
    EXPECT_EQ(premises(remainder), std::vector<Unit*>({c.input, component}));
  }
}

TEST_F(GeneralSplitterTest, ClausesThatStay) {
  TermList x = var(0), y = var(1), a = app("gs_a");
  Clause* allMeet = clause({lit(true, "gs_p2", {x, y}), lit(false, "gs_q2", {x, y})});
  Clause* triangle = clause({lit(true, "gs_p2", {x, y}), lit(true, "gs_p2", {y, var(2)}),
                             lit(true, "gs_p2", {var(2), x})});
  Clause* ground = clause({lit(true, "gs_p", {a}), lit(false, "gs_q", {a})});
  Clause* oneVariable = clause({lit(true, "gs_p", {x}), lit(false, "gs_q", {x})});
  Clause* unit = clause({lit(true, "gs_p2", {x, y})});
  FormulaUnit* formula = formulaUnit(FormulaTestSupport::atom("gs_p", {a}));
  unsigned fresh = Lib::globalContext.signature->predicates();
  EXPECT_EQ(split({allMeet, triangle, ground, oneVariable, unit, formula}),
            std::vector<Unit*>({allMeet, triangle, ground, oneVariable, unit, formula}));
  EXPECT_EQ(Lib::globalContext.signature->predicates(), fresh);
}

// Every split clause is replaced at the front by its last remainder and its
// components, newest first; later clauses' results go in front; clauses
// not split keep their order behind.
TEST_F(GeneralSplitterTest, ListOrder) {
  TermList x = var(0), y = var(1), z = var(2);
  Clause* kept1 = clause({lit(true, "gs_p", {x})});
  Clause* twice = clause({lit(true, "gs_p", {x}), lit(true, "gs_q", {y}), lit(true, "gs_p", {z})});
  Clause* kept2 = clause({lit(true, "gs_p2", {x, y}), lit(true, "gs_q", {y})});
  Clause* once = clause({lit(false, "gs_p", {x}), lit(false, "gs_q", {y})});
  twice->setAge(7);
  std::vector<Unit*> out = split({kept1, twice, kept2, once});
  ASSERT_EQ(out.size(), 2u + 3u + 2u);
  // once: remainder, component.
  Clause* onceRemainder = asClause(out[0]);
  EXPECT_EQ(premises(onceRemainder)[0], once);
  EXPECT_EQ(premises(onceRemainder)[1], out[1]);
  // twice: last remainder, then the second and the first component.
  Clause* last = asClause(out[2]);
  std::vector<Unit*> lastPremises = premises(last);
  ASSERT_EQ(lastPremises.size(), 2u);
  EXPECT_EQ(lastPremises[1], out[3]);
  Clause* firstRemainder = asClause(lastPremises[0]);
  EXPECT_EQ(premises(firstRemainder), std::vector<Unit*>({twice, out[4]}));
  EXPECT_EQ(last->age(), 7);
  EXPECT_EQ(asClause(out[3])->age(), 7);
  EXPECT_EQ(firstRemainder->age(), 7);
  EXPECT_EQ(out[5], kept1);
  EXPECT_EQ(out[6], kept2);
}

// With coloured symbols the fresh predicate belongs to the split clause's
// side: the colour of its symbols, or, when they are all transparent, the
// side of the input it comes from; so neither part passes for a clause
// both sides share.
TEST_F(GeneralSplitterTest, FreshPredicateTakesTheClausesSide) {
  Lib::globalContext.colorsUsed = true;
  Signature* signature = Lib::globalContext.signature;
  signature->getPredicate(signature->addPredicate("gs_left", 1))->addColor(COLOR_LEFT);
  TermList x = var(0), y = var(1);
  struct Case {
    const char* name;
    Literal* first;
    Literal* second;
    // The side the clause was read in; COLOR_INVALID for none.
    Color side;
    Color expected;
  } cases[] = {
      {"both parts left", lit(true, "gs_left", {x}), lit(false, "gs_left", {y}), COLOR_INVALID, COLOR_LEFT},
      {"one part left", lit(true, "gs_left", {x}), lit(true, "gs_shared", {y}), COLOR_INVALID, COLOR_LEFT},
      {"shared symbols read in a right formula", lit(true, "gs_shared", {x}), lit(false, "gs_shared", {y}),
       COLOR_RIGHT, COLOR_RIGHT},
      {"shared symbols read in neither", lit(true, "gs_shared", {x}), lit(false, "gs_shared", {y}),
       COLOR_TRANSPARENT, COLOR_TRANSPARENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clause* input = clause({c.first, c.second});
    if (c.side != COLOR_INVALID) {
      input->setInheritedColor(c.side);
    }
    unsigned fresh = signature->predicates();
    std::vector<Unit*> out = split({input});
    ASSERT_EQ(out.size(), 2u);
    Literal* name = nameLiteral(asClause(out[1]), fresh);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(signature->getPredicate(name->functor())->color(), c.expected);
    EXPECT_EQ(name->color(), c.expected);
  }
  Lib::globalContext.colorsUsed = false;
}
