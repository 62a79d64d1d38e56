#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Lib/PageRegion.hpp"
#include "Lib/PoolAllocator.hpp"

using namespace Lib;

namespace {

// The pool took its first run when the process started, so the region's
// state is settled: reserved in a 64-bit process without limits, absent
// elsewhere.
bool haveRegion() { return PageRegion::reservedBytes() != 0; }

TEST(PageRegionTest, BlocksFollowOneAnotherUpwardsAndAreWritable) {
  if (!haveRegion()) {
    GTEST_SKIP() << "no reserved range in this process";
  }
  const size_t sizes[] = {PoolAllocator::UNIT_BYTES, 3 * PoolAllocator::UNIT_BYTES, 8, PoolAllocator::UNIT_BYTES};
  char* previous = static_cast<char*>(PageRegion::take(16));
  ASSERT_NE(previous, nullptr);
  size_t previousSize = 16;
  for (size_t size : sizes) {
    char* block = static_cast<char*>(PageRegion::take(size));
    ASSERT_EQ(block, previous + previousSize) << "a block of " << size << " bytes";
    std::memset(block, 0xa5, size);
    previous = block;
    previousSize = size;
  }
}

TEST(PageRegionTest, ABlockLargerThanTheRestIsRefusedAndLeavesTheRangeAsItWas) {
  if (!haveRegion()) {
    GTEST_SKIP() << "no reserved range in this process";
  }
  char* before = static_cast<char*>(PageRegion::take(8));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(PageRegion::take(PageRegion::reservedBytes()), nullptr);
  EXPECT_EQ(PageRegion::take(SIZE_MAX), nullptr);
  EXPECT_EQ(PageRegion::take(8), before + 8);
}

#if !TALVORO_SYSTEM_ALLOC
// New runs of the pool lie in the order they were taken.
TEST(PageRegionTest, NewPoolRunsAscendInTheRange) {
  if (!haveRegion()) {
    GTEST_SKIP() << "no reserved range in this process";
  }
  char* last = nullptr;
  for (size_t units = 51; units <= 54; units++) {
    // Lengths that no run released by another test can serve.
    size_t payload = units * PoolAllocator::UNIT_BYTES - PoolAllocator::PAGE_HEADER;
    char* run = reinterpret_cast<char*>(PoolAllocator::allocatePages(payload));
    if (last) {
      EXPECT_GT(run, last);
    }
    last = run;
  }
}
#endif

} // namespace
