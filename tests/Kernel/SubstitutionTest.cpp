#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Substitution.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Random.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

class SubstitutionTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(SubstitutionTest, EmptySubstitution) {
  Substitution s;
  EXPECT_EQ(s.topLevel(), -1);
  EXPECT_EQ(s.findBinding(0), nullptr);
  EXPECT_EQ(s.findBinding(7), nullptr);
  // Unbinding what was never bound leaves the substitution as it was.
  s.unbind(3);
  EXPECT_EQ(s.topLevel(), -1);
}

// The first node is on level 0 alone, whatever level was drawn for it;
// every later bind raises the top by at most one.
TEST_F(SubstitutionTest, TopGrowsOneLevelAtATime) {
  for (unsigned seed = 1; seed <= 64; seed++) {
    Lib::Random::setSeed(seed);
    Substitution s;
    s.bind(4, var(0));
    EXPECT_EQ(s.topLevel(), 0) << "seed " << seed;
    for (int i = 1; i < 40; i++) {
      int before = s.topLevel();
      s.bind(4 + i, var(i));
      EXPECT_LE(s.topLevel(), before + 1);
      EXPECT_LE(s.topLevel(), Substitution::MAX_LEVEL);
    }
    for (int i = 0; i < 40; i++) {
      s.unbind(4 + i);
    }
  }
}

TEST_F(SubstitutionTest, UnbindKeepsTheOtherBindings) {
  TermList t = app("a");
  TermList u = app("g1", {var(3)});
  Substitution s;
  s.bind(5, t);
  s.bind(2, u);
  ASSERT_NE(s.findBinding(5), nullptr);
  EXPECT_EQ(*s.findBinding(5), t);
  s.unbind(5);
  ASSERT_NE(s.findBinding(2), nullptr);
  EXPECT_EQ(*s.findBinding(2), u);
  EXPECT_EQ(s.findBinding(5), nullptr);
  s.unbind(2);
  EXPECT_EQ(s.findBinding(2), nullptr);
}

// Many bindings made and removed in shuffled orders over several seeds, so
// that nodes of many levels are linked and unlinked in every position.
TEST_F(SubstitutionTest, BindingsFoundWhateverTheOrder) {
  const int n = 300;
  std::mt19937 shuffler(12345);
  for (unsigned seed = 1; seed <= 8; seed++) {
    SCOPED_TRACE(seed);
    Lib::Random::setSeed(seed);
    std::vector<int> keys;
    for (int i = 0; i < n; i++) {
      keys.push_back(3 * i);
    }
    std::shuffle(keys.begin(), keys.end(), shuffler);

    Substitution s;
    for (int k : keys) {
      s.bind(k, var(static_cast<unsigned>(k) + 1000));
    }
    EXPECT_GT(s.topLevel(), 0);
    for (int i = 0; i < 3 * n; i++) {
      TermList* binding = s.findBinding(i);
      if (i % 3 == 0) {
        ASSERT_NE(binding, nullptr) << i;
        EXPECT_EQ(*binding, var(static_cast<unsigned>(i) + 1000));
      } else {
        EXPECT_EQ(binding, nullptr) << i;
      }
    }
    EXPECT_EQ(s.findBinding(-1), nullptr);
    EXPECT_EQ(s.findBinding(3 * n), nullptr);

    std::shuffle(keys.begin(), keys.end(), shuffler);
    std::vector<int> removed(keys.begin(), keys.begin() + n / 2);
    std::vector<int> kept(keys.begin() + n / 2, keys.end());
    for (int k : removed) {
      s.unbind(k);
    }
    for (int k : removed) {
      EXPECT_EQ(s.findBinding(k), nullptr) << k;
    }
    for (int k : kept) {
      ASSERT_NE(s.findBinding(k), nullptr) << k;
      EXPECT_EQ(*s.findBinding(k), var(static_cast<unsigned>(k) + 1000));
    }
    // A removed variable can be bound again.
    s.bind(removed[0], app("a"));
    EXPECT_EQ(*s.findBinding(removed[0]), app("a"));
    // The bindings still left go with the substitution.
  }
}

TEST_F(SubstitutionTest, AppliedToTermsAndLiterals) {
  TermList a = app("a");
  Term* t = app("f2", {var(1), app("g1", {var(2)})}).term();
  Literal* l = lit(false, "p2", {var(2), var(1)});
  Substitution s;
  s.bind(2, a);
  s.bind(1, special(4));
  EXPECT_EQ(t->apply(s), app("f2", {var(4), app("g1", {a})}).term());
  EXPECT_EQ(l->apply(s), lit(false, "p2", {a, var(4)}));

  s.unbind(1);
  s.unbind(2);
  EXPECT_EQ(t->apply(s), t);
  EXPECT_EQ(l->apply(s), l);
}
