#include <gtest/gtest.h>

#include <string>

#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/InterpolantBuilder.hpp"

using namespace ProofPrinterTestSupport;

namespace {

// A propositional predicate of the given colour.
Literal* coloured(bool positive, const std::string& name, Kernel::Color color) {
  unsigned p = TermTestSupport::predicate(name, 0);
  if (color != Kernel::COLOR_TRANSPARENT) {
    Lib::globalContext.signature->getPredicate(p)->addColor(color);
  }
  return lit(positive, name);
}

Clause* inputIn(Derivation& d, unsigned n, std::initializer_list<Literal*> literals,
                Kernel::Color marker) {
  Clause* c = d.input(n, literals);
  c->setInheritedColor(marker);
  return c;
}

// Colours count only while the run uses them; literals take their colour
// when they are first shared, so each test has symbols of its own.
class InterpolantBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    _saved = Lib::globalContext.colorsUsed;
    Lib::globalContext.colorsUsed = true;
  }
  void TearDown() override { Lib::globalContext.colorsUsed = _saved; }

private:
  bool _saved = false;
};

std::string interpolant(Unit* refutation) {
  return Shell::InterpolantBuilder::getInterpolant(refutation)->toString();
}

TEST_F(InterpolantBuilderTest, ColourlessDerivationGivesTrue) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib0p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_TRANSPARENT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib0p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_TRANSPARENT);
  Clause* c3 = d.derived(3, {}, by(Inference::RESOLUTION, c1, c2));
  EXPECT_EQ(interpolant(c3), "true");
}

// A colourless input read inside a right marker hands up (F, ~F), inside a
// left marker (F, F); the colourless refutation conjoins the left pairs.
TEST_F(InterpolantBuilderTest, MarkedColourlessInputsHandUpTheirPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {}, by(Inference::RESOLUTION, c1, c2));
  EXPECT_EQ(interpolant(c3), "~ib1p | ~ib1p");

  // Swapped markers: the left pair is now (p, p).
  Clause* c4 = inputIn(d, 4, {coloured(true, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c5 = inputIn(d, 5, {coloured(false, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c6 = d.derived(6, {}, by(Inference::RESOLUTION, c4, c5));
  EXPECT_EQ(interpolant(c6), "ib1p | ib1p");
}

// Left {l, ~l | s}, right {~s | r, ~r}: the refutation through s and ~s
// gives s.
TEST_F(InterpolantBuilderTest, LocalRefutationGivesTheSharedAtom) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib2l", Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib2l", Kernel::COLOR_LEFT),
                              coloured(true, "ib2s", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {lit(true, "ib2s")}, by(Inference::RESOLUTION, c1, c2));
  Clause* c4 = inputIn(d, 4, {coloured(false, "ib2s", Kernel::COLOR_TRANSPARENT),
                              coloured(true, "ib2r", Kernel::COLOR_RIGHT)},
                       Kernel::COLOR_RIGHT);
  Clause* c5 = inputIn(d, 5, {coloured(false, "ib2r", Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
  Clause* c6 = d.derived(6, {lit(false, "ib2s")}, by(Inference::RESOLUTION, c4, c5));
  Clause* c7 = d.derived(7, {}, by(Inference::RESOLUTION, c3, c6));
  EXPECT_EQ(interpolant(c7), "ib2s");
}

// The refutation takes the left colour from its first premise; the right
// pairs (f1, ~f1) and (f2, ~f2) of two right-marked inputs, passed through
// a colourless step, give ~(f2 & f1) & (~f2 | f2) & (~f1 | f1) -- and a
// premise used twice gives its pair twice.
TEST_F(InterpolantBuilderTest, LeftUnitCombinesItsRightPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib3a", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(true, "ib3b", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c3 = inputIn(d, 3, {coloured(true, "ib3l", Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
  Clause* c8 = d.derived(8, {lit(true, "ib3a")}, by(Inference::RESOLUTION, c1, c2));
  Clause* c9 = d.derived(9, {}, by(Inference::RESOLUTION, c3, c8));
  EXPECT_EQ(interpolant(c9), "~(ib3b & ib3a) & (~ib3b | ib3b) & (~ib3a | ib3a)");

  Clause* c10 = d.derived(10, {lit(true, "ib3a")}, by(Inference::RESOLUTION, c1, c1));
  Clause* c11 = d.derived(11, {}, by(Inference::RESOLUTION, c3, c10));
  EXPECT_EQ(interpolant(c11), "~(ib3a & ib3a) & (~ib3a | ib3a) & (~ib3a | ib3a)");
}

// Popping a right unit passes its left pairs up and drops its right ones:
// the left pair of a left-marked colourless input reaches the root (right
// by its first premise) through a right step; the right input's pairs do
// not.
TEST_F(InterpolantBuilderTest, RightUnitPassesOnlyLeftPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib4r", Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(true, "ib4p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {coloured(true, "ib4r", Kernel::COLOR_RIGHT)},
                         by(Inference::RESOLUTION, c1, c2));
  Clause* c4 = d.derived(4, {}, by(Inference::RESOLUTION, c3, c1));
  EXPECT_EQ(interpolant(c4), "ib4p | ib4p");
}

} // namespace
