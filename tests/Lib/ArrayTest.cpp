#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "Lib/Array.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/ZIArray.hpp"

using namespace Lib;

namespace {

// Records the intervals that growth hands to fillInterval.
class RecordingArray : public Array<int> {
public:
  using Array<int>::Array;
  std::vector<std::pair<size_t, size_t>> filled;

protected:
  void fillInterval(size_t from, size_t to) override { filled.emplace_back(from, to); }
};

// Puts a block of this size, full of non-zero bytes, on the pool's free
// list, so the next array to take a block of that size gets dirt unless it
// clears it. (With the system allocator behind the pool the block need not
// come back; the checks then merely lose their edge.)
void dirtyBlock(size_t bytes) {
  void* block = PoolAllocator::allocateSized(bytes);
  std::memset(block, 0xA5, bytes);
  PoolAllocator::releaseSized(block, bytes);
}

} // namespace

TEST(ArrayTest, IndexingGrowsToTwiceTheCapacityOrTheIndexPlusOne) {
  struct Case {
    size_t capacity, index, grown;
  } cases[] = {
      {4, 3, 4}, {4, 4, 8}, {4, 8, 9}, {0, 0, 1}, {0, 5, 6}, {31, 61, 62}, {31, 62, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", index " << c.index);
    RecordingArray a(c.capacity);
    for (size_t i = 0; i < c.capacity; i++) {
      a[i] = static_cast<int>(i) + 100;
    }
    a[c.index] = -1;
    EXPECT_EQ(a.capacity(), c.grown);
    for (size_t i = 0; i < c.capacity; i++) {
      if (i != c.index) {
        EXPECT_EQ(a[i], static_cast<int>(i) + 100);
      }
    }
    EXPECT_EQ(a[c.index], -1);
    if (c.grown == c.capacity) {
      EXPECT_TRUE(a.filled.empty());
    } else {
      EXPECT_EQ(a.filled, (std::vector<std::pair<size_t, size_t>>{{c.capacity, c.grown}}));
    }
  }
}

TEST(ZIArrayTest, InitialAndGrownCellsAreZero) {
  dirtyBlock(101 * sizeof(int));
  dirtyBlock(31 * sizeof(int));
  ZIArray<int> a(31);
  for (size_t i = 0; i < 31; i++) {
    EXPECT_EQ(a[i], 0) << "initial cell " << i;
  }
  a[5] = 7;
  EXPECT_EQ(a[100], 0);
  EXPECT_EQ(a.capacity(), 101u);
  for (size_t i = 0; i < 101; i++) {
    EXPECT_EQ(a[i], i == 5 ? 7 : 0) << "cell " << i;
  }

  ZIArray<const char*> pointers;
  EXPECT_EQ(pointers[9], nullptr);
  for (size_t i = 0; i < pointers.capacity(); i++) {
    EXPECT_EQ(pointers[i], nullptr);
  }
}

TEST(ZIArrayTest, ZeroesWhenGrownThroughABasePointer) {
  Array<int>* a = new ZIArray<int>(2);
  (*a)[40] = 3;
  EXPECT_EQ((*a)[39], 0);
  delete a;
}
