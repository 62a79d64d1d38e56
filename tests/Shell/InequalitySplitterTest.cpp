#include "Shell/InequalitySplitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/Statistics.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::InequalitySplitter;

namespace {

class InequalitySplitterTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override { Lib::globalContext.colorsUsed = false; }
};

Literal* neq(TermList a, TermList b) { return Literal::createEquality(false, a, b); }

} // namespace

TEST_F(InequalitySplitterTest, Thresholds) {
  TermList x = var(0), a = app("is_a"), b = app("is_b"), c = app("is_c"), d = app("is_d");
  TermList fbc = app("is_f", {b, c});
  struct Case {
    unsigned threshold;
    Literal* literal;
    // The split-off side, or empty when the literal stays.
    TermList split;
  };
  TermList none = TermList::empty();
  const Case cases[] = {
      {3, neq(a, fbc), fbc},
      {3, neq(app("is_g", {x}), app("is_h", {a})), none},
      {3, neq(x, app("is_f", {a, b})), app("is_f", {a, b})},
      {3, neq(app("is_k", {x, a, b}), c), none},
      {3, Literal::createEquality(true, a, fbc), none},
      {3, neq(a, b), none},
      // Both sides splittable: the first stored argument is split off.
      {1, neq(a, b), *neq(a, b)->nthArgument(0)},
      {3, neq(app("is_f", {a, b}), app("is_g", {c, d})),
       *neq(app("is_f", {a, b}), app("is_g", {c, d}))->nthArgument(0)},
      {1, neq(x, c), c},
  };
  for (const Case& k : cases) {
    InequalitySplitter splitter(k.threshold);
    Clause* cl = clause({lit(true, "is_p", {x}), k.literal}, nullptr, Unit::CONJECTURE);
    cl->setAge(7);
    InequalitySplitter::UnitList* list = units({cl});
    splitter.apply(list);
    if (k.split.isEmpty()) {
      EXPECT_EQ(nullptr, list->tail()) << k.literal->toString();
      EXPECT_EQ(cl, list->head()) << k.literal->toString();
      continue;
    }
    // With one unit in the list the name clause stands before it.
    ASSERT_NE(nullptr, list->tail()) << k.literal->toString();
    Clause* name = static_cast<Clause*>(list->head());
    Clause* result = static_cast<Clause*>(list->tail()->head());
    ASSERT_NE(cl, result) << k.literal->toString();
    TermList first = *k.literal->nthArgument(0);
    TermList second = *k.literal->nthArgument(1);
    TermList r = k.split;
    TermList s = r == first ? second : first;
    Literal* named = (*result)[1];
    EXPECT_TRUE(named->polarity());
    EXPECT_EQ(s, *named->nthArgument(0)) << k.literal->toString();
    EXPECT_EQ((*cl)[0], (*result)[0]);
    EXPECT_EQ(7, result->age());
    // The split clause cites the clause and the definition of its new
    // predicate; the name clause is derived from that definition.
    std::vector<Unit*> ps = premises(result);
    ASSERT_EQ(2u, ps.size());
    EXPECT_EQ(cl, ps[0]);
    Unit* definition = ps[1];
    EXPECT_FALSE(definition->isClause());
    EXPECT_EQ(Inference::INEQUALITY_SPLITTING_NAME_INTRODUCTION, definition->inference()->rule());
    EXPECT_TRUE(premises(definition).empty());
    EXPECT_EQ(std::vector<Unit*>{definition}, premises(name));
    ASSERT_EQ(1u, name->length());
    EXPECT_EQ(Literal::complementary(Literal::create(named, &r)), (*name)[0]);
    EXPECT_EQ(Unit::CONJECTURE, name->inputType());
    EXPECT_EQ(Inference::INEQUALITY_SPLITTING_NAME_INTRODUCTION, name->inference()->rule());
  }
}

// Every step the splitting makes (the split clause and each name clause)
// follows from the units it cites: no interpretation over one or two
// elements makes the cited units true and the step false.
TEST_F(InequalitySplitterTest, StepsFollowFromWhatTheyCite) {
  TermList x = var(0), a = app("is_a"), b = app("is_b"), c = app("is_c");
  TermList fgab = app("is_f", {app("is_g", {a}), b});
  struct Case {
    Clause* clause;
    // The name clauses and the split clause.
    unsigned steps;
  };
  const Case cases[] = {
      {clause({neq(fgab, c), lit(true, "is_p", {c})}), 2},
      {clause({neq(x, fgab), lit(true, "is_p", {x})}), 2},
      // Two splittable literals, the first with both sides splittable.
      {clause({neq(app("is_f", {a, b}), app("is_f", {b, c})), lit(false, "is_p", {a}),
               neq(c, app("is_f", {a, a}))}),
       3},
  };
  for (const Case& k : cases) {
    Clause* cl = k.clause;
    InequalitySplitter::UnitList* list = units({cl});
    InequalitySplitter splitter(3);
    splitter.apply(list);
    unsigned steps = 0;
    for (InequalitySplitter::UnitList* cell = list; cell; cell = cell->tail()) {
      Unit* step = cell->head();
      ASSERT_NE(cl, step);
      steps++;
      for (unsigned size = 1; size <= 2; size++) {
        EXPECT_FALSE(ModelFinderTestSupport::stepHasCounterModel(step, size))
            << step->toString() << " over " << size << " elements";
      }
    }
    EXPECT_EQ(k.steps, steps);
  }
}

TEST_F(InequalitySplitterTest, TwoLiteralsAndListOrder) {
  TermList a = app("is_a"), b = app("is_b"), c = app("is_c"), d = app("is_d");
  Lib::globalContext.statistics = Lib::globalContext.statistics
                                      ? Lib::globalContext.statistics
                                      : new Shell::Statistics();
  uint32_t before = Lib::globalContext.statistics->splitInequalities;
  Clause* two = clause({neq(app("is_f", {a, b}), app("is_g", {c, d})), lit(true, "is_q"),
                        neq(app("is_h", {a, b}), c)});
  Clause* other = clause({lit(true, "is_q")});
  Clause* last = clause({lit(false, "is_q")});
  Unit* f = formulaUnit(FormulaTestSupport::atom("is_q"));
  InequalitySplitter::UnitList* list = units({two, f, other, last});
  InequalitySplitter splitter(3);
  splitter.apply(list);
  EXPECT_EQ(before + 2, Lib::globalContext.statistics->splitInequalities);
  std::vector<Unit*> out;
  for (auto* l = list; l; l = l->tail()) {
    out.push_back(l->head());
  }
  ASSERT_EQ(6u, out.size());
  Unit* split = out[0];
  std::vector<Unit*> ps = premises(split);
  ASSERT_EQ(3u, ps.size());
  EXPECT_EQ(two, ps[0]);
  // The premises hold the definitions newest first; so does the list hold
  // the name clauses derived from them, between the last-but-one and the
  // last unit.
  EXPECT_EQ((std::vector<Unit*>{split, f, other, out[3], out[4], last}), out);
  EXPECT_EQ(std::vector<Unit*>{ps[1]}, premises(out[3]));
  EXPECT_EQ(std::vector<Unit*>{ps[2]}, premises(out[4]));
  EXPECT_NE((*static_cast<Clause*>(split))[0]->predicate(),
            (*static_cast<Clause*>(split))[2]->predicate());
}

// With coloured symbols the new predicate belongs to the side of the
// clause split: the colour of the term split off, or else the colour of the
// clause, or else the side its input was read in; so neither the name
// clause nor the split clause passes for one both sides share.
TEST_F(InequalitySplitterTest, NameTakesTheSideOfTheClause) {
  Lib::globalContext.colorsUsed = true;
  Signature* signature = Lib::globalContext.signature;
  signature->getFunction(signature->addFunction("isc_left", 2))->addColor(COLOR_LEFT);
  signature->getPredicate(signature->addPredicate("isc_right", 1))->addColor(COLOR_RIGHT);
  TermList x = var(0), a = app("isc_a"), b = app("isc_b");
  struct Case {
    const char* name;
    const char* heavy;
    // The predicate of the clause's other literal.
    const char* other;
    // The side the clause was read in; COLOR_INVALID for none.
    Color side;
    Color expected;
  } cases[] = {
      {"a left term", "isc_left", "isc_shared", COLOR_INVALID, COLOR_LEFT},
      {"a shared term in a right clause", "isc_f", "isc_right", COLOR_INVALID, COLOR_RIGHT},
      {"a shared term read in a left formula", "isc_f", "isc_shared", COLOR_LEFT, COLOR_LEFT},
      {"a shared term read in neither formula", "isc_f", "isc_shared", COLOR_TRANSPARENT, COLOR_TRANSPARENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clause* cl = clause({lit(true, c.other, {x}), neq(x, app(c.heavy, {a, b}))});
    if (c.side != COLOR_INVALID) {
      cl->setInheritedColor(c.side);
    }
    InequalitySplitter splitter(3);
    InequalitySplitter::UnitList* list = units({cl});
    splitter.apply(list);
    ASSERT_NE(nullptr, list->tail());
    Clause* name = static_cast<Clause*>(list->head());
    Clause* result = static_cast<Clause*>(list->tail()->head());
    Literal* named = (*result)[1];
    EXPECT_EQ(c.expected, signature->getPredicate(named->functor())->color());
    EXPECT_TRUE(signature->getPredicate(named->functor())->introduced());
    EXPECT_EQ(c.expected, (*name)[0]->color());
    EXPECT_EQ(c.expected == COLOR_TRANSPARENT ? cl->getColor() : c.expected, result->getColor());
  }
  Lib::globalContext.colorsUsed = false;
}
