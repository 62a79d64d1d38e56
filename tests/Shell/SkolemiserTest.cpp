#include "Shell/Skolemiser.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::Skolemiser;

namespace {

class SkolemiserTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override { Lib::globalContext.colorsUsed = false; }
};

// The argument list of the Skolem term standing at argument `i` of the
// formula's only atom, as variable numbers; checks it is a fresh "sK"
// symbol.
std::vector<unsigned> skolemArguments(Literal* l, unsigned i) {
  TermList t = *l->nthArgument(i);
  EXPECT_TRUE(t.isTerm());
  std::vector<unsigned> result;
  if (!t.isTerm()) {
    return result;
  }
  EXPECT_EQ(0u, t.term()->functionName().rfind("sK", 0));
  EXPECT_TRUE(Lib::globalContext.signature->getFunction(t.term()->functor())->skip());
  for (const TermList* p = t.term()->args(); p->isNonEmpty(); p = p->next()) {
    result.push_back(p->var());
  }
  return result;
}

} // namespace

TEST_F(SkolemiserTest, SkolemTermArguments) {
  TermList x0 = var(0), x1 = var(1), x2 = var(2);
  // ! [X0,X1] : ? [X2] : t(X0,X1,X2): the term's arguments are X1, X0.
  FormulaUnit* u = formulaUnit(forall({0, 1}, exists({2}, atom("t", {x0, x1, x2}))));
  FormulaUnit* s = Skolemiser::skolemiseUnit(u);
  ASSERT_EQ(FORALL, s->formula()->connective());
  Literal* l = s->formula()->qarg()->literal();
  EXPECT_EQ((std::vector<unsigned>{1, 0}), skolemArguments(l, 2));
  EXPECT_TRUE(derivedBy(s, Inference::SKOLEMISATION, u));

  // ? [X0] : p(X0): a constant.
  FormulaUnit* c = Skolemiser::skolemiseUnit(formulaUnit(exists({0}, atom("p", {x0}))));
  ASSERT_EQ(LITERAL, c->formula()->connective());
  EXPECT_TRUE(skolemArguments(c->formula()->literal(), 0).empty());

  // ! [X0] : (p(X0) | ? [X1] : q(X0,X1)): over X0 only; two variables of
  // one list get two symbols over the same arguments.
  FormulaUnit* d = Skolemiser::skolemiseUnit(formulaUnit(
      forall({0}, disj({atom("p", {x0}), exists({1, 2}, atom("r", {x0, x1, x2}))}))));
  Literal* r = d->formula()->qarg()->args()->tail()->head()->literal();
  EXPECT_EQ((std::vector<unsigned>{0}), skolemArguments(r, 1));
  EXPECT_EQ((std::vector<unsigned>{0}), skolemArguments(r, 2));
  EXPECT_NE(r->nthArgument(1)->term()->functor(), r->nthArgument(2)->term()->functor());
}

TEST_F(SkolemiserTest, RectifiesFirst) {
  TermList x0 = var(0), x4 = var(4);
  // Without EXISTS and already rectified: the same unit.
  FormulaUnit* u = formulaUnit(forall({0}, atom("p", {x0})));
  EXPECT_EQ(u, Skolemiser::skolemiseUnit(u));
  // A shared existential subformula occurring twice: rectification renames
  // the second copy, and each copy gets its own symbol.
  Formula* shared = exists({4}, atom("p", {x4}));
  FormulaUnit* v = formulaUnit(conj({shared, disj({shared, atom("q")})}));
  FormulaUnit* s = Skolemiser::skolemiseUnit(v);
  ASSERT_EQ(Inference::SKOLEMISATION, s->inference()->rule());
  Unit* rectified = premises(s)[0];
  EXPECT_TRUE(derivedBy(rectified, Inference::RECTIFY, v));
  Formula* f = s->formula();
  Literal* first = f->args()->head()->literal();
  Literal* second = f->args()->tail()->head()->args()->head()->literal();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->ground() && second->ground());
}

TEST_F(SkolemiserTest, ReportLines) {
  OptionsGuard guard;
  Lib::globalContext.options->set("show_skolemisations", "on");
  testing::internal::CaptureStdout();
  FormulaUnit* u = formulaUnit(forall({0}, exists({1}, atom("r", {var(0), var(1)}))));
  FormulaUnit* s = Skolemiser::skolemiseUnit(u);
  std::string out = testing::internal::GetCapturedStdout();
  std::string term = s->formula()->qarg()->literal()->nthArgument(1)->toString();
  EXPECT_EQ("Skolemising: " + term + " for X1 in ? [X1] : r(X0,X1) in formula " + u->toString() +
                "\n",
            out);
}

// With coloured symbols, a Skolem symbol takes the colour of its unit's
// symbols, or, when they are all transparent, the side its input unit was
// read in, so that a witness of one side never passes for a shared symbol.
TEST_F(SkolemiserTest, SkolemSymbolsTakeTheColourOfTheirUnit) {
  Lib::globalContext.colorsUsed = true;
  Signature* signature = Lib::globalContext.signature;
  signature->getPredicate(signature->addPredicate("skolem_left", 1))->addColor(COLOR_LEFT);
  signature->getPredicate(signature->addPredicate("skolem_right", 1))->addColor(COLOR_RIGHT);
  struct Case {
    const char* name;
    const char* predicate;
    // The side of the input unit; COLOR_INVALID for a unit not read from
    // an input.
    Color side;
    // Whether the unit is derived from the input unit by one more step.
    bool derived;
    Color expected;
  } cases[] = {
      {"left symbols", "skolem_left", COLOR_INVALID, false, COLOR_LEFT},
      {"right symbols in a left formula", "skolem_right", COLOR_LEFT, false, COLOR_RIGHT},
      {"shared symbols in a right formula", "skolem_shared", COLOR_RIGHT, false, COLOR_RIGHT},
      {"shared symbols derived from a left formula", "skolem_shared", COLOR_LEFT, true, COLOR_LEFT},
      {"shared symbols in neither formula", "skolem_shared", COLOR_TRANSPARENT, true, COLOR_TRANSPARENT},
      {"shared symbols with no input unit", "skolem_shared", COLOR_INVALID, false, COLOR_TRANSPARENT},
  };
  for (const Case& c : cases) {
    FormulaUnit* input = formulaUnit(exists({0}, atom(c.predicate, {var(0)})));
    if (c.side != COLOR_INVALID) {
      input->setInheritedColor(c.side);
    }
    FormulaUnit* u = c.derived ? new FormulaUnit(input->formula(), new Inference1(Inference::NNF_TRANSFORMATION, input),
                                                 input->inputType())
                               : input;
    FormulaUnit* s = Skolemiser::skolemiseUnit(u);
    ASSERT_EQ(LITERAL, s->formula()->connective()) << c.name;
    Term* skolem = s->formula()->literal()->nthArgument(0)->term();
    EXPECT_EQ(c.expected, signature->getFunction(skolem->functor())->color()) << c.name;
    EXPECT_EQ(c.expected, skolem->color()) << c.name;
    EXPECT_TRUE(signature->getFunction(skolem->functor())->skip()) << c.name;
  }
  // Without colours in use the side is not looked at.
  Lib::globalContext.colorsUsed = false;
  FormulaUnit* right = formulaUnit(exists({0}, atom("skolem_shared", {var(0)})));
  right->setInheritedColor(COLOR_RIGHT);
  Term* skolem = Skolemiser::skolemiseUnit(right)->formula()->literal()->nthArgument(0)->term();
  EXPECT_EQ(COLOR_TRANSPARENT, signature->getFunction(skolem->functor())->color());
}
