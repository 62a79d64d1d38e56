#include "Kernel/SplitSet.hpp"

#include <algorithm>

#include "Lib/DArray.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Set.hpp"

namespace Kernel {

namespace {

// A store entry: the levels of a set and the set itself. Entries are equal
// when their levels are; a probe for levels not stored yet has no set.
struct StoreKey {
  const uint32_t* levels;
  size_t count;
  SplitSet* set;

  bool operator==(const StoreKey& other) const {
    return count == other.count && std::equal(levels, levels + count, other.levels);
  }
};

// The four bytes of each level in ascending order, chained from 1234567890;
// the store turns a hash of 0 into 1.
struct StoreKeyHash {
  static unsigned hash(const StoreKey& key) {
    unsigned h = 1234567890u;
    for (size_t i = 0; i < key.count; i++) {
      h = Lib::Hash::fnvBytesContinued(&key.levels[i], 4, h);
    }
    return h;
  }
};

Lib::Set<StoreKey, StoreKeyHash>& store() {
  static Lib::Set<StoreKey, StoreKeyHash>* const sets = new Lib::Set<StoreKey, StoreKeyHash>();
  return *sets;
}

// Scratch levels of the set operations; not re-entrant.
Lib::DArray<uint32_t>& scratch(size_t n) {
  static Lib::DArray<uint32_t> levels(16);
  if (n > levels.size()) {
    levels.ensure(std::max(n, 2 * levels.size()));
  }
  return levels;
}

} // namespace

SplitSet* SplitSet::getUnique(const uint32_t* levels, size_t count) {
  if (count == 0) {
    return getEmpty();
  }
  const StoreKey probe{levels, count, nullptr};
  if (const StoreKey* found = store().find(probe)) {
    return found->set;
  }
  SplitSet* set = create(levels, count);
  store().insert(StoreKey{set->levels(), count, set});
  return set;
}

SplitSet* SplitSet::getFromArray(const uint32_t* levels, size_t count) {
  if (count == 0) {
    return getEmpty();
  }
  if (std::is_sorted(levels, levels + count)) {
    return getUnique(levels, count);
  }
  uint32_t* sorted = scratch(count).begin();
  std::copy(levels, levels + count, sorted);
  std::sort(sorted, sorted + count);
  return getUnique(sorted, count);
}

SplitSet* SplitSet::getUnion(SplitSet* a, SplitSet* b) {
  if (a == b || b->isEmpty()) {
    return a;
  }
  if (a->isEmpty()) {
    return b;
  }
  uint32_t* out = scratch(a->size() + b->size()).begin();
  uint32_t* end = std::set_union(a->levels(), a->levels() + a->size(), b->levels(), b->levels() + b->size(), out);
  return getUnique(out, static_cast<size_t>(end - out));
}

SplitSet* SplitSet::subtract(SplitSet* a, SplitSet* b) {
  if (a == b || a->isEmpty()) {
    return getEmpty();
  }
  uint32_t* out = scratch(a->size()).begin();
  uint32_t* end =
      std::set_difference(a->levels(), a->levels() + a->size(), b->levels(), b->levels() + b->size(), out);
  return getUnique(out, static_cast<size_t>(end - out));
}

bool SplitSet::contains(uint32_t level) const {
  return std::binary_search(levels(), levels() + _count, level);
}

bool SplitSet::meets(const SplitSet* other) const {
  const uint32_t* x = levels();
  const uint32_t* xEnd = x + _count;
  const uint32_t* y = other->levels();
  const uint32_t* yEnd = y + other->_count;
  while (x != xEnd && y != yEnd) {
    if (*x == *y) {
      return true;
    }
    if (*x < *y) {
      x++;
    } else {
      y++;
    }
  }
  return false;
}

} // namespace Kernel
