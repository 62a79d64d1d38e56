#include "Shell/SubformulaNaming.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::SubformulaNaming;

namespace {

class SubformulaNamingTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override { Lib::globalContext.colorsUsed = false; }
};

// A conjunction of k fresh propositional atoms: k clauses when positive.
Formula* clauses(const std::string& stem, int k) {
  FormulaList* args = nullptr;
  for (int i = k; i-- > 0;) {
    FormulaList::push(atom(stem + std::to_string(i)), args);
  }
  return k == 1 ? args->head() : new JunctionFormula(AND, args);
}

std::vector<Unit*> listed(SubformulaNaming::UnitList* us) {
  std::vector<Unit*> result;
  for (; us; us = us->tail()) {
    result.push_back(us->head());
  }
  return result;
}

FormulaList* listOf(const std::vector<Formula*>& fs) {
  FormulaList* result = nullptr;
  for (auto it = fs.rbegin(); it != fs.rend(); ++it) {
    FormulaList::push(*it, result);
  }
  return result;
}

bool isName(Formula* f) {
  return f->connective() == LITERAL && f->literal()->predicateName().rfind("sP", 0) == 0;
}

} // namespace

TEST_F(SubformulaNamingTest, OrProductNamesLargestFirst) {
  struct Case {
    std::vector<int> sizes;
    // Which arguments get names, in the order they were named.
    std::vector<unsigned> named;
  };
  const Case cases[] = {
      {{3, 3, 3}, {0, 1}},
      {{2, 3, 3}, {1}},
      {{3, 2, 2}, {0}},
      {{2, 2, 2}, {}},
      {{9, 1}, {0}},
      {{1, 2, 3, 4}, {3}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<Formula*> args;
    for (int size : c.sizes) {
      args.push_back(clauses("nm" + std::to_string(n++) + "_", size));
    }
    Formula* f = new JunctionFormula(OR, listOf(args));
    FormulaUnit* u = formulaUnit(f, Unit::CONJECTURE);
    SubformulaNaming naming(8);
    SubformulaNaming::UnitList* defs = nullptr;
    FormulaUnit* result = naming.apply(u, defs);
    if (c.named.empty()) {
      EXPECT_EQ(u, result);
      EXPECT_EQ(nullptr, defs);
      continue;
    }
    std::vector<Unit*> definitions = listed(defs);
    ASSERT_EQ(c.named.size(), definitions.size());
    // Premises: the unit, then the equivalences the definitions are derived
    // from, newest first.
    std::vector<Unit*> expectedPremises{u};
    for (Unit* d : definitions) {
      ASSERT_EQ(1u, premises(d).size());
      expectedPremises.push_back(premises(d)[0]);
    }
    EXPECT_EQ(Inference::DEFINITION_FOLDING, result->inference()->rule());
    EXPECT_EQ(expectedPremises, premises(result));
    EXPECT_EQ(Unit::CONJECTURE, result->inputType());
    FormulaList* out = result->formula()->args();
    for (size_t k = 0; k < c.named.size(); k++) {
      // The definition made k-th stands at position size - 1 - k.
      Unit* d = definitions[definitions.size() - 1 - k];
      EXPECT_EQ(Unit::AXIOM, d->inputType());
      EXPECT_EQ(Inference::PREDICATE_DEFINITION_INTRODUCTION, d->inference()->rule());
      // Derived from the equivalence of the name and the argument.
      Unit* equivalence = premises(d)[0];
      EXPECT_EQ(Inference::PREDICATE_DEFINITION_INTRODUCTION, equivalence->inference()->rule());
      EXPECT_TRUE(premises(equivalence).empty());
      Formula* full = static_cast<FormulaUnit*>(equivalence)->formula();
      ASSERT_EQ(IFF, full->connective());
      EXPECT_EQ(args[c.named[k]], full->right());
      Formula* def = static_cast<FormulaUnit*>(d)->formula();
      // ~name | arg (the argument is an AND, so it stays one disjunct).
      ASSERT_EQ(OR, def->connective());
      Formula* first = def->args()->head();
      ASSERT_EQ(NOT, first->connective());
      EXPECT_EQ(args[c.named[k]], def->args()->tail()->head());
      Formula* name = first->uarg();
      EXPECT_EQ(name->literal(), full->left()->literal());
      FormulaList* cell = out;
      for (unsigned i = 0; i < c.named[k]; i++) {
        cell = cell->tail();
      }
      EXPECT_TRUE(isName(cell->head()));
      EXPECT_EQ(name->literal(), cell->head()->literal());
    }
  }
}

TEST_F(SubformulaNamingTest, WhereNamesDoNotArise) {
  SubformulaNaming naming(8);
  SubformulaNaming::UnitList* defs = nullptr;
  // The arguments of a top AND are never named for it.
  Formula* bigAnd = conj({clauses("na_a", 5), clauses("na_b", 5), clauses("na_c", 5)});
  FormulaUnit* u = formulaUnit(bigAnd);
  EXPECT_EQ(u, naming.apply(u, defs));
  EXPECT_EQ(nullptr, defs);
  // Nor is an equivalence of two literals at the top.
  FormulaUnit* v = formulaUnit(binary(IFF, atom("na_p"), atom("na_q")));
  EXPECT_EQ(v, naming.apply(v, defs));
  FormulaUnit* t = formulaUnit(constant(true));
  EXPECT_EQ(t, naming.apply(t, defs));
  // Names still arise inside: an OR among the AND's arguments.
  Formula* inner = disj({clauses("na_d", 3), clauses("na_e", 3), clauses("na_f", 3)});
  FormulaUnit* w = formulaUnit(conj({atom("na_g"), inner}));
  FormulaUnit* named = naming.apply(w, defs);
  EXPECT_NE(w, named);
  EXPECT_EQ(2u, listed(defs).size());
}

TEST_F(SubformulaNamingTest, DefinitionShapes) {
  TermList x0 = var(0), x1 = var(1);
  SubformulaNaming naming(8);
  SubformulaNaming::UnitList* defs = nullptr;
  // Free variables X0, X1: the definition is closed over them and the name
  // atom has them as arguments in the quantifier's order.
  Formula* open = conj({atom("nd_p", {x0, x1}), atom("nd_q", {x1}), atom("nd_r", {x0})});
  Formula* f = forall({0, 1}, disj({open, clauses("nd_a", 3), clauses("nd_b", 3)}));
  FormulaUnit* result = naming.apply(formulaUnit(f), defs);
  std::vector<Unit*> definitions = listed(defs);
  ASSERT_EQ(2u, definitions.size());
  Formula* def = static_cast<FormulaUnit*>(definitions[1])->formula();
  ASSERT_EQ(FORALL, def->connective());
  std::vector<int> vars;
  for (Formula::VarList* v = def->vars(); v; v = v->tail()) {
    vars.push_back(v->head());
  }
  std::vector<int> sorted = vars;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{0, 1}), sorted);
  Literal* name = result->formula()->qarg()->args()->head()->literal();
  ASSERT_EQ(2u, name->arity());
  EXPECT_EQ(vars[0], static_cast<int>(name->nthArgument(0)->var()));
  EXPECT_EQ(vars[1], static_cast<int>(name->nthArgument(1)->var()));
  EXPECT_EQ(open, def->qarg()->args()->tail()->head());

  // Under an IFF the definitions are equivalences; an OR being named would
  // contribute its own disjuncts after the negated name.
  Formula* big = disj({clauses("ne_a", 3), clauses("ne_b", 3), clauses("ne_c", 3)});
  naming.apply(formulaUnit(binary(IFF, big, atom("ne_p"))), defs);
  definitions = listed(defs);
  ASSERT_EQ(2u, definitions.size());
  for (Unit* d : definitions) {
    Formula* g = static_cast<FormulaUnit*>(d)->formula();
    ASSERT_EQ(IFF, g->connective());
    EXPECT_TRUE(isName(g->left()));
  }

  // A named OR: ~name followed by the OR's own arguments. The inner OR
  // (3 x 3 clauses) names its first argument, then is named itself by the
  // outer one (3 x 3 again).
  Formula* orArg = disj({clauses("nf_a", 3), clauses("nf_b", 3)});
  naming.apply(formulaUnit(disj({orArg, clauses("nf_d", 3)})), defs);
  definitions = listed(defs);
  ASSERT_EQ(2u, definitions.size());
  Formula* g = static_cast<FormulaUnit*>(definitions[0])->formula();
  ASSERT_EQ(OR, g->connective());
  EXPECT_EQ(NOT, g->args()->head()->connective());
  EXPECT_TRUE(isName(g->args()->tail()->head()));
  EXPECT_EQ(3u, FormulaList::length(g->args()));
}

// The folded unit follows from the units it cites, and so does each
// definition the search goes on with: no interpretation over one or two
// elements makes the cited units true and the step false. One-way
// definitions (an OR of conjunctions, with and without free variables, an
// OR named inside an OR) and equivalences (under an IFF).
TEST_F(SubformulaNamingTest, StepsFollowFromWhatTheyCite) {
  TermList x0 = var(0), x1 = var(1);
  Formula* open = conj({atom("nv_p", {x0, x1}), atom("nv_q", {x1}), atom("nv_q", {x0})});
  Formula* cases[] = {
      disj({clauses("nv_a", 3), clauses("nv_b", 3), clauses("nv_c", 3)}),
      forall({0, 1}, disj({open, clauses("nv_d", 3), clauses("nv_e", 3)})),
      disj({disj({clauses("nv_f", 3), clauses("nv_g", 3)}), clauses("nv_h", 3)}),
      binary(IFF, disj({clauses("nv_i", 3), clauses("nv_j", 3), clauses("nv_k", 3)}), atom("nv_l")),
  };
  for (Formula* f : cases) {
    SubformulaNaming naming(8);
    SubformulaNaming::UnitList* defs = nullptr;
    FormulaUnit* u = formulaUnit(f);
    FormulaUnit* folded = naming.apply(u, defs);
    ASSERT_NE(u, folded) << f->toString();
    std::vector<Unit*> steps = listed(defs);
    ASSERT_FALSE(steps.empty());
    steps.push_back(folded);
    for (Unit* step : steps) {
      if (premises(step).empty()) {
        // An equivalence: a definition of its recorded new symbol.
        Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
        EXPECT_NE(nullptr, store->getIntroducedName(step, store->getUnitSpec(step).prop));
        continue;
      }
      for (unsigned size = 1; size <= 2; size++) {
        EXPECT_FALSE(ModelFinderTestSupport::stepHasCounterModel(step, size))
            << step->toString() << " over " << size << " elements";
      }
    }
  }
}

// With coloured symbols a name belongs to the side of the unit it is made
// for: the colour of its subformula, or else the colour of the unit's
// symbols, or else the side its input unit was read in. A transparent name
// of one side's subformula would pass for a shared symbol, and an
// interpolant could name it.
TEST_F(SubformulaNamingTest, NamesTakeTheSideOfTheirUnit) {
  Lib::globalContext.colorsUsed = true;
  Signature* signature = Lib::globalContext.signature;
  signature->getPredicate(signature->addPredicate("nc_left", 0))->addColor(COLOR_LEFT);
  signature->getPredicate(signature->addPredicate("nc_right", 0))->addColor(COLOR_RIGHT);
  struct Case {
    const char* name;
    // The first two disjuncts are named; this atom stands in the third
    // (and also in the first two when `inNamed`).
    const char* atom;
    bool inNamed;
    // The side of the input unit; COLOR_INVALID for none.
    Color side;
    // Whether the named unit is derived from the input unit by one step.
    bool derived;
    Color expected;
  } cases[] = {
      {"left subformulas", "nc_left", true, COLOR_INVALID, false, COLOR_LEFT},
      {"shared subformulas of a right unit", "nc_right", false, COLOR_INVALID, false, COLOR_RIGHT},
      {"shared symbols read in a left formula", "nc_shared", false, COLOR_LEFT, false, COLOR_LEFT},
      {"shared symbols derived from a right formula", "nc_shared", false, COLOR_RIGHT, true, COLOR_RIGHT},
      {"shared symbols read in neither formula", "nc_shared", false, COLOR_TRANSPARENT, true, COLOR_TRANSPARENT},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Formula*> args;
    for (int i = 0; i < 3; i++) {
      std::string stem = "nc" + std::to_string(n++) + "_";
      // Three clauses each.
      Formula* part = i == 2 || c.inNamed ? conj({clauses(stem, 2), atom(c.atom)}) : clauses(stem, 3);
      args.push_back(part);
    }
    FormulaUnit* input = formulaUnit(new JunctionFormula(OR, listOf(args)));
    if (c.side != COLOR_INVALID) {
      input->setInheritedColor(c.side);
    }
    FormulaUnit* u = c.derived ? new FormulaUnit(input->formula(), new Inference1(Inference::ENNF_TRANSFORMATION, input),
                                                 input->inputType())
                               : input;
    SubformulaNaming naming(8);
    SubformulaNaming::UnitList* defs = nullptr;
    FormulaUnit* result = naming.apply(u, defs);
    ASSERT_NE(u, result);
    std::vector<Unit*> definitions = listed(defs);
    ASSERT_EQ(2u, definitions.size());
    for (Unit* d : definitions) {
      Formula* full = static_cast<FormulaUnit*>(premises(d)[0])->formula();
      ASSERT_EQ(IFF, full->connective());
      Literal* name = full->left()->literal();
      EXPECT_EQ(c.expected, signature->getPredicate(name->functor())->color());
      EXPECT_EQ(c.expected, name->color());
      EXPECT_TRUE(signature->getPredicate(name->functor())->introduced());
    }
  }
  Lib::globalContext.colorsUsed = false;
}
