#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Lib/Random.hpp"
#include "Lib/SkipList.hpp"

using namespace Lib;

namespace {

// Ordered by key only; the serial number tells equal keys apart.
struct Entry {
  int key;
  int serial;
};

struct ByKey {
  static Comparison compare(int a, int b) { return a < b ? LESS : a > b ? GREATER : EQUAL; }
  static Comparison compare(const Entry& a, const Entry& b) { return compare(a.key, b.key); }
  static Comparison compare(const Entry& a, int key) { return compare(a.key, key); }
};

using EntryList = SkipList<Entry, ByKey>;
using Pairs = std::vector<std::pair<int, int>>;

Pairs contents(EntryList& list) {
  Pairs result;
  EntryList::PtrIterator it(list);
  while (it.hasNext()) {
    const Entry* e = it.next();
    result.emplace_back(e->key, e->serial);
  }
  return result;
}

// A generator of its own, so the test's choices do not move rand.
struct Lcg {
  unsigned state;
  int below(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  }
};

} // namespace

TEST(SkipListTest, InOrderWithEqualElementsInInsertionOrder) {
  Random::setSeed(3);
  EntryList list;
  Pairs model;
  for (int i = 0; i < 300; i++) {
    int key = (i * 37) % 23;
    list.insert(Entry{key, i});
    model.emplace_back(key, i);
  }
  std::stable_sort(model.begin(), model.end(),
                   [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
  EXPECT_EQ(contents(list), model);

  EntryList::RefIterator refs(list);
  while (refs.hasNext()) {
    refs.next().serial *= -1;
  }
  EntryList::RefIterator check(list);
  EXPECT_EQ(check.next().serial, -model.front().second);
}

TEST(SkipListTest, FindAndRemoveTakeTheOldestEqualElement) {
  Random::setSeed(5);
  EntryList list;
  Pairs model; // kept in list order
  Lcg choose{17};
  for (int step = 0; step < 2000; step++) {
    int key = choose.below(40);
    auto first = std::find_if(model.begin(), model.end(),
                              [key](const std::pair<int, int>& p) { return p.first == key; });
    Entry* found = list.find(key);
    if (first == model.end()) {
      ASSERT_EQ(found, nullptr) << "step " << step;
    } else {
      ASSERT_NE(found, nullptr) << "step " << step;
      EXPECT_EQ(found->serial, first->second);
    }
    if (choose.below(2)) {
      list.insert(Entry{key, step});
      auto after = std::find_if(model.begin(), model.end(),
                                [key](const std::pair<int, int>& p) { return p.first > key; });
      model.insert(after, {key, step});
    } else {
      ASSERT_EQ(list.remove(key), first != model.end()) << "step " << step;
      if (first != model.end()) {
        model.erase(first);
      }
    }
  }
  EXPECT_EQ(contents(list), model);

  for (const auto& p : model) {
    ASSERT_TRUE(list.remove(p.first));
  }
  EXPECT_TRUE(list.isEmpty());
  EXPECT_FALSE(list.remove(0));
}

// Each insertion draws its level from Random: the number of 1 bits before a
// 0 bit. A level above the top raises the top by one.
TEST(SkipListTest, TopLevelFollowsTheDrawnLevels) {
  const int insertions = 5000;
  std::srand(11);
  std::vector<unsigned> expectedTop;
  unsigned top = 0;
  unsigned bits = 0;
  int bitsLeft = 0;
  for (int i = 0; i < insertions; i++) {
    unsigned level = 0;
    for (;;) {
      if (bitsLeft == 0) {
        bits = static_cast<unsigned>(std::rand());
        bitsLeft = Random::bitsPerCall;
      }
      unsigned bit = bits & 1;
      bits >>= 1;
      bitsLeft--;
      if (!bit) {
        break;
      }
      level++;
    }
    if (level > top && top < EntryList::MAX_LEVEL) {
      top++;
    }
    expectedTop.push_back(top);
  }

  Random::setSeed(11);
  EntryList list;
  for (int i = 0; i < insertions; i++) {
    list.insert(Entry{i % 7, i});
    ASSERT_EQ(list.topLevel(), expectedTop[i]) << "insertion " << i;
  }
  EXPECT_GE(list.topLevel(), 8u);
  EXPECT_LE(list.topLevel(), EntryList::MAX_LEVEL);
}

namespace {

// Counts how often each element is compared, by its serial number.
struct CountingByKey {
  static std::vector<int>* counts;
  static Comparison compare(const Entry& a, const Entry& b) {
    (*counts)[a.serial]++;
    return ByKey::compare(a.key, b.key);
  }
  static Comparison compare(const Entry& a, int key) {
    (*counts)[a.serial]++;
    return ByKey::compare(a.key, key);
  }
};
std::vector<int>* CountingByKey::counts = nullptr;

} // namespace

// A search walks down the levels; the node a level stops before is known
// to end the walk of the levels below, so no element is compared twice in
// one search. Element comparisons can be dear (they may read other records).
TEST(SkipListTest, OneSearchComparesEachElementAtMostOnce) {
  using CountedList = SkipList<Entry, CountingByKey>;
  const int size = 3000;
  std::vector<int> counts(2 * size + 1, 0);
  CountingByKey::counts = &counts;
  Random::setSeed(7);
  CountedList list;
  Lcg choose{29};
  auto checkOnce = [&counts](const char* what, int step) {
    int most = *std::max_element(counts.begin(), counts.end());
    ASSERT_LE(most, 1) << what << " at step " << step;
    std::fill(counts.begin(), counts.end(), 0);
  };
  for (int i = 0; i < size; i++) {
    list.insert(Entry{choose.below(500), i});
    checkOnce("insert", i);
  }
  EXPECT_GE(list.topLevel(), 6u);
  for (int i = 0; i < 500; i++) {
    int key = choose.below(520);
    Entry* found = list.find(key);
    checkOnce("find", i);
    bool inserted;
    Entry* slot = list.findOrInsert(key, Entry{key, size + i}, inserted);
    checkOnce("findOrInsert", i);
    EXPECT_EQ(inserted, found == nullptr);
    EXPECT_EQ(slot->key, key);
    EXPECT_TRUE(list.remove(key));
    checkOnce("remove", i);
  }
  CountingByKey::counts = nullptr;
}
