/*
 * These tests check pointer stacks, doubly linked lists, stacks of doubles and ring queues. Fixed
 * examples pin down exact sizes, indices and results, while seeded random runs apply the same
 * operations to a standard container and compare contents after them. The helpers at the top
 * convert between vectors and the module's structures without consuming them. The test classes
 * share a memory-balance base, and each test frees what it allocates.
 */
#include <gtest/gtest.h>

#include <math.h>

#include <deque>
#include <iterator>
#include <list>
#include <random>
#include <set>
#include <vector>

#include "ixo/dlinklist.h"
#include "ixo/ptrstackops.h"
#include "ixo/realstack.h"
#include "ixo/ringqueue.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;
using IxoTest::captureOutput;

namespace {

// Orders two stack cells by integer value for PStackMerge and PStackSort. Explicit comparisons
// avoid the overflow or narrowing that returning x - y could cause.
int compareLong(const void* a, const void* b) {
  long x = static_cast<const IntOrP*>(a)->i_val;
  long y = static_cast<const IntOrP*>(b)->i_val;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Reads from the bottom to the top without popping, so the stack can still be used afterwards.
std::vector<long> stackContents(PStack_p stack) {
  std::vector<long> result;
  for (PStackPointer i = 0; i < PStackGetSP(stack); i++) {
    result.push_back(PStackElementInt(stack, i));
  }
  return result;
}

// A stack with the values pushed in the order given (last one on top).
PStack_p stackOf(const std::vector<long>& values) {
  // Room for two entries is less than most tests push, so the stack has to grow on the way. The
  // caller frees the result.
  PStack_p stack = PStackAllocWithSize(2);
  for (long v : values) {
    PStackPushInt(stack, v);
  }
  return stack;
}

// The queue's entries from the tail towards the head, walked with the
// module's own index functions.
std::vector<long> queueContents(PQueue_p queue) {
  std::vector<long> result;
  // An index of -1 ends the walk; an empty queue returns it at once, so the result is then an
  // empty vector.
  for (long i = PQueueTailIndex(queue); i != -1; i = PQueueIncIndex(queue, i)) {
    result.push_back(PQueueElement(queue, i).i_val);
  }
  return result;
}

} // namespace

class IxoPStackTest : public BalancedMemoryTest {};

TEST_F(IxoPStackTest, MergeOfTheDocumentedStacksAscendsWithoutRepeats) {
  // PStackMerge needs the smallest value on top of each input, hence the descending pushes. It
  // takes 1, then the 3 found on both tops once, then 4 and 5, so the largest value ends on top of
  // the result.
  PStack_p first = stackOf({5, 3, 1});
  PStack_p second = stackOf({4, 3});
  PStack_p result = PStackAllocWithSize(1);
  PStackMerge(first, second, result, compareLong);
  EXPECT_EQ(stackContents(result), (std::vector<long>{1, 3, 4, 5}));
  // The merge consumes both inputs but does not free them, so the stacks themselves are still
  // released here.
  EXPECT_TRUE(PStackEmpty(first));
  EXPECT_TRUE(PStackEmpty(second));
  PStackFree(first);
  PStackFree(second);
  PStackFree(result);
}

TEST_F(IxoPStackTest, RandomMergesMatchASortedSetUnion) {
  // The constant seed makes a failing round repeatable.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; round++) {
    std::set<long> a, b;
    int na = rng() % 20, nb = rng() % 20;
    // Up to 19 draws from only 30 values make overlaps between the inputs likely. The sets remove
    // repeats within one input, so repeats arise only between the two stacks.
    for (int i = 0; i < na; i++) a.insert(rng() % 30);
    for (int i = 0; i < nb; i++) b.insert(rng() % 30);
    // Smallest on top: push descending.
    PStack_p first = stackOf(std::vector<long>(a.rbegin(), a.rend()));
    PStack_p second = stackOf(std::vector<long>(b.rbegin(), b.rend()));
    PStack_p result = PStackAllocWithSize(1);
    PStackMerge(first, second, result, compareLong);
    std::set<long> both(a);
    both.insert(b.begin(), b.end());
    ASSERT_EQ(stackContents(result), std::vector<long>(both.begin(), both.end())) << "round " << round;
    PStackFree(first);
    PStackFree(second);
    PStackFree(result);
  }
}

TEST_F(IxoPStackTest, SortPrintPushStackAndTopAddress) {
  PStack_p stack = stackOf({4, -2, 9, 0});
  EXPECT_EQ(PStackTopAddr(stack)->i_val, 0);
  PStackSort(stack, compareLong);
  EXPECT_EQ(stackContents(stack), (std::vector<long>{-2, 0, 4, 9}));
  EXPECT_EQ(captureOutput([&](FILE* out) { PStackPrintInt(out, "%ld;", stack); }), "-2;0;4;9;");
  PStack_p target = stackOf({7});
  // Entries are copied in order from the bottom up; the source keeps its contents.
  PStackPushStack(target, stack);
  EXPECT_EQ(stackContents(target), (std::vector<long>{7, -2, 0, 4, 9}));
  EXPECT_EQ(stackContents(stack), (std::vector<long>{-2, 0, 4, 9}));
  PStackFree(stack);
  PStackFree(target);
}

// The squared differences are divided by the number of values, not by one less. For 2, 4, 4, 4, 5,
// 5, 7, 9 the mean is 40 / 8 = 5, the squares add up to 32, and the root of 32 / 8 is 2. An empty
// stack gives 0 for both results.
TEST_F(IxoPStackTest, AverageIsMeanWithPopulationDeviation) {
  struct Case {
    std::vector<long> values;
    double mean;
    double deviation;
  } cases[] = {
      {{}, 0.0, 0.0},
      {{5}, 5.0, 0.0},
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5.0, 2.0},
      {{-3, 3}, 0.0, 3.0},
  };
  for (const Case& c : cases) {
    PStack_p stack = stackOf(c.values);
    // No deviation can be negative, so this start value exposes a call that fails to write its
    // result.
    double deviation = -1;
    EXPECT_DOUBLE_EQ(PStackComputeAverage(stack, &deviation), c.mean);
    EXPECT_DOUBLE_EQ(deviation, c.deviation);
    PStackFree(stack);
  }
}

class IxoPListTest : public BalancedMemoryTest {};

TEST_F(IxoPListTest, RandomInsertsAndExtractsMatchStdList) {
  std::mt19937 rng(11);
  PList_p anchor = PListAlloc();
  std::list<long> reference;
  std::vector<PList_p> cells; // cells in list order, parallel to reference
  for (int step = 0; step < 3000; step++) {
    unsigned op = rng() % 4;
    // Operations 0 and 1 insert, 2 extracts and 3 deletes. An empty list forces an insertion, as
    // there is no cell to remove.
    if (op < 2 || reference.empty()) {
      long v = static_cast<long>(rng() % 1000);
      if (op == 0) {
        PListStoreInt(anchor, v);
      } else {
        PList_p cell = PListCellAlloc();
        cell->key.i_val = v;
        PListInsert(anchor, cell);
      }
      reference.push_back(v);
      // Inserting at the anchor appends, so the new cell is the anchor's predecessor. This keeps
      // cells parallel to reference.
      cells.push_back(anchor->pred);
    } else {
      size_t at = rng() % cells.size();
      auto it = std::next(reference.begin(), static_cast<long>(at));
      PList_p cell = cells[at];
      if (op == 2) {
        // An extracted cell comes back unlinked and belongs to the caller, which must free it;
        // PListDelete below also disposes of the cell.
        PList_p out = PListExtract(cell);
        EXPECT_EQ(out, cell);
        EXPECT_EQ(out->succ, nullptr);
        EXPECT_EQ(out->pred, nullptr);
        EXPECT_EQ(out->key.i_val, *it);
        PListCellFree(out);
      } else {
        PListDelete(cell);
      }
      // Erased only now, because the extract branch still reads the value through the iterator.
      reference.erase(it);
      cells.erase(cells.begin() + static_cast<long>(at));
    }
    // Both directions agree with the reference.
    std::vector<long> forward, backward;
    // The list is circular, so each walk stops on returning to the anchor, whose own key is no
    // entry. Walking both ways catches a wrong link in either direction.
    for (PList_p c = anchor->succ; c != anchor; c = c->succ) forward.push_back(c->key.i_val);
    for (PList_p c = anchor->pred; c != anchor; c = c->pred) backward.push_back(c->key.i_val);
    ASSERT_EQ(forward, std::vector<long>(reference.begin(), reference.end())) << "step " << step;
    ASSERT_EQ(backward, std::vector<long>(reference.rbegin(), reference.rend())) << "step " << step;
  }
  PListFree(anchor);
}

TEST_F(IxoPListTest, EmptyAnchorLinksToItselfAndPointersAreKept) {
  PList_p anchor = PListAlloc();
  EXPECT_TRUE(PListEmpty(anchor));
  EXPECT_EQ(anchor->pred, anchor);
  int x = 0;
  // The list stores the address of a local variable, so PListFree must release the cells but not
  // what they point to.
  PListStoreP(anchor, &x);
  EXPECT_FALSE(PListEmpty(anchor));
  EXPECT_EQ(anchor->succ->key.p_val, &x);
  PListFree(anchor);
}

class IxoDStackTest : public BalancedMemoryTest {};

TEST_F(IxoDStackTest, GrowsPastItsInitialSizeAndReads) {
  DStack_p stack = DStackAlloc();
  EXPECT_EQ(stack->size, 32);
  EXPECT_TRUE(DStackEmpty(stack));
  for (int i = 0; i < 100; i++) {
    DStackPush(stack, i * 0.5);
  }
  // Doubling 32 once gives 64, still too few for 100 entries, so the size ends at 128.
  EXPECT_EQ(stack->size, 128);
  EXPECT_DOUBLE_EQ(DStackTop(stack), 49.5);
  EXPECT_DOUBLE_EQ(DStackBelowTop(stack), 49.0);
  EXPECT_DOUBLE_EQ(DStackElement(stack, 0), 0.0);
  EXPECT_DOUBLE_EQ(DStackElement(stack, 33), 16.5);
  EXPECT_DOUBLE_EQ(DStackPop(stack), 49.5);
  // The current field equals the number of entries: 100 pushes less one pop.
  EXPECT_EQ(stack->current, 99);
  DStackReset(stack);
  EXPECT_TRUE(DStackEmpty(stack));
  // A reset drops the entries but keeps the memory already gained.
  EXPECT_EQ(stack->size, 128);
  DStackFree(stack);
}

class IxoPQueueTest : public BalancedMemoryTest {};

// The values 1, 2, 3 fill slots 0 to 2, and two takes move the tail to slot 2. Then 4 goes to slot
// 3 and 5 wraps round to slot 0, leaving the head, the next free slot, at 1.
TEST_F(IxoPQueueTest, CapacityFourWithHeadOneAndTailTwo) {
  PQueue_p queue = PQueueAllocWithSize(4);
  for (long v : {1, 2, 3}) PQueueStoreInt(queue, v);
  EXPECT_EQ(PQueueGetNextInt(queue), 1);
  EXPECT_EQ(PQueueGetNextInt(queue), 2);
  PQueueStoreInt(queue, 4);
  PQueueStoreInt(queue, 5);
  EXPECT_EQ(queue->size, 4);
  EXPECT_EQ(queue->head, 1);
  EXPECT_EQ(queue->tail, 2);
  EXPECT_EQ(PQueueCardinality(queue), 3);
  EXPECT_EQ(PQueueTailIndex(queue), 2);
  EXPECT_EQ(PQueueIncIndex(queue, 3), 0);
  EXPECT_EQ(PQueueIncIndex(queue, 0), -1); // slot before the head
  EXPECT_EQ(queueContents(queue), (std::vector<long>{3, 4, 5}));
  // One more store fills the queue and grows it: slots 0 to head-1 stay,
  // the rest move up by the old capacity.
  PQueueStoreInt(queue, 6);
  EXPECT_EQ(queue->size, 8);
  EXPECT_EQ(queue->head, 2);
  EXPECT_EQ(queue->tail, 6);
  // Slots 2 and 3 moved to 6 and 7 while 5 and 6 stayed in slots 0 and 1, so a walk from 6 wraps
  // round and still reads the old order.
  EXPECT_EQ(queueContents(queue), (std::vector<long>{3, 4, 5, 6}));
  PQueueFree(queue);
}

TEST_F(IxoPQueueTest, EmptyQueueHasNoTailIndex) {
  PQueue_p queue = PQueueAllocWithSize(4);
  EXPECT_EQ(PQueueTailIndex(queue), -1);
  EXPECT_EQ(PQueueCardinality(queue), 0);
  PQueueFree(queue);
}

// Growth is reached from every head position: the queue of capacity c is
// first rotated by k takes, then filled until it grows.
TEST_F(IxoPQueueTest, GrowthAtEveryHeadPositionKeepsOrder) {
  for (int capacity : {2, 3, 4, 7, 8}) {
    for (int k = 0; k < capacity; k++) {
      PQueue_p queue = PQueueAllocWithSize(capacity);
      std::deque<long> reference;
      long next = 0;
      // Each pair of store and take moves head and tail on by one slot and leaves the queue empty.
      for (int i = 0; i < k; i++) {
        PQueueStoreInt(queue, next++);
        PQueueGetNextInt(queue);
      }
      // Filling the last free slot triggers the growth, so the loop stops after exactly capacity
      // stores.
      while (queue->size == capacity) {
        PQueueStoreInt(queue, next);
        reference.push_back(next++);
      }
      ASSERT_EQ(queue->size, 2 * capacity);
      ASSERT_EQ(queueContents(queue), std::vector<long>(reference.begin(), reference.end()))
          << "capacity " << capacity << " rotation " << k;
      while (!reference.empty()) {
        ASSERT_EQ(PQueueGetNextInt(queue), reference.front());
        reference.pop_front();
      }
      EXPECT_TRUE(PQueueEmpty(queue));
      PQueueFree(queue);
    }
  }
}

TEST_F(IxoPQueueTest, RandomStoresAndTakesMatchStdDeque) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; round++) {
    PQueue_p queue = PQueueAllocWithSize(2 + static_cast<int>(rng() % 5));
    std::deque<long> reference;
    for (int step = 0; step < 500; step++) {
      // Three stores to two takes on average let the queue fill up slowly, so it wraps and grows
      // during a round.
      if (rng() % 5 < 3 || reference.empty()) {
        long v = static_cast<long>(rng());
        PQueueStoreInt(queue, v);
        reference.push_back(v);
      } else {
        ASSERT_EQ(PQueueGetNextInt(queue), reference.front());
        reference.pop_front();
      }
      ASSERT_EQ(PQueueCardinality(queue), static_cast<long>(reference.size()));
      // Never full between operations: head meets tail only when empty.
      ASSERT_EQ(queue->head == queue->tail, reference.empty());
    }
    ASSERT_EQ(queueContents(queue), std::vector<long>(reference.begin(), reference.end()));
    PQueueFree(queue);
  }
}
