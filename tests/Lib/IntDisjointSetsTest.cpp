/*
 * Checks that merging integers 0 to n-1 yields the right components, seen in two ways: root gives
 * an element's representative, while roots and link list whole components. The listing is built by
 * evalComponents, so the tests call it after merging and again after further merges before they
 * read roots, link or componentCount. root is also used before any evaluation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Lib/IntDisjointSets.hpp"

using namespace Lib;

namespace {

std::vector<int> rootsOf(const IntDisjointSets& s) {
  return std::vector<int>(s.roots().begin(), s.roots().end());
}

std::vector<int> chainOf(const IntDisjointSets& s, int root) {
  std::vector<int> members;
  // A component is a linked chain that starts at its root, and -1 marks its end.
  for (int i = root; i != -1; i = s.link(i)) {
    members.push_back(i);
  }
  return members;
}

} // namespace

TEST(IntDisjointSetsTest, MergesAndListsComponents) {
  IntDisjointSets s(6);
  s.merge(3, 5);
  s.merge(5, 1);
  s.evalComponents();
  // The two merges join 1, 3 and 5, which leaves 0, 2 and 4 alone: four components.
  EXPECT_EQ(s.componentCount(), 4);
  EXPECT_EQ(rootsOf(s), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(chainOf(s, 1), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(chainOf(s, 0), (std::vector<int>{0}));
  EXPECT_EQ(s.root(3), 1);
  EXPECT_EQ(s.root(5), 1);
  EXPECT_EQ(s.root(4), 4);
}

TEST(IntDisjointSetsTest, RootIsSmallestMemberAcrossLongChains) {
  const int n = 200;
  IntDisjointSets s(n);
  // Join each element to the next, from the top down, so the parent paths
  // grow long before root compresses them; odd and even elements stay apart.
  for (int i = n - 1; i >= 2; i--) {
    s.merge(i, i - 2);
  }
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(s.root(i), i % 2) << i;
  }
  s.evalComponents();
  EXPECT_EQ(rootsOf(s), (std::vector<int>{0, 1}));
  for (int r = 0; r < 2; r++) {
    std::vector<int> members = chainOf(s, r);
    ASSERT_EQ(members.size(), static_cast<size_t>(n / 2));
    // The size check together with no repeats and equal parity proves that each chain holds
    // exactly the 100 elements of its parity.
    std::vector<bool> seen(n, false);
    for (int m : members) {
      EXPECT_EQ(m % 2, r);
      EXPECT_FALSE(seen[m]) << m;
      seen[m] = true;
    }
  }
}

TEST(IntDisjointSetsTest, EvaluationAfterFurtherMerges) {
  IntDisjointSets s(5);
  s.evalComponents();
  EXPECT_EQ(rootsOf(s), (std::vector<int>{0, 1, 2, 3, 4}));
  // Merging within one component changes nothing.
  s.merge(4, 2);
  s.merge(2, 4);
  s.evalComponents();
  EXPECT_EQ(rootsOf(s), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(chainOf(s, 2), (std::vector<int>{2, 4}));
  // 4 already shares a component with 2, so joining it to 0 brings 2 along.
  s.merge(4, 0);
  s.merge(3, 1);
  s.evalComponents();
  EXPECT_EQ(rootsOf(s), (std::vector<int>{0, 1}));
  EXPECT_EQ(chainOf(s, 0), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(chainOf(s, 1), (std::vector<int>{1, 3}));
}

TEST(IntDisjointSetsTest, EmptySet) {
  IntDisjointSets s(0);
  s.evalComponents();
  EXPECT_EQ(s.componentCount(), 0);
}
