#ifndef TESTS_LIB_REFUSED_MEMORY_HPP
#define TESTS_LIB_REFUSED_MEMORY_HPP

// Makes the system refuse memory in a forked child, as a harness's data-size
// limit does: the pool's range is cut down to what it handed out and its
// rest taken, so the pool's next runs come from the heap, and the data-size
// limit is set a little above what the process holds. Where the limit does not bite (user-mode
// emulation ignores it), the child cannot be tested.

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Lib/Exception.hpp"
#include "Lib/PageRegion.hpp"
#include "Lib/PoolAllocator.hpp"

namespace TestSupport {

// The exit code of a child in which the system could not be made to refuse.
const int MEMORY_NOT_REFUSED = 77;

// The process's data size in bytes (VmData), 0 when unknown.
inline size_t dataBytes() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmData:") {
      size_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

// Leaves the process `room` bytes of heap; false when the system still
// gives more.
inline bool refuseMemoryBeyond(size_t room) {
  Lib::PageRegion::setCapacity(0);
  while (Lib::PageRegion::take(Lib::PoolAllocator::UNIT_BYTES)) {
  }
  size_t held = dataBytes();
  if (held == 0) {
    return false;
  }
  rlimit limit = {held + room, RLIM_INFINITY};
  if (setrlimit(RLIMIT_DATA, &limit) != 0) {
    return false;
  }
  void* probe = std::malloc(room + (size_t(64) << 20));
  if (probe) {
    std::free(probe);
    return false;
  }
  return true;
}

// Takes the heap until the system refuses (the blocks are kept); false when
// it did not within a bound.
inline bool exhaustHeap() {
  if (!refuseMemoryBeyond(size_t(4) << 20)) {
    return false;
  }
  for (int i = 0; i < 4096; i++) {
    if (!std::malloc(size_t(1) << 16)) {
      return true;
    }
  }
  return false;
}

// Takes fresh runs of the given number of units until the system refuses
// one (its exception passes on), at most 1000.
inline void takeRuns(size_t units) {
  for (int i = 0; i < 1000; i++) {
    Lib::PoolAllocator::allocateSized(units * Lib::PoolAllocator::UNIT_BYTES - Lib::PoolAllocator::PAGE_HEADER);
  }
}

// The same, the refusal caught; true when there was one.
inline bool takeRunsUntilRefused(size_t units) {
  try {
    takeRuns(units);
  } catch (const Lib::MemoryLimitExceededException&) {
    return true;
  }
  return false;
}

} // namespace TestSupport

#endif
