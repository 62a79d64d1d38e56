/*
 * Checks a singly linked list held as a bare pointer, which push and pop update through a
 * reference. Values are pushed at the front, so iteration runs from the newest to the oldest. The
 * later tests store instance-counting elements and compare the live count after each step, which
 * shows when cells are freed and that none is left over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Lib/List.hpp"

using namespace Lib;

namespace {

// Counts live instances: a cell owns its head, so a freed cell shows as a
// destroyed head.
struct Tracked {
  static int live;
  int value;
  Tracked(int v) : value(v) { live++; }
  // Copies must be counted as well: the destructor runs for them too, and the count would
  // otherwise fall below zero.
  Tracked(const Tracked& other) : value(other.value) { live++; }
  ~Tracked() { live--; }
};
int Tracked::live = 0;

using TrackedList = List<Tracked>;

// The list 1, 2, ..., n.
TrackedList* countingList(int n) {
  TrackedList* list = TrackedList::empty();
  // Counting down leaves 1 at the front.
  for (int i = n; i > 0; i--) {
    TrackedList::push(Tracked(i), list);
  }
  return list;
}

template <typename It>
std::vector<int> drain(It& it) {
  std::vector<int> seen;
  while (it.hasNext()) {
    seen.push_back(it.next());
  }
  return seen;
}

} // namespace

TEST(ListTest, PushPopLengthAndIterationOrder) {
  List<int>* list = List<int>::empty();
  EXPECT_TRUE(List<int>::isEmpty(list));
  EXPECT_EQ(List<int>::length(list), 0u);
  for (int i = 1; i <= 3; i++) {
    List<int>::push(i, list);
  }
  EXPECT_EQ(List<int>::length(list), 3u);

  List<int>::Iterator it(list);
  EXPECT_EQ(drain(it), (std::vector<int>{3, 2, 1}));

  List<int>::RefIterator refs(list);
  while (refs.hasNext()) {
    // next gives a reference to the stored value here, so the change shows in a later iteration.
    refs.next() *= 10;
  }
  List<int>::Iterator again(list);
  EXPECT_EQ(drain(again), (std::vector<int>{30, 20, 10}));

  EXPECT_EQ(List<int>::pop(list), 30);
  EXPECT_EQ(List<int>::length(list), 2u);
  EXPECT_EQ(List<int>::pop(list), 20);
  EXPECT_EQ(List<int>::pop(list), 10);
  EXPECT_TRUE(List<int>::isEmpty(list));
}

TEST(ListTest, DestructiveIterationFreesEachCellAsItPasses) {
  ASSERT_EQ(Tracked::live, 0);
  TrackedList* list = countingList(5);
  EXPECT_EQ(Tracked::live, 5);
  {
    TrackedList::DestructiveIterator it(list);
    for (int expected = 1; expected <= 5; expected++) {
      ASSERT_TRUE(it.hasNext());
      // The value is copied out at once, because the element's cell is already gone when the count
      // is checked below.
      int value = it.next().value;
      EXPECT_EQ(value, expected);
      EXPECT_EQ(Tracked::live, 5 - expected);
    }
    EXPECT_FALSE(it.hasNext());
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(ListTest, CellsLeftBehindAreFreedByDestroyPopAndAbandonedIterators) {
  ASSERT_EQ(Tracked::live, 0);
  {
    // The iterator takes over the list. Leaving the scope after one step must free the three cells
    // not yet visited.
    TrackedList::DestructiveIterator it(countingList(4));
    EXPECT_EQ(it.next().value, 1);
  }
  EXPECT_EQ(Tracked::live, 0);

  TrackedList* list = countingList(3);
  EXPECT_EQ(TrackedList::pop(list).value, 1);
  // pop has freed the first cell and moved list on, so destroy has two left to free.
  EXPECT_EQ(Tracked::live, 2);
  TrackedList::destroy(list);
  EXPECT_EQ(Tracked::live, 0);
}
