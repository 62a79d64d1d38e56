/*
 * Tests an open-addressing hash map with two hashes and prime capacities: growth, probe chains,
 * deletion marks, reset and iteration. With the identity as first hash a key starts at cell key
 * mod capacity, so a test can name the cells it inspects through the accessor class. A cell counts
 * as filled only while its stamp equals the map's timestamp, which is how a reset can forget all
 * keys at once. At the end random operations run side by side on the map and a standard one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib/DHMap.hpp"
#include "Lib/Exception.hpp"

namespace Lib {

// Reaches into a map's private state so tests can observe cells and force
// rare states (timestamp wrap, the largest capacity).
class DHMapTestAccess {
public:
  template <class M>
  static void setTimestamp(M& map, unsigned timestamp) {
    // Cells stamped with another number count as empty from here on, so the keys vanish without a
    // reset, while the size stays as it was.
    map._timestamp = timestamp;
  }
  template <class M>
  static unsigned timestamp(const M& map) {
    return map._timestamp;
  }
  template <class M>
  static void setCapacityIndex(M& map, unsigned index) {
    // Changes the index but not the cells, so the caller must put the old index back before
    // anything computes a cell position from it.
    map._capacityIndex = index;
  }
  template <class M>
  static unsigned info(const M& map, unsigned cell) {
    return map._entries[cell].info;
  }
  template <class M>
  static auto key(const M& map, unsigned cell) {
    return map._entries[cell].key;
  }
  template <class M>
  static unsigned deleted(const M& map) {
    return map._deleted;
  }
};

} // namespace Lib

using namespace Lib;

namespace {

// Set in a cell's info once an insert of another key has passed over it. A lookup that meets a
// different key in a cell without this bit can stop there.
const unsigned COLLISION_BIT = 2;

using IdMap = DHMap<unsigned, int, IdentityHash, Hash>;

bool isPrime(unsigned n) {
  if (n < 2) {
    return false;
  }
  // Comparing d with n / d rather than d * d with n avoids overflow for large n.
  for (unsigned d = 2; d <= n / d; d++) {
    if (n % d == 0) {
      return false;
    }
  }
  return true;
}

// The capacity index a map holding n keys must have reached.
unsigned expectedIndex(unsigned n) {
  // A map grows when an insert finds its size at the threshold. With thresholds 4 and 9 for 7 and
  // 13 cells, n = 4 gives index 1, n = 5 gives 2 and n = 10 gives 3.
  unsigned k = 1;
  while (DHTables::THRESHOLDS[k] < n) {
    k++;
  }
  return k;
}

} // namespace

TEST(DHMapTest, CapacitiesAreLargestPrimesBelowPowersOfTwo) {
  EXPECT_EQ((DHMap<int, int>::CAPACITIES[0]), 0u);
  EXPECT_EQ((DHMap<int, int>::THRESHOLDS[0]), 0u);
  for (unsigned k = 1; k <= DHTables::MAX_CAPACITY_INDEX; k++) {
    // Index 1 has limit 8 and capacity 7, index 2 has 16 and 13. The limit and the loop below use
    // 64 bits, as a limit of 2^32 would not fit in 32.
    uint64_t limit = uint64_t(1) << (k + 2);
    unsigned capacity = DHTables::CAPACITIES[k];
    EXPECT_TRUE(isPrime(capacity)) << k;
    for (uint64_t n = capacity + 1; n < limit; n++) {
      EXPECT_FALSE(isPrime(static_cast<unsigned>(n))) << k << ": " << n;
    }
    EXPECT_EQ(DHTables::THRESHOLDS[k], static_cast<unsigned>(uint64_t(capacity) * 7 / 10)) << k;
  }
}

// The remainder by a capacity equals the plain one for every capacity, at
// the edges of its multiples, of the 32-bit range and for random numbers.
TEST(DHMapTest, ReduceIsTheRemainderByTheCapacity) {
  std::mt19937 random(5);
  for (unsigned k = 1; k <= DHTables::MAX_CAPACITY_INDEX; k++) {
    const unsigned capacity = DHTables::CAPACITIES[k];
    // This is 2^64 / capacity rounded up, since an odd prime never divides 2^64. Such a factor
    // allows a remainder to be computed by multiplication instead of division.
    EXPECT_EQ(UINT64_MAX / capacity + 1, DHTables::INVERSES[k]) << k;
    std::vector<unsigned> numbers = {0u, 1u, UINT32_MAX, UINT32_MAX - 1, 1u << 31, (1u << 31) - 1};
    for (uint64_t multiple : {uint64_t(1), uint64_t(2), uint64_t(3), uint64_t(UINT32_MAX / capacity)}) {
      for (int delta = -1; delta <= 1; delta++) {
        // A delta of -1 becomes 2^64 - 1, and adding that wraps round to subtracting 1. The
        // multiples start at 1, so the result never falls below 0; sums beyond 32 bits are left
        // out.
        uint64_t n = multiple * capacity + static_cast<uint64_t>(delta);
        if (n <= UINT32_MAX) {
          numbers.push_back(static_cast<unsigned>(n));
        }
      }
    }
    for (int i = 0; i < 2000; i++) {
      numbers.push_back(static_cast<unsigned>(random()));
    }
    for (unsigned n : numbers) {
      ASSERT_EQ(n % capacity, DHTables::reduce(n, k)) << "capacity " << capacity << ", n " << n;
    }
  }
}

TEST(DHMapTest, GrowsOverPrimeCapacities) {
  DHMap<int, int> map;
  EXPECT_EQ(map.capacity(), 7u);
  // Four keys are the threshold of 7 cells (7 * 7 / 10 = 4), so only the fifth insert grows the
  // map.
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(map.insert(i, 10 * i));
  }
  EXPECT_EQ(map.capacity(), 7u);
  EXPECT_TRUE(map.insert(4, 40));
  EXPECT_EQ(map.capacity(), 13u);

  for (unsigned n = 6; n <= 3000; n++) {
    ASSERT_TRUE(map.insert(static_cast<int>(n - 1), 10 * static_cast<int>(n - 1)));
    ASSERT_EQ(map.capacity(), DHTables::CAPACITIES[expectedIndex(n)]) << n;
  }
  EXPECT_EQ(map.size(), 3000u);
  for (int i = 0; i < 3000; i++) {
    int value = -1;
    ASSERT_TRUE(map.find(i, value)) << i;
    EXPECT_EQ(value, 10 * i);
  }
  EXPECT_FALSE(map.find(3000));
}

TEST(DHMapTest, PresentKeyKeepsItsValueAndCanStillGrowTheMap) {
  DHMap<int, std::string> map;
  EXPECT_TRUE(map.insert(1, "one"));
  EXPECT_FALSE(map.insert(1, "uno"));
  EXPECT_EQ(map.get(1), "one");
  // Brings the size to the threshold of 4, so the next insert grows the map whatever its key.
  for (int i = 2; i <= 4; i++) {
    map.insert(i, "x");
  }
  EXPECT_EQ(map.capacity(), 7u);
  // The growth check comes before the lookup.
  EXPECT_FALSE(map.insert(1, "eins"));
  EXPECT_EQ(map.capacity(), 13u);
  EXPECT_EQ(map.get(1), "one");
  EXPECT_EQ(map.size(), 4u);
}

TEST(DHMapTest, LookupsAndInsertOrGet) {
  DHMap<int, int> map;
  EXPECT_TRUE(map.isEmpty());
  EXPECT_EQ(map.findPtr(5), nullptr);
  int* value;
  EXPECT_TRUE(map.getValuePtr(5, value));
  EXPECT_EQ(*value, 0);
  *value = 50;
  EXPECT_FALSE(map.getValuePtr(5, value));
  EXPECT_EQ(*value, 50);
  ASSERT_NE(map.findPtr(5), nullptr);
  *map.findPtr(5) = 51;
  EXPECT_EQ(map.get(5), 51);
  EXPECT_FALSE(map.isEmpty());
  EXPECT_EQ(map.size(), 1u);

  // A revived key's value is reset too.
  map.remove(5);
  EXPECT_TRUE(map.getValuePtr(5, value));
  EXPECT_EQ(*value, 0);
}

TEST(DHMapTest, RemoveThenInsertRevivesTheCell) {
  IdMap map;
  EXPECT_TRUE(map.insert(3, 30));
  EXPECT_TRUE(map.remove(3));
  EXPECT_FALSE(map.remove(3));
  EXPECT_FALSE(map.find(3));
  EXPECT_EQ(map.size(), 0u);
  // The removed key's cell stays marked as deleted, counted apart from the size, so that chains
  // leading through it are not cut.
  EXPECT_EQ(DHMapTestAccess::deleted(map), 1u);

  EXPECT_TRUE(map.insert(3, 31));
  EXPECT_EQ(map.get(3), 31);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(DHMapTestAccess::deleted(map), 0u);
  // Key 3 starts at cell 3, finds its own deleted cell there and takes it back, which brings the
  // deleted count to 0 again.
  EXPECT_EQ(DHMapTestAccess::key(map, 3), 3u);
}

TEST(DHMapTest, RemovingAKeyKeepsLaterKeysOfItsChainReachable) {
  IdMap map;
  // 0, 7 and 14 all start at cell 0 of the 7-cell table.
  map.insert(0, 1);
  map.insert(7, 2);
  map.insert(14, 3);
  // Three used cells are below the threshold of 4, so no growth rebuilds the table and the mark
  // left by 0 stays at the head of the path to 14.
  map.remove(0);
  map.remove(7);
  EXPECT_FALSE(map.find(0));
  EXPECT_FALSE(map.find(7));
  EXPECT_EQ(map.get(14), 3);
  // Deleted cells of other keys are passed over, not reused.
  EXPECT_TRUE(map.insert(21, 4));
  EXPECT_EQ(map.get(21), 4);
  EXPECT_EQ(map.get(14), 3);
  EXPECT_EQ(map.size(), 2u);
}

TEST(DHMapTest, ResetForgetsEveryKey) {
  DHMap<int, int> map;
  for (int i = 0; i < 20; i++) {
    map.insert(i, i);
  }
  // Leaves a deletion mark behind, which the reset must forget too: 3 is inserted again below as a
  // new key.
  map.remove(3);
  unsigned capacity = map.capacity();
  map.reset();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(map.capacity(), capacity);
  for (int i = 0; i < 20; i++) {
    EXPECT_FALSE(map.find(i)) << i;
  }
  DHMap<int, int>::DomainIterator it(map);
  EXPECT_FALSE(it.hasNext());

  EXPECT_TRUE(map.insert(7, 70));
  EXPECT_TRUE(map.insert(3, 30));
  EXPECT_EQ(map.get(7), 70);
  EXPECT_EQ(map.size(), 2u);
}

TEST(DHMapTest, SecondKeyOfACellFollowsItsProbeSequenceAndMarksTheCell) {
  IdMap map;
  map.insert(0, 100);
  EXPECT_EQ(DHMapTestAccess::info(map, 0) & COLLISION_BIT, 0u);
  map.insert(7, 107);

  // Key 7 finds cell 0 taken and moves on by its second hash mod 7. A step of 0 would stay on the
  // same cell for good, so it becomes 1.
  unsigned step = Hash::hash(7u) % 7;
  if (step == 0) {
    step = 1;
  }
  EXPECT_NE(DHMapTestAccess::info(map, 0) & COLLISION_BIT, 0u);
  EXPECT_EQ(DHMapTestAccess::key(map, 0), 0u);
  EXPECT_EQ(DHMapTestAccess::key(map, step), 7u);
  EXPECT_EQ(DHMapTestAccess::info(map, step) & COLLISION_BIT, 0u);
  EXPECT_EQ(map.get(0), 100);
  EXPECT_EQ(map.get(7), 107);
  // 14 also starts at cell 0, whose collision bit is set, so the lookup has to walk on before it
  // can report the key absent.
  EXPECT_FALSE(map.find(14));
  // 8 starts at cell 1, whose key 1 has no collision bit: absent.
  map.insert(1, 101);
  EXPECT_FALSE(map.find(8));
}

TEST(DHMapTest, TimestampWrapClearsOldStamps) {
  IdMap map;
  map.insert(2, 20); // stamped with generation 1
  // The largest stamp of 30 bits. The next reset has to start again at 1, the stamp key 2 still
  // carries, so it must clear the old stamps first.
  DHMapTestAccess::setTimestamp(map, (1u << 30) - 1);
  EXPECT_FALSE(map.find(2));
  map.insert(5, 50);
  EXPECT_TRUE(map.find(5));

  map.reset();
  EXPECT_EQ(DHMapTestAccess::timestamp(map), 1u);
  // Neither the key of the last generation nor the one stamped 1 long ago
  // comes back.
  EXPECT_FALSE(map.find(5));
  EXPECT_FALSE(map.find(2));
  EXPECT_TRUE(map.insert(2, 21));
  EXPECT_EQ(map.get(2), 21);
  EXPECT_EQ(map.size(), 1u);
}

TEST(DHMapTest, ExpansionPastTheLargestCapacityThrowsAndKeepsTheMap) {
  IdMap map;
  for (unsigned i = 0; i < 4; i++) {
    map.insert(i, static_cast<int>(i));
  }
  // The map is at its threshold, so the next insert asks for growth, and it must throw before it
  // touches a cell.
  DHMapTestAccess::setCapacityIndex(map, DHTables::MAX_CAPACITY_INDEX);
  try {
    map.insert(4, 4);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), "Lib::DHMap::expand: MaxCapacityIndex reached.");
  }
  DHMapTestAccess::setCapacityIndex(map, 1);
  EXPECT_EQ(map.capacity(), 7u);
  EXPECT_EQ(map.size(), 4u);
  EXPECT_FALSE(map.find(4));
  for (unsigned i = 0; i < 4; i++) {
    EXPECT_EQ(map.get(i), static_cast<int>(i));
  }
}

TEST(DHMapTest, IteratorsYieldLiveEntriesOnly) {
  DHMap<int, int> map;
  for (int i = 0; i < 50; i++) {
    map.insert(i, i * i);
  }
  // Removes the ten multiples of 5, which leaves 40 entries.
  for (int i = 0; i < 50; i += 5) {
    map.remove(i);
  }
  std::map<int, int> seen;
  DHMap<int, int>::ItemIterator items(map);
  while (items.hasNext()) {
    std::pair<int, int> item = items.next();
    EXPECT_TRUE(seen.insert(item).second) << item.first;
  }
  EXPECT_EQ(seen.size(), 40u);
  for (const auto& item : seen) {
    EXPECT_NE(item.first % 5, 0);
    EXPECT_EQ(item.second, item.first * item.first);
  }

  unsigned keys = 0;
  DHMap<int, int>::DomainIterator domain(map);
  while (domain.hasNext()) {
    EXPECT_EQ(seen.count(domain.next()), 1u);
    keys++;
  }
  EXPECT_EQ(keys, 40u);
}

namespace {

// Random inserts, removals, lookups and resets over a small key range,
// checked against the standard map after every step.
template <class Map>
void checkAgainstModel(unsigned keyRange, unsigned seed) {
  Map map;
  std::unordered_map<unsigned, int> model;
  // A fixed seed makes a failing step number repeatable.
  std::srand(seed);
  for (int step = 0; step < 20000; step++) {
    unsigned key = static_cast<unsigned>(std::rand()) % keyRange;
    int action = std::rand() % 100;
    // Half of the steps insert, 35 in 100 remove, 14 look up and 1 resets, so the map passes
    // through many generations in one run.
    if (action < 50) {
      int value = std::rand();
      // emplace leaves the value of a present key alone, as the map's insert does, so both must
      // agree on the result and on later values.
      bool added = model.emplace(key, value).second;
      ASSERT_EQ(map.insert(key, value), added) << step;
    } else if (action < 85) {
      ASSERT_EQ(map.remove(key), model.erase(key) == 1) << step;
    } else if (action < 99) {
      int value = 0;
      auto it = model.find(key);
      ASSERT_EQ(map.find(key, value), it != model.end()) << step;
      if (it != model.end()) {
        ASSERT_EQ(value, it->second) << step;
      }
    } else {
      map.reset();
      model.clear();
    }
    ASSERT_EQ(map.size(), model.size()) << step;
  }
  unsigned seen = 0;
  typename Map::ItemIterator it(map);
  while (it.hasNext()) {
    std::pair<unsigned, int> item = it.next();
    // at throws for a key the model lacks, and the count below shows entries that the iterator
    // left out.
    ASSERT_EQ(model.at(item.first), item.second);
    seen++;
  }
  EXPECT_EQ(seen, model.size());
}

} // namespace

TEST(DHMapTest, AgreesWithAStandardMap) {
  // A small key range makes repeated inserts, removals of present keys and revived cells frequent.
  // A failed ASSERT leaves only the helper, so the later calls still run.
  checkAgainstModel<DHMap<unsigned, int>>(300, 1);
  checkAgainstModel<IdMap>(300, 2);
  // With the identity as both hashes, keys of equal residue share their
  // first position and their step.
  checkAgainstModel<DHMap<unsigned, int, IdentityHash, IdentityHash>>(40, 3);
}
