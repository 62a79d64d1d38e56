#include "Lib/PageRegion.hpp"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdint>

namespace Lib {

namespace {

// 64 GiB: more than any memory limit a run is given in practice, and no
// cost until touched.
constexpr uint64_t RESERVED = uint64_t(1) << 36;

enum State { UNTRIED, RESERVED_RANGE, NONE };
State state = UNTRIED;
char* next = nullptr;
char* end = nullptr;
size_t reserved = 0;

bool unlimited(int resource) {
  rlimit limit;
  return getrlimit(resource, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

} // namespace

bool PageRegion::reserve() {
  if (sizeof(void*) < 8 || !unlimited(RLIMIT_AS) || !unlimited(RLIMIT_DATA)) {
    return false;
  }
  size_t bytes = static_cast<size_t>(RESERVED);
  void* range = mmap(nullptr, bytes + HUGE_PAGE, PROT_READ | PROT_WRITE,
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
  next = reinterpret_cast<char*>(aligned);
  end = next + bytes;
  reserved = bytes;
  // Where the system has no huge pages the range simply keeps small ones.
  madvise(next, bytes, MADV_HUGEPAGE);
  return true;
}

void* PageRegion::take(size_t bytes) {
  if (state == UNTRIED) {
    state = reserve() ? RESERVED_RANGE : NONE;
  }
  if (state != RESERVED_RANGE || static_cast<size_t>(end - next) < bytes) {
    return nullptr;
  }
  void* block = next;
  next += bytes;
  return block;
}

size_t PageRegion::reservedBytes() { return reserved; }

} // namespace Lib
