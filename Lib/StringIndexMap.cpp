/*
 * Gives each distinct string a number through a hash table. One probe in numberOf serves both as
 * lookup and as search for the place of insertion. grow rebuilds the table from the stored hashes,
 * without hashing a key again. The load limit keeps some entries empty, and an empty entry is what
 * ends a probe for an absent string.
 */
#include "Lib/StringIndexMap.hpp"

#include <cstddef>
#include <new>
#include <utility>

#include "Lib/Hash.hpp"

namespace Lib {

StringIndexMap::StringIndexMap()
    : _capacity(0), _size(0), _entries(nullptr), _end(nullptr), _threshold(0), _nextNumber(0) {
  grow();
}

StringIndexMap::~StringIndexMap() { releaseEntries(_entries, _capacity); }

uint32_t StringIndexMap::hashOf(const std::string& s) {
  uint32_t h = Hash::fnvString(s.c_str());
  // Stored hash 0 marks an empty entry, so a key hashing to 0 shares 1.
  return h ? h : 1;
}

StringIndexMap::Entry* StringIndexMap::probe(uint32_t hash, const std::string& s) {
  Entry* e = _entries + hash % static_cast<uint32_t>(_capacity);
  while (e->hash && !(e->hash == hash && e->key == s)) {
    if (++e == _end) {
      e = _entries;
    }
  }
  return e;
}

StringIndexMap::Entry* StringIndexMap::emptyEntry(uint32_t hash) {
  Entry* e = _entries + hash % static_cast<uint32_t>(_capacity);
  while (e->hash) {
    if (++e == _end) {
      e = _entries;
    }
  }
  return e;
}

int StringIndexMap::numberOf(const std::string& s) {
  uint32_t h = hashOf(s);
  Entry* e = probe(h, s);
  if (e->hash) {
    return e->value;
  }
  int n = _nextNumber;
  // With 32 entries the threshold is 25 (25.6 cut down), so the 26th string doubles the table
  // first.
  if (_size >= _threshold) {
    grow();
    // The old e points into the released array; s is known to be absent, so no key needs
    // comparing.
    e = emptyEntry(h);
  }
  e->hash = h;
  e->key = s;
  e->value = n;
  _size++;
  _nextNumber++;
  return n;
}

void StringIndexMap::grow() {
  int newCapacity = _capacity ? 2 * _capacity : 32;
  Entry* oldEntries = _entries;
  int oldCapacity = _capacity;

  _entries = allocateEntries(newCapacity);
  _capacity = newCapacity;
  _end = _entries + newCapacity;
  _threshold = static_cast<int>(newCapacity * 0.8);

  for (int i = 0; i < oldCapacity; i++) {
    Entry& old = oldEntries[i];
    if (old.hash) {
      Entry* e = emptyEntry(old.hash);
      e->hash = old.hash;
      e->key = std::move(old.key);
      e->value = old.value;
    }
  }
  releaseEntries(oldEntries, oldCapacity);
}

StringIndexMap::Entry* StringIndexMap::allocateEntries(int capacity) {
  Entry* entries = static_cast<Entry*>(
      PoolAllocator::allocateSized(static_cast<size_t>(capacity) * sizeof(Entry)));
  for (int i = 0; i < capacity; i++) {
    // The pool block is raw memory: probing reads hash, and assigning key needs a constructed
    // string.
    new (entries + i) Entry{0, std::string(), 0};
  }
  return entries;
}

void StringIndexMap::releaseEntries(Entry* entries, int capacity) {
  if (!entries) {
    return;
  }
  for (int i = 0; i < capacity; i++) {
    entries[i].~Entry();
  }
  PoolAllocator::releaseSized(entries, static_cast<size_t>(capacity) * sizeof(Entry));
}

} // namespace Lib
