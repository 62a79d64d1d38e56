#include "Lib/PageRegion.hpp"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace Lib {

namespace {

enum State { UNTRIED, RESERVED_RANGE, NONE };
State state = UNTRIED;
uint64_t capacity = PageRegion::UNBOUNDED;
char* base = nullptr;
char* next = nullptr;
char* end = nullptr;

constexpr uint64_t HUGE = PageRegion::HUGE_PAGE;

uint64_t roundDown(uint64_t bytes) { return bytes & ~(HUGE - 1); }
uint64_t roundUp(uint64_t bytes) { return bytes > UINT64_MAX - HUGE ? roundDown(UINT64_MAX) : roundDown(bytes + HUGE - 1); }

// An address at which a range of the given size lies amid free address
// space: halfway between the top of the heap and the mappings the system
// makes now, so that neither the heap nor later mappings soon take the
// space above the range that it grows into. Null when that gap cannot hold
// the range; the system then places it.
void* placement(size_t bytes) {
  const size_t probeBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* probe = mmap(nullptr, probeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) {
    return nullptr;
  }
  munmap(probe, probeBytes);
  uintptr_t low = reinterpret_cast<uintptr_t>(sbrk(0));
  uintptr_t high = reinterpret_cast<uintptr_t>(probe);
  if (low == uintptr_t(-1)) {
    return nullptr;
  }
  if (high < low) {
    std::swap(low, high);
  }
  uintptr_t middle = roundDown(low + (high - low) / 2);
  if (middle <= low || high - middle <= bytes) {
    return nullptr;
  }
  return reinterpret_cast<void*>(middle);
}

} // namespace

size_t PageRegion::fit(uint64_t bytes) {
  if (sizeof(void*) < 8) {
    return 0;
  }
  bytes = roundUp(bytes);
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit;
    if (getrlimit(resource, &limit) != 0) {
      return 0;
    }
    if (limit.rlim_cur == RLIM_INFINITY) {
      continue;
    }
    uint64_t total = limit.rlim_cur;
    uint64_t spare = std::max(SPARE_MINIMUM, total / 8);
    bytes = std::min(bytes, total > spare ? roundDown(total - spare) : 0);
  }
  return static_cast<size_t>(bytes);
}

bool PageRegion::reserve(size_t bytes) {
  if (bytes == 0) {
    return false;
  }
  void* range = mmap(placement(bytes), bytes + HUGE_PAGE, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) {
    return false;
  }
  // Trim the range to a huge-page boundary at either end.
  uintptr_t start = reinterpret_cast<uintptr_t>(range);
  uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(uintptr_t(HUGE_PAGE) - 1);
  if (aligned != start) {
    munmap(range, aligned - start);
  }
  size_t tail = HUGE_PAGE - (aligned - start);
  if (tail != 0) {
    munmap(reinterpret_cast<char*>(aligned) + bytes, tail);
  }
  base = next = reinterpret_cast<char*>(aligned);
  end = base + bytes;
  // Where the system has no huge pages the range simply keeps small ones.
  madvise(base, bytes, MADV_HUGEPAGE);
  return true;
}

void PageRegion::resize(size_t bytes) {
  size_t reserved = static_cast<size_t>(end - base);
  if (bytes < reserved) {
    // Keep what was handed out, and at least one huge page, so the range
    // never becomes empty.
    size_t keep = std::max({bytes, static_cast<size_t>(roundUp(static_cast<uint64_t>(next - base))), HUGE_PAGE});
    if (keep < reserved) {
      munmap(base + keep, reserved - keep);
      end = base + keep;
    }
  } else if (bytes > reserved) {
    // In place only: the runs already handed out stay where they are.
    if (mremap(base, reserved, bytes, 0) != MAP_FAILED) {
      madvise(end, bytes - reserved, MADV_HUGEPAGE);
      end = base + bytes;
    }
  }
}

void PageRegion::setCapacity(uint64_t bytes) {
  capacity = bytes;
  if (state == RESERVED_RANGE) {
    resize(fit(bytes));
  }
}

void* PageRegion::take(size_t bytes) {
  if (state == UNTRIED) {
    state = reserve(fit(capacity)) ? RESERVED_RANGE : NONE;
  }
  if (state != RESERVED_RANGE || static_cast<size_t>(end - next) < bytes) {
    return nullptr;
  }
  void* block = next;
  next += bytes;
  return block;
}

size_t PageRegion::reservedBytes() { return static_cast<size_t>(end - base); }

size_t PageRegion::takenBytes() { return static_cast<size_t>(next - base); }

} // namespace Lib
