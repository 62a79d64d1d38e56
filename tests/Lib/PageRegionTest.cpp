#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

constexpr uint64_t MiB = uint64_t(1) << 20;

size_t roundUp(size_t bytes) { return (bytes + PageRegion::HUGE_PAGE - 1) / PageRegion::HUGE_PAGE * PageRegion::HUGE_PAGE; }

// Gives the range back the size of the pool's memory limit at the end of a
// test that changed it, and at least the room it had, which the test may
// have spent.
struct RestoreCapacity {
  uint64_t limit = PoolAllocator::memoryLimit;
  size_t room = PageRegion::reservedBytes() - PageRegion::takenBytes();
  ~RestoreCapacity() {
    PoolAllocator::setMemoryLimit(limit);
    if (PageRegion::reservedBytes() - PageRegion::takenBytes() < room) {
      PageRegion::setCapacity(PageRegion::takenBytes() + room);
    }
  }
};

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

TEST(PageRegionTest, LimitsOfTheProcessLeaveAnEighthToTheRestOfIt) {
  rlimit as, data;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &as), 0);
  ASSERT_EQ(getrlimit(RLIMIT_DATA, &data), 0);
  if (as.rlim_max != RLIM_INFINITY || data.rlim_max != RLIM_INFINITY) {
    GTEST_SKIP() << "the limits of this process cannot be lifted";
  }
  struct Case {
    int resource;  // the one limited; the other is lifted
    uint64_t limit;
    uint64_t capacity, fit;
  };
  const Case cases[] = {
      {RLIMIT_AS, RLIM_INFINITY, 330000000, 316 * MiB},  // rounded up to huge pages
      {RLIMIT_AS, RLIM_INFINITY, PageRegion::UNBOUNDED, PageRegion::UNBOUNDED},
      {RLIMIT_AS, 3072000000, 3460300800, 2562 * MiB},  // 7/8 of the limit, rounded down
      {RLIMIT_AS, 8192 * MiB, 3300 * MiB, 3300 * MiB},  // the limit leaves more than asked
      {RLIMIT_DATA, 1024 * MiB, PageRegion::UNBOUNDED, 896 * MiB},  // at least 128 MiB spare
      {RLIMIT_DATA, 128 * MiB, 64 * MiB, 0},
      {RLIMIT_AS, 100 * MiB, 64 * MiB, 0},
  };
  const size_t count = sizeof(cases) / sizeof(cases[0]);
  // The limits are set in a child, which reports its fits through a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    for (const Case& c : cases) {
      rlimit lifted = {RLIM_INFINITY, RLIM_INFINITY};
      // 32-bit limits saturate; such a process has no range anyway.
      rlim_t limit = c.limit >= uint64_t(RLIM_INFINITY) ? RLIM_INFINITY : static_cast<rlim_t>(c.limit);
      rlimit limited = {limit, RLIM_INFINITY};
      int other = c.resource == RLIMIT_AS ? RLIMIT_DATA : RLIMIT_AS;
      uint64_t fit = setrlimit(other, &lifted) == 0 && setrlimit(c.resource, &limited) == 0
                         ? PageRegion::fit(c.capacity)
                         : UINT64_MAX;
      if (write(fds[1], &fit, sizeof(fit)) != sizeof(fit)) {
        _exit(1);
      }
    }
    _exit(0);
  }
  close(fds[1]);
  for (size_t i = 0; i < count; i++) {
    uint64_t fit = 0;
    ASSERT_EQ(read(fds[0], &fit, sizeof(fit)), static_cast<ssize_t>(sizeof(fit))) << "case " << i;
    // A 32-bit process has no range.
    EXPECT_EQ(fit, sizeof(void*) < 8 ? 0 : cases[i].fit) << "case " << i;
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PageRegionTest, TheRangeShrinksToWhatItHandedOutAndGrowsInPlace) {
  if (!haveRegion()) {
    GTEST_SKIP() << "no reserved range in this process";
  }
  RestoreCapacity restore;
  char* first = static_cast<char*>(PageRegion::take(16));
  ASSERT_NE(first, nullptr);
  PageRegion::setCapacity(0);
  ASSERT_EQ(PageRegion::reservedBytes(), roundUp(PageRegion::takenBytes()));
  // What is left up to the huge page the last block ends in stays usable.
  size_t rest = PageRegion::reservedBytes() - PageRegion::takenBytes();
  EXPECT_EQ(PageRegion::take(rest + 8), nullptr);
  char* last = static_cast<char*>(PageRegion::take(rest));
  EXPECT_EQ(last, first + 16);
  EXPECT_EQ(PageRegion::take(8), nullptr);
  std::memset(first, 0x5a, 16 + rest);

  size_t grown = PageRegion::reservedBytes() + 64 * MiB;
  PageRegion::setCapacity(grown);
  ASSERT_EQ(PageRegion::reservedBytes(), grown);
  char* block = static_cast<char*>(PageRegion::take(64 * MiB));
  EXPECT_EQ(block, last + rest);
  block[0] = 1;
  block[64 * MiB - 1] = 1;
  EXPECT_EQ(first[0], 0x5a);
  EXPECT_EQ(last[rest - 1], 0x5a);
}

// The range holds the pool up to its tolerated limit (a tenth past the
// memory limit), but at most half a GiB past the memory limit.
TEST(PageRegionTest, TheMemoryLimitSizesTheRange) {
  if (!haveRegion()) {
    GTEST_SKIP() << "no reserved range in this process";
  }
  if (PageRegion::fit(PageRegion::UNBOUNDED) != PageRegion::UNBOUNDED) {
    GTEST_SKIP() << "this process has an address-space or data limit";
  }
  RestoreCapacity restore;
  struct Case {
    uint64_t limit, range;
  };
  const Case cases[] = {
      {500 * MiB, 550 * MiB},
      {3000 * MiB, 3300 * MiB},
      {20000 * MiB, 20512 * MiB},
      {0, PageRegion::UNBOUNDED},  // no limit
      {20 * MiB, 22 * MiB},
  };
  for (const Case& c : cases) {
    PoolAllocator::setMemoryLimit(c.limit);
    EXPECT_EQ(PageRegion::reservedBytes(), std::max<size_t>(c.range, roundUp(PageRegion::takenBytes())))
        << "limit " << c.limit / MiB << " MiB";
  }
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
