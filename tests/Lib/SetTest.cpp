#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Lib/Set.hpp"

using namespace Lib;

namespace {

std::vector<unsigned> elementsInOrder(const Set<unsigned, IdentityHash>& set) {
  std::vector<unsigned> result;
  Set<unsigned, IdentityHash>::Iterator it(set);
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

} // namespace

TEST(SetTest, GrowsTo31ThenDoubles) {
  Set<int> set;
  EXPECT_EQ(set.capacity(), 0u);
  EXPECT_FALSE(set.contains(1));
  struct Step {
    int elements;
    size_t capacity;
  };
  // Each threshold is the capacity * 0.8 rounded down (24, 49, 99, 198).
  const Step steps[] = {{1, 31}, {24, 31}, {25, 62}, {49, 62}, {50, 124}, {99, 124}, {100, 248}};
  int inserted = 0;
  for (const Step& step : steps) {
    while (inserted < step.elements) {
      set.insert(inserted * 17);
      inserted++;
    }
    EXPECT_EQ(set.capacity(), step.capacity) << step.elements;
  }
  EXPECT_EQ(set.size(), 100u);
  for (int i = 0; i < 100; i++) {
    EXPECT_TRUE(set.contains(i * 17)) << i;
    EXPECT_FALSE(set.contains(i * 17 + 1)) << i;
  }
}

TEST(SetTest, DuplicatesAreStoredOnce) {
  Set<int> set;
  for (int round = 0; round < 3; round++) {
    for (int i = 0; i < 30; i++) {
      set.insert(i);
    }
  }
  EXPECT_EQ(set.size(), 30u);
  std::multiset<int> seen;
  Set<int>::Iterator it(set);
  while (it.hasNext()) {
    seen.insert(it.next());
  }
  EXPECT_EQ(seen.size(), 30u);
  for (int i = 0; i < 30; i++) {
    EXPECT_EQ(seen.count(i), 1u) << i;
  }
}

TEST(SetTest, ProbingWrapsAndIterationFollowsCells) {
  Set<unsigned, IdentityHash> set;
  // 30, 61 and 92 all start at the last cell of 31; the later ones wrap.
  set.insert(30);
  set.insert(61);
  set.insert(92);
  EXPECT_EQ(elementsInOrder(set), (std::vector<unsigned>{61, 92, 30}));
  // 0 hashes to 0, stored as 1: it shares cell 1 with 1's own start.
  set.insert(0);
  set.insert(1);
  EXPECT_TRUE(set.contains(0));
  EXPECT_TRUE(set.contains(1));
  EXPECT_FALSE(set.contains(123));
  EXPECT_EQ(set.size(), 5u);
  EXPECT_EQ(elementsInOrder(set), (std::vector<unsigned>{61, 92, 0, 1, 30}));
}
