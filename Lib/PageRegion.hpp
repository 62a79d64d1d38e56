#ifndef LIB_PAGE_REGION_HPP
#define LIB_PAGE_REGION_HPP

#include <cstddef>
#include <cstdint>

namespace Lib {

// Address space for the pool allocator's page runs: one range reserved from
// the system on first use and handed out from its bottom up, so that runs
// lie in the order they were taken, as consecutive runs from the heap do
// (the order of shared records by address follows it). The range asks for
// huge pages: the pool's blocks are spread over all of its runs, and with
// small pages the address translations of a large search miss the
// processor's caches most of the time.
//
// The range is as large as the pool may grow (its capacity), but never
// larger than what an address-space or data-size limit leaves beside the
// rest of the process, so that it costs neither the limit nor a virtual size
// the run cannot use. The capacity is known only once the command line is
// read, after the pool took its first runs: the range is placed amid free
// address space and grows in place when the capacity is raised, and shrinks
// (down to what it handed out) when it is lowered. So the pool's runs come
// from one range, one after another from the same aligned base, whatever
// the limits, and a search that stays within the smaller range is the same.
// Past the range, in 32-bit processes, and where the system refuses the
// range, take gives null and the pool takes its runs from the heap.
//
// Invariants: base <= next <= end; [base, next) has been handed out and is
// never given back; [base, end) is reserved; base and end are aligned to
// HUGE_PAGE.
class PageRegion {
public:
  static constexpr size_t HUGE_PAGE = size_t(1) << 21;

  // The capacity of a pool without a memory limit: more than any run is
  // given in practice, and no cost until touched.
  static constexpr uint64_t UNBOUNDED = uint64_t(1) << 36;

  // Part of an address-space or data-size limit left to the rest of the
  // process (program, libraries, stack, the heap of what is not pooled):
  // an eighth of the limit, at least SPARE_MINIMUM.
  static constexpr uint64_t SPARE_MINIMUM = uint64_t(128) << 20;

  // Sets the bytes the range should hold. Before the first take this is the
  // size it will be reserved with; afterwards the range grows to it where
  // the address space above it is free, or shrinks to it but not below what
  // it handed out.
  static void setCapacity(uint64_t bytes);

  // The range size that a capacity gives under the process's current
  // limits: rounded up to HUGE_PAGE, lowered to what the limits leave
  // (rounded down); 0 when no range is to be had.
  static size_t fit(uint64_t capacity);

  // A block of the given number of bytes (a multiple of the word size),
  // consecutive with the block taken before it; null when there is no range
  // or it cannot hold the block.
  static void* take(size_t bytes);

  // Bytes of the reserved range, 0 when there is none (after the first take).
  static size_t reservedBytes();
  // Bytes handed out so far.
  static size_t takenBytes();

private:
  static bool reserve(size_t bytes);
  static void resize(size_t bytes);
};

} // namespace Lib

#endif
