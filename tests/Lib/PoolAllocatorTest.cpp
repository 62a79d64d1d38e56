#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/RefusedMemory.hpp"

using namespace Lib;

namespace {

constexpr size_t W = PoolAllocator::WORD;
constexpr size_t UNIT = PoolAllocator::UNIT_BYTES;
constexpr size_t HEADER = PoolAllocator::PAGE_HEADER;

// Each test runs on a fresh allocator object, so its free lists and reserve
// start empty; released page runs are process-wide and stay shared.
class PoolAllocatorTest : public ::testing::Test {
protected:
  void SetUp() override {
#if TALVORO_SYSTEM_ALLOC
    GTEST_SKIP() << "blocks come from the system allocator in this build";
#endif
    _saved = PoolAllocator::current;
    PoolAllocator::current = PoolAllocator::newAllocator();
  }
  void TearDown() override {
    if (_saved) {
      PoolAllocator::current = _saved;
    }
  }
  PoolAllocator* _saved = nullptr;
};

} // namespace

TEST_F(PoolAllocatorTest, ClassBoundariesShareAndSeparateBlocks) {
  // Sizes in one row fall into the same class: a block released with the
  // first size is handed out again for the second.
  struct Case {
    size_t released, requested;
    bool sameBlock;
  };
  const Case cases[] = {
      {1, W, true},
      {W, 1, true},
      {W, W + 1, false},
      {W + 1, 2 * W, true},
      {PoolAllocator::MAX_SMALL, PoolAllocator::MAX_SMALL - 1, true},
      {PoolAllocator::MAX_SMALL - W, PoolAllocator::MAX_SMALL, false},
  };
  for (const Case& c : cases) {
    void* a = PoolAllocator::allocateSized(c.released);
    PoolAllocator::releaseSized(a, c.released);
    void* b = PoolAllocator::allocateSized(c.requested);
    EXPECT_EQ(a == b, c.sameBlock) << c.released << " then " << c.requested;
    PoolAllocator::releaseSized(b, c.requested);
  }
}

TEST_F(PoolAllocatorTest, SmallBlocksAreCarvedConsecutively) {
  char* a = static_cast<char*>(PoolAllocator::allocateSized(1));
  char* b = static_cast<char*>(PoolAllocator::allocateSized(W));
  char* c = static_cast<char*>(PoolAllocator::allocateSized(3 * W - 1));
  char* d = static_cast<char*>(PoolAllocator::allocateSized(1));
  EXPECT_EQ(b - a, static_cast<ptrdiff_t>(W));
  EXPECT_EQ(c - b, static_cast<ptrdiff_t>(W));
  EXPECT_EQ(d - c, static_cast<ptrdiff_t>(3 * W));
  EXPECT_EQ(PoolAllocator::current->reserveBytes(), UNIT - HEADER - 6 * W);
}

TEST_F(PoolAllocatorTest, PageRunSizes) {
  struct Case {
    size_t request, runBytes;
  };
  // Fresh unit counts (13 .. 16 units and up) that no other test releases,
  // so each allocation takes a new run from the system.
  const Case cases[] = {
      {PoolAllocator::MAX_SMALL + 1, UNIT},
      {UNIT - HEADER, UNIT},
      {UNIT - HEADER + 1, 2 * UNIT},
      {13 * UNIT - HEADER, 13 * UNIT},
      {13 * UNIT - HEADER + 1, 14 * UNIT},
  };
  for (const Case& c : cases) {
    uint64_t before = PoolAllocator::usedBytes;
    void* p = PoolAllocator::allocateSized(c.request);
    EXPECT_EQ(PoolAllocator::usedBytes - before, c.runBytes) << c.request;
    auto* run = reinterpret_cast<PoolAllocator::PageRun*>(static_cast<char*>(p) - HEADER);
    EXPECT_EQ(run->bytes, c.runBytes);
    // Leave the run allocated: a released run would be reused by the next
    // case of the same length and hide its cost.
  }
}

TEST_F(PoolAllocatorTest, ReleasedRunIsReusedOnlyForSameUnitCount) {
  const size_t size = 1000000;  // 8 units
  void* first = PoolAllocator::allocateSized(size);
  PoolAllocator::releaseSized(first, size);

  uint64_t before = PoolAllocator::usedBytes;
  void* again = PoolAllocator::allocateSized(size - 1000);  // still 8 units
  EXPECT_EQ(again, first);
  EXPECT_EQ(PoolAllocator::usedBytes, before);

  void* other = PoolAllocator::allocateSized(size + 100000);  // 9 units
  EXPECT_NE(other, first);
  EXPECT_EQ(PoolAllocator::usedBytes, before + 9 * UNIT);
  PoolAllocator::releaseSized(again, size - 1000);
  PoolAllocator::releaseSized(other, size + 100000);
}

TEST_F(PoolAllocatorTest, LeftoverReserveGoesToItsClass) {
  // Bring the reserve down to 5 words, then ask for 6.
  const size_t payload = UNIT - HEADER;
  const size_t big = (PoolAllocator::MAX_SMALL / W) * W;
  PoolAllocator::allocateSized(big);
  PoolAllocator::allocateSized(payload - big - 5 * W);
  ASSERT_EQ(PoolAllocator::current->reserveBytes(), 5 * W);
  char* leftover = static_cast<char*>(PoolAllocator::allocateSized(W)) + W;  // peek at the reserve
  ASSERT_EQ(PoolAllocator::current->reserveBytes(), 4 * W);

  uint64_t before = PoolAllocator::usedBytes;
  void* six = PoolAllocator::allocateSized(5 * W);
  EXPECT_EQ(PoolAllocator::usedBytes, before + UNIT);
  EXPECT_NE(six, leftover);
  EXPECT_EQ(PoolAllocator::current->reserveBytes(), payload - 5 * W);
  // The 4-word leftover now serves the 4-word class.
  EXPECT_EQ(PoolAllocator::allocateSized(4 * W), leftover);
}

TEST_F(PoolAllocatorTest, UnsizedBlocksKeepTheirSize) {
  const size_t largestSmall = PoolAllocator::MAX_SMALL - W;  // fits a class with its header
  struct Case {
    size_t size;
    bool pageRun;
  };
  const Case cases[] = {{1, false}, {100, false}, {largestSmall, false}, {largestSmall + 1, true}};
  for (const Case& c : cases) {
    uint64_t before = PoolAllocator::usedBytes;
    char* p = static_cast<char*>(PoolAllocator::allocateUnsized(c.size));
    size_t header = *reinterpret_cast<size_t*>(p - PoolAllocator::UNSIZED_HEADER);
    EXPECT_EQ(header, c.size + PoolAllocator::UNSIZED_HEADER);
    if (c.pageRun) {
      auto* run = reinterpret_cast<PoolAllocator::PageRun*>(p - PoolAllocator::UNSIZED_HEADER - HEADER);
      EXPECT_EQ(run->bytes, UNIT);
    } else {
      EXPECT_LE(PoolAllocator::usedBytes - before, UNIT);
    }
    PoolAllocator::releaseUnsized(p);
    // The same block comes back for the same request.
    EXPECT_EQ(PoolAllocator::allocateUnsized(c.size), p) << c.size;
    PoolAllocator::releaseUnsized(p);
  }
}

TEST_F(PoolAllocatorTest, NoLimitWhenToleratedLimitIsZero) {
  uint64_t saved = PoolAllocator::toleratedLimit;
  PoolAllocator::toleratedLimit = 0;
  PoolAllocator::usedBytes += 1000000000;  // pretend a lot is in use
  void* p = PoolAllocator::allocateSized(3 * UNIT);
  EXPECT_NE(p, nullptr);
  PoolAllocator::usedBytes -= 1000000000;
  PoolAllocator::toleratedLimit = saved;
  PoolAllocator::releaseSized(p, 3 * UNIT);
}

TEST_F(PoolAllocatorTest, SetMemoryLimitDerivesToleratedLimit) {
  uint64_t saved = PoolAllocator::memoryLimit;
  PoolAllocator::setMemoryLimit(300ull << 20);
  EXPECT_EQ(PoolAllocator::toleratedLimit, (300ull << 20) + (300ull << 20) / 10);
  PoolAllocator::setMemoryLimit(saved);
}

namespace {

// Runs `body` in a child process with standard output captured; returns the
// child's output and sets `exitCode` (-1 when it did not exit normally).
template <typename Body>
std::string runInChild(Body body, int& exitCode) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return "";
  }
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    body();
    _exit(99);
  }
  close(fds[1]);
  std::string output;
  char buffer[256];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) {
    output.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

} // namespace

TEST_F(PoolAllocatorTest, ToleratedLimitEndsTheProcess) {
  int code = 0;
  std::string output = runInChild(
      [] {
        PoolAllocator::toleratedLimit = PoolAllocator::usedBytes + UNIT;  // room for one unit only
        PoolAllocator::allocateSized(UNIT);  // two units: over the limit
        std::printf("allocated\n");
      },
      code);
  // The statistics follow when a run environment is linked in.
  EXPECT_EQ(output.rfind("Memory limit exceeded!\n", 0), 0u) << output;
  EXPECT_EQ(output.find("allocated"), std::string::npos) << output;
  EXPECT_EQ(code, 1);
}

TEST_F(PoolAllocatorTest, OversizedRunEndsTheProcess) {
  int code = 0;
  std::string output = runInChild(
      [] {
        PoolAllocator::allocateSized(PoolAllocator::MAX_UNITS * UNIT);
        std::printf("allocated\n");
      },
      code);
  std::string expected =
      "Unsupported amount of allocated memory: " + std::to_string((PoolAllocator::MAX_UNITS + 1) * UNIT) + "!\n";
  EXPECT_EQ(output.rfind(expected, 0), 0u) << output;
  EXPECT_EQ(output.find("allocated\n"), std::string::npos) << output;
  EXPECT_EQ(code, 1);
}

TEST(PoolAllocatorRegistryTest, AllocatorCountIsBounded) {
  unsigned before = PoolAllocator::allocatorCount;
  ASSERT_LE(before, PoolAllocator::MAX_ALLOCATORS);
  int code = 0;
  std::string output = runInChild(
      [] {
        try {
          while (true) {
            PoolAllocator::newAllocator();
          }
        } catch (const Exception& e) {
          std::printf("%s|%u\n", e.message().c_str(), PoolAllocator::allocatorCount);
          std::fflush(stdout);
          _exit(0);
        }
      },
      code);
  EXPECT_EQ(output, "The maximal number of allocators exceeded.|256\n");
  EXPECT_EQ(code, 0);
}

// ------------------------------------------------- the system refuses a run

namespace {

// Runs prepare, then body once the system refuses the heap, in a child.
TestSupport::ChildProcess::Result whileHeapIsRefused(const std::function<int()>& body,
                                                     const std::function<void()>& prepare = [] {}) {
  TestSupport::ChildProcess child([&body, &prepare] {
    prepare();
    if (!TestSupport::exhaustHeap()) {
      return TestSupport::MEMORY_NOT_REFUSED;
    }
    return body();
  });
  return child.finish();
}


} // namespace

TEST_F(PoolAllocatorTest, RefusedCarveHandsNoBlockOutTwice) {
  // The reserve holds 5 words when the run for a 6-word block is refused;
  // the 5 words go to their class once, and the next 5-word blocks are
  // distinct.
  const auto leaveFiveWords = [] {
    const size_t big = (PoolAllocator::MAX_SMALL / W) * W;
    PoolAllocator::allocateSized(big);
    PoolAllocator::allocateSized(UNIT - HEADER - big - 5 * W);
  };
  TestSupport::ChildProcess::Result result = whileHeapIsRefused([] {
    if (PoolAllocator::current->reserveBytes() != 5 * W) {
      return 2;
    }
    try {
      PoolAllocator::allocateSized(6 * W);
      return 3;
    } catch (const MemoryLimitExceededException&) {
    }
    void* first = PoolAllocator::allocateSized(5 * W);
    void* second = PoolAllocator::allocateSized(5 * W);
    return first != second ? 0 : 4;
  }, leaveFiveWords);
  if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
    GTEST_SKIP() << "the system cannot be made to refuse memory here";
  }
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.output;
  EXPECT_EQ(result.code, 0) << result.output;
}

TEST_F(PoolAllocatorTest, ReleasesWhileARefusalUnwindsFindRoom) {
  // What is destroyed while the refusal's exception unwinds may take memory
  // again (here two fresh runs), as the teardown of a saturation run does.
  struct TakesOnRelease {
    ~TakesOnRelease() {
      PoolAllocator::allocateSized(2 * UNIT - HEADER);
      PoolAllocator::allocateSized(2 * UNIT - HEADER);
    }
  };
  TestSupport::ChildProcess::Result result = whileHeapIsRefused([] {
    try {
      TakesOnRelease releasing;
      TestSupport::takeRuns(3);
      return 2;
    } catch (const MemoryLimitExceededException&) {
      return 0;
    }
  });
  if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
    GTEST_SKIP() << "the system cannot be made to refuse memory here";
  }
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.output;
  EXPECT_EQ(result.code, 0) << result.output;
}

TEST_F(PoolAllocatorTest, RefusalAfterTheFirstEndsTheProcessAtTheMemoryLimit) {
  // The first refusal ends the attempt by its exception; one after it, with
  // the room of the first spent, ends the process as the memory limit does
  // wherever it comes, inside a release as well.
  struct Case {
    const char* name;
    bool insideRelease;
  };
  const Case cases[] = {{"outside a release", false}, {"inside a release", true}};
  for (const Case& c : cases) {
    bool insideRelease = c.insideRelease;
    TestSupport::ChildProcess::Result result = whileHeapIsRefused([insideRelease] {
      if (!TestSupport::takeRunsUntilRefused(3)) {
        return 2;
      }
      struct TakesUntilRefused {
        bool active;
        ~TakesUntilRefused() {
          if (active) {
            TestSupport::takeRunsUntilRefused(3);
          }
        }
      };
      TakesUntilRefused releasing = {insideRelease};
      if (!insideRelease) {
        TestSupport::takeRunsUntilRefused(3);
      }
      return 3;
    });
    if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
      GTEST_SKIP() << "the system cannot be made to refuse memory here";
    }
    EXPECT_TRUE(result.exited) << c.name << ": signal " << result.signal << "\n" << result.output;
    EXPECT_EQ(result.code, 1) << c.name << "\n" << result.output;
    EXPECT_EQ(result.output.rfind("Memory limit exceeded!\n", 0), 0u) << c.name << "\n" << result.output;
  }
}

TEST_F(PoolAllocatorTest, MemoryThatRunsOutInsideAShortfallThrows) {
  // What would end the process -- the tolerated limit passed, a run too
  // large, a refusal once the rescue is spent -- throws inside a Shortfall,
  // the pool's refusals as MemoryLimitExceededException and the runtime's
  // as std::bad_alloc; the limit then leaves room for what the holder
  // writes, not for the refused run.
  struct Case {
    const char* name;
    std::function<int()> body;
  };
  const Case cases[] = {
      {"tolerated limit passed",
       [] {
         PoolAllocator::Shortfall shortfall;
         PoolAllocator::toleratedLimit = PoolAllocator::usedBytes + UNIT;
         try {
           PoolAllocator::allocateSized(100 * UNIT);
           return 2;
         } catch (const MemoryLimitExceededException&) {
         }
         return PoolAllocator::toleratedLimit == PoolAllocator::usedBytes + 1000000 ? 0 : 3;
       }},
      {"run too large",
       [] {
         PoolAllocator::Shortfall shortfall;
         try {
           PoolAllocator::allocateSized(PoolAllocator::MAX_UNITS * UNIT);
           return 2;
         } catch (const MemoryLimitExceededException&) {
           return 0;
         }
       }},
  };
  for (const Case& c : cases) {
    TestSupport::ChildProcess child(c.body);
    TestSupport::ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << c.name << ": signal " << result.signal << "\n" << result.output;
    EXPECT_EQ(result.code, 0) << c.name << "\n" << result.output;
  }

  TestSupport::ChildProcess::Result result = whileHeapIsRefused([] {
    PoolAllocator::Shortfall shortfall;
    // The first refusal is met in the rescue's room: runs are taken on
    // until a second one.
    if (!TestSupport::takeRunsUntilRefused(3)) {
      return 2;
    }
    try {
      // Kept where the compiler cannot drop the request.
      static char* volatile block;
      block = new char[size_t(64) << 20];
      delete[] block;
      return 3;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  });
  if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
    GTEST_SKIP() << "the system cannot be made to refuse memory here";
  }
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.output;
  EXPECT_EQ(result.code, 0) << result.output;
}
