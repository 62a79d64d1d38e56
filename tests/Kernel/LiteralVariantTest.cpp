/*
 * Checks two tests on pairs of literals: whether one becomes the other by renaming variables one
 * to one, and whether it does so once its two arguments are exchanged. Most pairs sit in a table
 * that gives the expected answer of both tests, which are independent, so both, one or neither may
 * hold. Separate cases cover literals without arguments and equalities, whose sides may be stored
 * in either order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/TermTestSupport.hpp"

using Kernel::Literal;
using Kernel::TermList;
using namespace TermTestSupport;

namespace {

class LiteralVariantTestTest : public ::testing::Test {
protected:
  // The global state has to exist before a test builds its first term.
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(LiteralVariantTestTest, VariantTable) {
  // Two-argument literals only: the swapped test is meant for them.
  struct Case {
    const char* name;
    Literal* first;
    Literal* second;
    bool variant;
    bool swapped;
  };
  TermList x0 = var(0), x1 = var(1), x2 = var(2), x3 = var(3);
  TermList a = app("a"), b = app("b");
  auto f = [](TermList t) { return app("f", {t}); };
  // Passed as both sides of one row, so the tests also see two identical pointers. Swapping still
  // fails, because f(x0) would have to match the variable x1.
  Literal* self = lit(true, "p", {f(x0), x1});
  // A renaming must be one to one in both directions. For p(x0,x0) against p(x0,x1), x0 would need
  // two images; for p(x0,x1) against p(x2,x2), two variables would share one. Swapping p(f(x0),x1)
  // against p(x0,f(x0)) fails likewise, as x0 and x1 would both become x0.
  std::vector<Case> cases = {
      {"renamed apart", lit(true, "p", {x0, x1}), lit(true, "p", {x2, x3}), true, true},
      {"exchanged variables", lit(true, "p", {x0, x1}), lit(true, "p", {x1, x0}), true, true},
      {"merged variables", lit(true, "p", {x0, x0}), lit(true, "p", {x0, x1}), false, false},
      {"split variable", lit(true, "p", {x0, x1}), lit(true, "p", {x2, x2}), false, false},
      {"under a function", lit(true, "p", {f(x0), a}), lit(true, "p", {f(x1), a}), true, false},
      {"different constants", lit(true, "p", {f(x0), a}), lit(true, "p", {f(x0), b}), false, false},
      {"constant against variable", lit(true, "p", {x0, a}), lit(true, "p", {x1, x2}), false,
       false},
      {"term against variable", lit(true, "p", {f(x0), x1}), lit(true, "p", {x2, x3}), false,
       false},
      {"only swapped", lit(true, "p", {x0, f(x1)}), lit(true, "p", {f(x2), x3}), false, true},
      {"swapped with one renaming", lit(true, "p", {f(x0), x0}), lit(true, "p", {x0, f(x0)}),
       false, true},
      {"swapped needs two renamings", lit(true, "p", {f(x0), x1}), lit(true, "p", {x0, f(x0)}),
       false, false},
      {"itself", self, self, true, false},
      {"polarity is not looked at", lit(false, "p", {x0, x1}), lit(true, "p", {x1, x2}), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kernel::LiteralVariantTest::isVariant(c.first, c.second), c.variant) << c.name;
    EXPECT_EQ(Kernel::LiteralVariantTest::isSwappedVariant(c.first, c.second), c.swapped)
        << c.name;
  }
}

TEST_F(LiteralVariantTestTest, PropositionalLiteralsAreVariants) {
  EXPECT_TRUE(Kernel::LiteralVariantTest::isVariant(lit(true, "r"), lit(true, "r")));
  // Opposite signs still count as variants, so a caller that cares about polarity must compare it
  // separately.
  EXPECT_TRUE(Kernel::LiteralVariantTest::isVariant(lit(true, "r"), lit(false, "r")));
}

TEST_F(LiteralVariantTestTest, EqualitySidesEitherWay) {
  // Whatever order sharing gives the sides, one of the two tests holds.
  Literal* first = Literal::createEquality(true, var(0), app("f", {var(1)}));
  // The renaming is x0 to x3 and x1 to x2, whichever side is stored first.
  Literal* second = Literal::createEquality(true, app("f", {var(2)}), var(3));
  EXPECT_TRUE(Kernel::LiteralVariantTest::isVariant(first, second) ||
              Kernel::LiteralVariantTest::isSwappedVariant(first, second));
  Literal* other = Literal::createEquality(true, var(0), app("f", {var(0)}));
  // Both tests must fail here: x0 and x1 are distinct in `first` but would both have to become x0.
  EXPECT_FALSE(Kernel::LiteralVariantTest::isVariant(first, other) ||
               Kernel::LiteralVariantTest::isSwappedVariant(first, other));
}
