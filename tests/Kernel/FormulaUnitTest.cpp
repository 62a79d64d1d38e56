/*
 * Checks the unit that ties a formula to its inference: its text, its ancestry, what destroy
 * frees, and its colour. Units are built from a formula, an inference over earlier units and an
 * input type, then given back with destroy. The formulas are left allocated, since a unit does not
 * own its formula.
 */
#include "Kernel/FormulaUnit.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;

namespace {

class FormulaUnitTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Notes that it was destroyed.
class WatchedInference : public Inference {
public:
  // Keeps a reference to the caller's flag, which therefore has to outlive the inference.
  WatchedInference(bool& destroyed) : Inference(INPUT), _destroyed(destroyed) {}
  void destroy() override {
    // Set before the base call, which ends the object; the member must not be read after that.
    _destroyed = true;
    Inference::destroy();
  }

private:
  bool& _destroyed;
};

// Unit numbers are handed out at run time, so expected texts take them from the units instead of
// fixed digits.
std::string num(const Unit* u) { return std::to_string(u->number()); }

} // namespace

TEST_F(FormulaUnitTest, TextsCarryTheInference) {
  Formula* f = forall({0, 1}, imp(atom("p", {var(0)}), atom("q", {var(1)})));
  FormulaUnit* input = new FormulaUnit(f, new Inference(Inference::INPUT), Unit::AXIOM);
  EXPECT_EQ(input->kind(), Unit::FORMULA);
  EXPECT_FALSE(input->isClause());
  EXPECT_EQ(input->formula(), f);
  EXPECT_EQ(input->toString(), num(input) + ". ! [X0,X1] : (p(X0) => q(X1)) [input]");

  Formula* g = imp(conj({atom("p"), atom("q")}), atom("r"));
  FormulaUnit* rectified = new FormulaUnit(g, new Inference1(Inference::RECTIFY, input), Unit::AXIOM);
  EXPECT_EQ(rectified->toString(), num(rectified) + ". (p & q) => r [rectify " + num(input) + "]");

  FormulaUnit* resolved = new FormulaUnit(
      constant(false), new Inference2(Inference::RESOLUTION, rectified, input), Unit::CONJECTURE);
  EXPECT_EQ(resolved->toString(),
            num(resolved) + ". false [resolution " + num(rectified) + "," + num(input) + "]");
  // Found by following the premises back, from resolved through rectified to input.
  EXPECT_EQ(resolved->firstInputAncestor(), static_cast<int>(input->number()));

  std::ostringstream out;
  out << *resolved;
  EXPECT_EQ(out.str(), resolved->toString());

  // Conclusions go before their premises, so no remaining inference refers to a destroyed unit.
  resolved->destroy();
  rectified->destroy();
  input->destroy();
}

TEST_F(FormulaUnitTest, DestroyFreesTheInferenceButNotTheFormula) {
  bool destroyed = false;
  Formula* f = neg(atom("p", {var(0)}));
  FormulaUnit* u = new FormulaUnit(f, new WatchedInference(destroyed), Unit::AXIOM);
  u->destroy();
  EXPECT_TRUE(destroyed);
  // Reading the formula after the unit is gone shows that its nodes and literal were left alone.
  EXPECT_EQ(f->toString(), "~p(X0)");
}

TEST_F(FormulaUnitTest, ComputeColorIsTheFormulas) {
  Lib::globalContext.signature->getPredicate(predicate("fu_right", 0))->addColor(COLOR_RIGHT);
  bool saved = Lib::globalContext.colorsUsed;
  // On only while the atoms are built; the unit is made and asked for its colour after the flag is
  // restored.
  Lib::globalContext.colorsUsed = true;
  Formula* f = disj({atom("fu_plain"), atom("fu_right")});
  Lib::globalContext.colorsUsed = saved;

  FormulaUnit* u = new FormulaUnit(f, new Inference(Inference::INPUT), Unit::AXIOM);
  EXPECT_EQ(u->computeColor(), COLOR_RIGHT);
  u->destroy();
}
