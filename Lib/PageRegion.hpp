#ifndef LIB_PAGE_REGION_HPP
#define LIB_PAGE_REGION_HPP

#include <cstddef>

namespace Lib {

// Address space for the pool allocator's page runs: one range reserved from
// the system on first use and handed out from its bottom up, so that runs
// lie in the order they were taken, as consecutive runs from the heap do
// (the order of shared records by address follows it). The range asks for
// huge pages: the pool's blocks are spread over all of its runs, and with
// small pages the address translations of a large search miss the
// processor's caches most of the time.
//
// The range is reserved only in 64-bit processes whose address-space and
// data-size limits are unlimited, so that no limit a caller set is spent on
// address space that is never used. Without it (or once it is spent, or
// when the system refuses it) take gives null and the pool takes its runs
// from the heap.
//
// Invariants: next and end lie in the reserved range, next <= end;
// [base, next) has been handed out and is never given back; base is
// aligned to HUGE_PAGE.
class PageRegion {
public:
  static constexpr size_t HUGE_PAGE = size_t(1) << 21;

  // A block of the given number of bytes (a multiple of the word size),
  // consecutive with the block taken before it; null when there is no range
  // or it cannot hold the block.
  static void* take(size_t bytes);

  // Bytes of the reserved range, 0 when there is none (after the first take).
  static size_t reservedBytes();

private:
  static bool reserve();
};

} // namespace Lib

#endif
