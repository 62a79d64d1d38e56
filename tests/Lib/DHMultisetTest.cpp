/*
 * Checks a multiset kept in a probing hash table: insert returns the element's new multiplicity,
 * size counts distinct elements, and a private counter holds the surplus copies. The access class
 * reads or forges private state, so the tests can see a cell's collision mark and meet the
 * capacity limit without filling a huge table. The cases go from plain counting through shared
 * cells, growth and refused growth to a long random run compared with std::map.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "Lib/DHMultiset.hpp"
#include "Lib/Exception.hpp"

namespace Lib {

// Reaches into a multiset's private state for the counters and the rare
// largest-capacity state.
class DHMultisetTestAccess {
public:
  template <class S>
  static unsigned duplicates(const S& set) {
    return set._duplicates;
  }
  template <class S>
  static void setCapacityIndex(S& set, unsigned index) {
    // Only the index changes, the cells stay as they are, so the caller has to put the matching
    // index back before using the set further.
    set._capacityIndex = index;
  }
  template <class S>
  static unsigned info(const S& set, unsigned cell) {
    return set._cells[cell].info;
  }
};

} // namespace Lib

using namespace Lib;

namespace {
using IdMultiset = DHMultiset<unsigned, IdentityHash, Hash>;
}

TEST(DHMultisetTest, CountsMultiplicitiesAndDuplicates) {
  DHMultiset<int> set;
  EXPECT_EQ(set.multiplicity(4), 0u);
  EXPECT_EQ(set.insert(4), 1u);
  EXPECT_EQ(set.insert(4), 2u);
  EXPECT_EQ(set.insert(4, 5), 7u);
  EXPECT_EQ(set.insert(9, 3), 3u);
  EXPECT_EQ(set.multiplicity(4), 7u);
  EXPECT_EQ(set.multiplicity(9), 3u);
  EXPECT_EQ(set.multiplicity(5), 0u);
  EXPECT_EQ(set.size(), 2u);
  // An element adds its multiplicity less one: 4 was inserted 1 + 1 + 5 = 7 times and gives 6, 9
  // was inserted three times and gives 2.
  EXPECT_EQ(DHMultisetTestAccess::duplicates(set), 6u + 2u);
}

TEST(DHMultisetTest, ElementsSharingAFirstCellAreCountedApart) {
  IdMultiset set;
  // 0, 7 and 14 all start at cell 0 of the 7-cell table.
  set.insert(0);
  EXPECT_EQ(DHMultisetTestAccess::info(set, 0), 1u << 2);
  set.insert(7, 2);
  EXPECT_EQ(DHMultisetTestAccess::info(set, 0), (1u << 2) | 1u); // collision bit
  set.insert(14, 3);
  set.insert(7);
  EXPECT_EQ(set.multiplicity(0), 1u);
  EXPECT_EQ(set.multiplicity(7), 3u);
  EXPECT_EQ(set.multiplicity(14), 3u);
  // 21 starts at cell 0 as well (21 % 7 = 0), so its lookup meets a taken cell and must still end
  // at zero.
  EXPECT_EQ(set.multiplicity(21), 0u);
  // 1's cell may be taken by a probing element; 8 still must be absent.
  set.insert(1);
  EXPECT_EQ(set.multiplicity(8), 0u);
  EXPECT_EQ(set.size(), 4u);
}

TEST(DHMultisetTest, GrowthKeepsMultiplicities) {
  DHMultiset<int> set;
  EXPECT_EQ(set.capacity(), 7u);
  for (int i = 0; i < 4; i++) {
    set.insert(i, static_cast<unsigned>(i + 1));
  }
  EXPECT_EQ(set.capacity(), 7u);
  // Adding to a present element can grow the table too: the check is first.
  EXPECT_EQ(set.insert(0), 2u);
  EXPECT_EQ(set.capacity(), 13u);
  for (int i = 4; i < 1000; i++) {
    set.insert(i, static_cast<unsigned>(i % 3 + 1));
  }
  EXPECT_EQ(set.size(), 1000u);
  EXPECT_EQ(set.capacity(), 2039u);
  EXPECT_EQ(set.multiplicity(0), 2u);
  EXPECT_EQ(set.multiplicity(3), 4u);
  for (int i = 4; i < 1000; i++) {
    ASSERT_EQ(set.multiplicity(i), static_cast<unsigned>(i % 3 + 1)) << i;
  }
  // Elements 0 to 3 now have multiplicities 2, 2, 3 and 4, hence 1 + 1 + 2 + 3 = 7; the loop adds
  // i % 3 for the rest, 996 more, which makes 1003.
  unsigned duplicates = 1 + 1 + 2 + 3;
  for (int i = 4; i < 1000; i++) {
    duplicates += static_cast<unsigned>(i % 3);
  }
  EXPECT_EQ(DHMultisetTestAccess::duplicates(set), duplicates);
}

TEST(DHMultisetTest, ExpansionPastTheLargestCapacityThrowsAndKeepsTheSet) {
  IdMultiset set;
  for (unsigned i = 0; i < 4; i++) {
    set.insert(i);
  }
  // Four elements bring the 7-cell table to its limit, so the next insert has to expand, and the
  // forged index leaves no larger capacity to go to.
  DHMultisetTestAccess::setCapacityIndex(set, DHTables::MAX_CAPACITY_INDEX);
  try {
    set.insert(4);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Lib::DHMultiset::expand: MaxCapacityIndex reached.");
  }
  // Index 1 is the one that belongs to the 7 cells still in place; the lookups below need it to
  // find the elements.
  DHMultisetTestAccess::setCapacityIndex(set, 1);
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(set.multiplicity(4), 0u);
  EXPECT_EQ(set.multiplicity(3), 1u);
}

TEST(DHMultisetTest, AgreesWithAStandardMapOfCounts) {
  DHMultiset<std::pair<int, int>> pairs;
  DHMultiset<unsigned, IdentityHash, IdentityHash> clustered;
  std::map<std::pair<int, int>, unsigned> model;
  std::srand(7);
  for (int step = 0; step < 20000; step++) {
    std::pair<int, int> p(std::rand() % 40, std::rand() % 40);
    unsigned count = static_cast<unsigned>(std::rand() % 3 + 1);
    // The model is updated first, so expected is the new total, which both inserts must return.
    unsigned expected = model[p] += count;
    ASSERT_EQ(pairs.insert(p, count), expected) << step;
    // Both coordinates are below 40, so each pair gets its own key: (3, 5) becomes 125.
    // Neighbouring keys crowd together under the identity hash.
    unsigned key = static_cast<unsigned>(p.first * 40 + p.second);
    ASSERT_EQ(clustered.insert(key, count), expected) << step;
  }
  EXPECT_EQ(pairs.size(), model.size());
  EXPECT_EQ(clustered.size(), model.size());
  // The bound is one past the generated values, so pairs containing 40 test absent elements.
  for (int a = 0; a < 41; a++) {
    for (int b = 0; b < 41; b++) {
      auto it = model.find(std::make_pair(a, b));
      unsigned expected = it == model.end() ? 0 : it->second;
      ASSERT_EQ(pairs.multiplicity(std::make_pair(a, b)), expected);
      // With b at 40 the key would be that of another pair: (0, 40) and (1, 0) both give 40.
      if (a < 40 && b < 40) {
        ASSERT_EQ(clustered.multiplicity(static_cast<unsigned>(a * 40 + b)), expected);
      }
    }
  }
  // Iteration yields every distinct element once.
  std::map<std::pair<int, int>, unsigned> seen;
  DHMultiset<std::pair<int, int>>::Iterator it(pairs);
  while (it.hasNext()) {
    seen[it.next()]++;
  }
  EXPECT_EQ(seen.size(), model.size());
  for (const auto& entry : seen) {
    EXPECT_EQ(entry.second, 1u);
    EXPECT_EQ(model.count(entry.first), 1u);
  }
}
