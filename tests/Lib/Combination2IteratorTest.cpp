/*
 * Checks that the iterator yields the pairs (i, j) with i < j, i below the first bound and j below
 * the second, in lexicographic order. Bounds (1, 1) give nothing, since no j above 0 is left.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Lib/Combination2Iterator.hpp"

namespace {

std::vector<std::pair<unsigned, unsigned>> pairs(unsigned bound1, unsigned bound2) {
  Lib::Combination2Iterator<unsigned> it(bound1, bound2);
  std::vector<std::pair<unsigned, unsigned>> result;
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

TEST(Combination2IteratorTest, PairsInOrder) {
  typedef std::vector<std::pair<unsigned, unsigned>> Pairs;
  EXPECT_EQ((Pairs{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}), pairs(2, 4));
  EXPECT_EQ((Pairs{{0, 1}, {0, 2}, {1, 2}}), pairs(3, 3));
  EXPECT_EQ((Pairs{{0, 1}, {0, 2}}), pairs(1, 3));
  EXPECT_TRUE(pairs(0, 5).empty());
  EXPECT_TRUE(pairs(1, 1).empty());
  EXPECT_TRUE(pairs(0, 0).empty());
}

} // namespace
