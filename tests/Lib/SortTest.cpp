#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "Lib/Sort.hpp"

namespace {

using Lib::randomizedQuicksort;

bool less(int a, int b) { return a < b; }

// How many rand() values `action` consumed: the generator is seeded, the
// action runs, and the next value is looked up in the seeded sequence.
template <typename Action>
int drawsOf(unsigned seed, Action action) {
  std::srand(seed);
  std::vector<int> sequence;
  for (int i = 0; i < 64; i++) {
    sequence.push_back(std::rand());
  }
  std::srand(seed);
  action();
  int next = std::rand();
  for (size_t i = 0; i < sequence.size(); i++) {
    if (sequence[i] == next) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TEST(RandomizedQuicksort, SortsLikeTheStandardSort) {
  std::mt19937 random(4711);
  for (size_t n : {0u, 1u, 2u, 3u, 5u, 16u, 17u, 100u, 1000u}) {
    for (int valueRange : {2, 10, 1000000}) {
      std::vector<int> values(n);
      for (int& v : values) {
        v = static_cast<int>(random() % static_cast<unsigned>(valueRange));
      }
      std::vector<int> expected = values;
      std::sort(expected.begin(), expected.end());
      randomizedQuicksort(values.data(), values.size(), less);
      EXPECT_EQ(values, expected) << "n " << n << " range " << valueRange;
    }
  }
}

TEST(RandomizedQuicksort, AlreadySortedReversedAndByKey) {
  std::vector<int> ascending, descending;
  for (int i = 0; i < 200; i++) {
    ascending.push_back(i);
    descending.push_back(199 - i);
  }
  std::vector<int> sorted = ascending;
  randomizedQuicksort(sorted.data(), sorted.size(), less);
  EXPECT_EQ(sorted, ascending);
  randomizedQuicksort(descending.data(), descending.size(), less);
  EXPECT_EQ(descending, ascending);

  // Pairs ordered by their first member only: equal keys stay grouped.
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < 50; i++) {
    pairs.push_back({(i * 7) % 5, i});
  }
  randomizedQuicksort(pairs.data(), pairs.size(),
                      [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
  for (size_t i = 1; i < pairs.size(); i++) {
    EXPECT_LE(pairs[i - 1].first, pairs[i].first);
  }
  std::vector<int> seconds;
  for (const auto& p : pairs) {
    seconds.push_back(p.second);
  }
  std::sort(seconds.begin(), seconds.end());
  for (int i = 0; i < 50; i++) {
    EXPECT_EQ(seconds[static_cast<size_t>(i)], i);
  }
}

TEST(RandomizedQuicksort, DrawsOnePivotPerPartitionStep) {
  int none[1] = {0};
  EXPECT_EQ(drawsOf(1, [&] { randomizedQuicksort(none, 0, less); }), 0);
  int one[1] = {5};
  EXPECT_EQ(drawsOf(1, [&] { randomizedQuicksort(one, 1, less); }), 1);
  for (unsigned seed = 1; seed <= 20; seed++) {
    int two[2] = {2, 1};
    EXPECT_EQ(drawsOf(seed, [&] { randomizedQuicksort(two, 2, less); }), 1) << seed;
    // Equal elements: every step puts the pivot last and leaves one
    // element fewer, so n elements take n - 1 steps.
    std::vector<int> equal(9, 3);
    EXPECT_EQ(drawsOf(seed, [&] { randomizedQuicksort(equal.data(), equal.size(), less); }), 8) << seed;
  }
}

TEST(RandomizedQuicksort, ThreeElementsTakeOneStepWhenTheFirstPivotIsTheMedian) {
  int permutations[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (unsigned seed = 1; seed <= 30; seed++) {
    std::srand(seed);
    int firstPivot = std::rand() % 3;
    for (auto& permutation : permutations) {
      int values[3] = {permutation[0], permutation[1], permutation[2]};
      int expected = values[firstPivot] == 2 ? 1 : 2;
      EXPECT_EQ(drawsOf(seed, [&] { randomizedQuicksort(values, 3, less); }), expected) << seed;
      EXPECT_TRUE(values[0] == 1 && values[1] == 2 && values[2] == 3);
    }
  }
}

} // namespace
