#ifndef LIB_STRING_INDEX_MAP_HPP
#define LIB_STRING_INDEX_MAP_HPP

#include <cstdint>
#include <string>

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// Numbers strings consecutively from 0, in the order they are first seen.
//
// An open-addressing table with linear probing. Invariants: _entries points
// to _capacity entries and _end == _entries + _capacity; an entry with stored
// hash 0 is empty, every other one holds a key, its number and the key's
// hash (with 0 replaced by 1); _size entries are full, and before an insertion
// finds _size at _threshold (0.8 of the capacity) the table doubles. Entries
// are never removed, so every key sits on its own probe sequence with no
// empty entry before it. _nextNumber == _size.
class StringIndexMap {
public:
  USE_POOL_ALLOCATOR(StringIndexMap)

  StringIndexMap();
  StringIndexMap(const StringIndexMap&) = delete;
  StringIndexMap& operator=(const StringIndexMap&) = delete;
  ~StringIndexMap();

  // The number of s; a string not seen before gets the next number.
  int numberOf(const std::string& s);

private:
  struct Entry {
    uint32_t hash;
    std::string key;
    int value;
  };

  static uint32_t hashOf(const std::string& s);
  // The entry holding s, or the empty entry where s belongs.
  Entry* probe(uint32_t hash, const std::string& s);
  // The first empty entry of hash's probe sequence.
  Entry* emptyEntry(uint32_t hash);
  void grow();
  static Entry* allocateEntries(int capacity);
  static void releaseEntries(Entry* entries, int capacity);

  int _capacity;
  int _size;
  Entry* _entries;
  Entry* _end;
  int _threshold;
  int _nextNumber;
};

} // namespace Lib

#endif
