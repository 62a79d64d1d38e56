/*
 * Checks that SplitSet keeps one object per set of levels, so that comparing pointers compares
 * contents. Sets are built from arrays or by union and subtraction, and each route must lead to
 * the same stored object. A few fixed cases come first, then random ones against std::set.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "Kernel/SplitSet.hpp"

using Kernel::SplitSet;

namespace {

// Taken by value, so the array handed over is a private copy. Levels may come in any order.
SplitSet* of(std::vector<uint32_t> levels) { return SplitSet::getFromArray(levels.data(), levels.size()); }

std::vector<uint32_t> levelsOf(const SplitSet* s) { return std::vector<uint32_t>(s->levels(), s->levels() + s->size()); }

TEST(SplitSetStoreTest, EqualContentIsOneObject) {
  SplitSet* s123 = of({1, 2, 3});
  EXPECT_EQ(s123, of({3, 1, 2}));
  EXPECT_EQ(s123, SplitSet::getUnion(of({1, 3}), of({2, 3})));
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), levelsOf(s123));
  EXPECT_EQ(of({1, 3}), SplitSet::subtract(s123, of({2})));
  EXPECT_EQ(SplitSet::getEmpty(), of({}));
  EXPECT_EQ(SplitSet::getEmpty(), SplitSet::subtract(s123, s123));
  EXPECT_EQ(SplitSet::getEmpty(), SplitSet::subtract(of({2}), s123));
  EXPECT_EQ(s123, SplitSet::getUnion(s123, SplitSet::getEmpty()));
  EXPECT_EQ(s123, SplitSet::getUnion(SplitSet::getEmpty(), s123));
  EXPECT_NE(s123, of({1, 2, 4}));
}

// Random sets against std::set: results have the right levels and are the
// stored object of those levels; the store survives its growth.
TEST(SplitSetStoreTest, OperationsAgreeWithOrderedSets) {
  // A fixed seed makes every run use the same sets.
  std::mt19937 random(7);
  auto randomSet = [&]() {
    std::set<uint32_t> s;
    // Up to five levels out of twelve, so empty, equal and overlapping sets turn up often.
    unsigned n = random() % 6;
    while (s.size() < n) {
      s.insert(1 + random() % 12);
    }
    return s;
  };
  auto stored = [](const std::set<uint32_t>& s) {
    std::vector<uint32_t> v(s.begin(), s.end());
    return SplitSet::getUnique(v.data(), v.size());
  };
  for (unsigned round = 0; round < 2000; round++) {
    std::set<uint32_t> a = randomSet(), b = randomSet();
    std::set<uint32_t> u = a, d;
    u.insert(b.begin(), b.end());
    for (uint32_t l : a) {
      if (!b.count(l)) {
        d.insert(l);
      }
    }
    SplitSet* sa = stored(a);
    SplitSet* sb = stored(b);
    ASSERT_EQ(stored(u), SplitSet::getUnion(sa, sb));
    ASSERT_EQ(stored(d), SplitSet::subtract(sa, sb));
    ASSERT_EQ(std::vector<uint32_t>(u.begin(), u.end()), levelsOf(SplitSet::getUnion(sa, sb)));
    // The union is smaller than both sizes together exactly when a level is shared: {1,2} and
    // {2,3} give 3 < 4.
    bool meets = u.size() < a.size() + b.size();
    ASSERT_EQ(meets, sa->meets(sb));
  }
}

} // namespace
