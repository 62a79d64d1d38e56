#ifndef KERNEL_SPLIT_SET_HPP
#define KERNEL_SPLIT_SET_HPP

#include <cstddef>
#include <cstdint>
#include <new>

#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// The split levels a clause depends on: a count as wide as a pointer,
// followed in the same pool block by that many 32-bit levels in ascending
// order. A set with count 0 is empty; one shared empty record serves every
// clause without levels.
//
// Split sets belong to the splitter that makes them; clauses only point to
// them and never free them. The record is never changed after creation.
//
// The backtracking splitter makes every set through the process-wide store
// (getUnique and the operations built on it): a store set is unique per
// content, so two store sets are equal exactly when they are one object,
// and store sets are never freed.
class SplitSet {
public:
  SplitSet(const SplitSet&) = delete;
  SplitSet& operator=(const SplitSet&) = delete;

  // ---- the store

  // The store set of `count` ascending levels without repeats (the empty
  // set for count 0); made and entered on first request.
  static SplitSet* getUnique(const uint32_t* levels, size_t count);
  // The store set of the given distinct levels in any order.
  static SplitSet* getFromArray(const uint32_t* levels, size_t count);
  // The levels of a or b, each once.
  static SplitSet* getUnion(SplitSet* a, SplitSet* b);
  // The levels of a that are not in b.
  static SplitSet* subtract(SplitSet* a, SplitSet* b);

  // A new set outside the store holding the given levels, which must be
  // ascending.
  static SplitSet* create(const uint32_t* levels, size_t count) {
    void* block = Lib::PoolAllocator::allocateSized(blockSize(count));
    SplitSet* set = new (block) SplitSet(count);
    for (size_t i = 0; i < count; i++) {
      set->levels()[i] = levels[i];
    }
    return set;
  }

  // The shared empty set; made on first use, never freed.
  static SplitSet* getEmpty() {
    static SplitSet* const empty = create(nullptr, 0);
    return empty;
  }

  // Gives the block back; not for the shared empty set.
  void destroy() { Lib::PoolAllocator::releaseSized(this, blockSize(_count)); }

  size_t size() const { return _count; }
  bool isEmpty() const { return _count == 0; }
  uint32_t operator[](size_t i) const { return levels()[i]; }

  // The largest level; the set must not be empty.
  uint32_t last() const { return levels()[_count - 1]; }
  bool contains(uint32_t level) const;
  // Whether the two sets have a level in common.
  bool meets(const SplitSet* other) const;

  uint32_t* levels() { return reinterpret_cast<uint32_t*>(this + 1); }
  const uint32_t* levels() const { return reinterpret_cast<const uint32_t*>(this + 1); }

private:
  explicit SplitSet(size_t count) : _count(count) {}

  static size_t blockSize(size_t count) { return sizeof(SplitSet) + count * sizeof(uint32_t); }

  size_t _count;
};

} // namespace Kernel

#endif
