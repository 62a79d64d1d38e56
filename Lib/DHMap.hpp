#ifndef LIB_DHMAP_HPP
#define LIB_DHMAP_HPP

#include <new>
#include <type_traits>
#include <utility>

#include "Lib/DHTables.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Hash.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"

namespace Lib {

class DHMapTestAccess;

// A map over an open-addressing table with double hashing.
//
// A key's probe sequence starts at Hash1(key) mod capacity and moves by
// Hash2(key) mod capacity (1 when that is 0); capacities are prime, so the
// sequence visits every cell. The remainders come from DHTables::reduce.
//
// Each cell carries an info word: bit 0 deleted, bit 1 collision (some key
// whose first position is this cell lies further along its probe
// sequence), bits 2-31 the cell's stamp. A cell is in use when its stamp
// equals the map's timestamp; any other stamp means empty. Reset only
// advances the timestamp, so emptying the map costs constant time.
//
// Invariants: every in-use cell is live or deleted, and _size + _deleted
// counts them, always below _capacity; in-use cells never become unused
// within one generation (removal only sets the deleted bit), so a probe
// may stop at the first unused cell; a key occupies at most one in-use
// cell; the first cell of a key's probe sequence has the collision bit
// whenever the key sits further along the sequence.
//
// Storage comes from the pool allocator, _capacity cells at a time.
// Iterators see the generation that was current when they were made and
// are invalidated by an insertion that expands the map.
template <typename K, typename V, class Hash1 = Hash, class Hash2 = Hash>
class DHMap : public DHTables {
  friend class DHMapTestAccess;

  static constexpr unsigned DELETED = 1;
  static constexpr unsigned COLLISION = 2;
  static constexpr unsigned LOW_BITS = 3;
  static constexpr unsigned TIMESTAMP_MASK = (1u << 30) - 1;

  struct Entry {
    Entry() : info(0), key(), value() {}
    unsigned info;
    K key;
    V value;
  };

  // Walks the cells live in one generation.
  class Cursor {
  public:
    Cursor(const Entry* first, const Entry* afterLast, unsigned timestamp)
        : _next(first), _afterLast(afterLast), _liveInfo(timestamp << 2) {}

    bool hasNext() {
      while (_next != _afterLast && (_next->info & ~COLLISION) != _liveInfo) {
        ++_next;
      }
      return _next != _afterLast;
    }

    const Entry* next() {
      hasNext();
      return _next++;
    }

  private:
    const Entry* _next;
    const Entry* _afterLast;
    unsigned _liveInfo;
  };

public:
  DHMap()
      : _timestamp(1),
        _size(0),
        _deleted(0),
        _capacityIndex(0),
        _capacity(0),
        _threshold(0),
        _entries(nullptr),
        _afterLast(nullptr) {
    expand();
  }

  DHMap(const DHMap&) = delete;
  DHMap& operator=(const DHMap&) = delete;

  ~DHMap() { releaseEntries(_entries, _capacity); }

  // Adds key -> value unless the key is present; a present key keeps its
  // value and the result is false. May expand the map even then.
  bool insert(const K& key, const V& value) {
    Entry* entry;
    if (!place(key, entry)) {
      return false;
    }
    entry->value = value;
    return true;
  }

  // Insert-or-get: points `value` at the key's value, adding the key with a
  // default value first when absent (the result is then true).
  bool getValuePtr(const K& key, V*& value) {
    Entry* entry;
    bool added = place(key, entry);
    if (added) {
      entry->value = V();
    }
    value = &entry->value;
    return added;
  }

  bool find(const K& key) const { return findLive(key) != nullptr; }

  bool find(const K& key, V& value) const {
    const Entry* entry = findLive(key);
    if (!entry) {
      return false;
    }
    value = entry->value;
    return true;
  }

  // Pointer to the key's value, null when absent.
  V* findPtr(const K& key) { return const_cast<V*>(static_cast<const DHMap*>(this)->findPtr(key)); }
  const V* findPtr(const K& key) const {
    const Entry* entry = findLive(key);
    return entry ? &entry->value : nullptr;
  }

  // The key's value; the key must be present.
  V& get(const K& key) { return *findPtr(key); }
  const V& get(const K& key) const { return *findPtr(key); }

  // Removes the key if present; true when it was.
  bool remove(const K& key) {
    Entry* entry = const_cast<Entry*>(findLive(key));
    if (!entry) {
      return false;
    }
    entry->info |= DELETED;
    _size--;
    _deleted++;
    return true;
  }

  // Empties the map by starting a new generation.
  void reset() {
    _size = 0;
    _deleted = 0;
    _timestamp = (_timestamp + 1) & TIMESTAMP_MASK;
    if (_timestamp == 0) {
      // After 2^30 - 1 resets old stamps could match again: clear them.
      _timestamp = 1;
      for (Entry* e = _entries; e != _afterLast; ++e) {
        e->info &= LOW_BITS;
      }
    }
  }

  unsigned size() const { return _size; }
  bool isEmpty() const { return _size == 0; }
  unsigned capacity() const { return _capacity; }

  // The keys of the live entries, in cell order.
  class DomainIterator {
  public:
    explicit DomainIterator(const DHMap& map) : _cursor(map._entries, map._afterLast, map._timestamp) {}
    bool hasNext() { return _cursor.hasNext(); }
    K next() { return _cursor.next()->key; }

  private:
    Cursor _cursor;
  };

  // The (key, value) pairs of the live entries, in cell order.
  class ItemIterator {
  public:
    explicit ItemIterator(const DHMap& map) : _cursor(map._entries, map._afterLast, map._timestamp) {}
    bool hasNext() { return _cursor.hasNext(); }
    std::pair<K, V> next() {
      const Entry* entry = _cursor.next();
      return std::pair<K, V>(entry->key, entry->value);
    }

  private:
    Cursor _cursor;
  };

private:
  bool inUse(const Entry* entry) const { return (entry->info >> 2) == _timestamp; }

  unsigned home(const K& key) const { return reduce(Hash1::hash(key), _capacityIndex); }
  // The probe step of a key whose sequence starts at `position`; with one
  // hash for both, the step is that position.
  unsigned step(const K& key, unsigned position) const {
    unsigned s = std::is_same<Hash1, Hash2>::value ? position : reduce(Hash2::hash(key), _capacityIndex);
    return s ? s : 1;
  }
  // The cell s cells after position along a probe sequence, s < _capacity.
  unsigned advance(unsigned position, unsigned s) const {
    position += s;
    return position >= _capacity ? position - _capacity : position;
  }

  // The in-use cell holding the key (live or deleted), or null.
  const Entry* findInUse(const K& key) const {
    unsigned position = home(key);
    const Entry* entry = _entries + position;
    if (!inUse(entry)) {
      return nullptr;
    }
    if (entry->key == key) {
      return entry;
    }
    if (!(entry->info & COLLISION)) {
      return nullptr;
    }
    unsigned s = step(key, position);
    for (;;) {
      position = advance(position, s);
      entry = _entries + position;
      if (!inUse(entry)) {
        return nullptr;
      }
      if (entry->key == key) {
        return entry;
      }
    }
  }

  const Entry* findLive(const K& key) const {
    const Entry* entry = findInUse(key);
    return entry && !(entry->info & DELETED) ? entry : nullptr;
  }

  // Grows the table if due, then finds or makes the key's cell. True when
  // the key was added (a free cell taken or its deleted cell revived); the
  // caller then stores the value.
  bool place(const K& key, Entry*& result) {
    if (_size + _deleted >= _threshold) {
      expand();
    }
    return locate(key, result);
  }

  bool locate(const K& key, Entry*& result) {
    unsigned position = home(key);
    Entry* entry = _entries + position;
    if (inUse(entry) && !(entry->key == key)) {
      entry->info |= COLLISION;
      unsigned s = step(key, position);
      do {
        position = advance(position, s);
        entry = _entries + position;
      } while (inUse(entry) && !(entry->key == key));
    }
    result = entry;
    if (!inUse(entry)) {
      entry->info = _timestamp << 2;
      entry->key = key;
      _size++;
      return true;
    }
    if (entry->info & DELETED) {
      entry->info &= ~DELETED;
      _deleted--;
      _size++;
      return true;
    }
    return false;
  }

  // Moves the live entries into a table of the next capacity. Leaves the
  // map unchanged when the largest capacity is already reached.
  void expand() {
    if (_capacityIndex >= MAX_CAPACITY_INDEX) {
      throw Exception("Lib::DHMap::expand: MaxCapacityIndex reached.");
    }
    unsigned newCapacity = CAPACITIES[_capacityIndex + 1];
    Entry* newEntries = allocateEntries(newCapacity);

    Entry* oldEntries = _entries;
    Entry* oldAfterLast = _afterLast;
    unsigned oldCapacity = _capacity;
    unsigned oldLiveInfo = _timestamp << 2;

    _capacityIndex++;
    _capacity = newCapacity;
    _threshold = THRESHOLDS[_capacityIndex];
    _entries = newEntries;
    _afterLast = newEntries + newCapacity;
    _timestamp = 1;
    _size = 0;
    _deleted = 0;

    for (Entry* e = oldEntries; e != oldAfterLast; ++e) {
      if ((e->info & ~COLLISION) == oldLiveInfo) {
        Entry* target;
        locate(e->key, target);
        target->value = std::move(e->value);
      }
    }
    releaseEntries(oldEntries, oldCapacity);
  }

  static Entry* allocateEntries(unsigned capacity) { return PoolArray::create<Entry>(capacity); }
  static void releaseEntries(Entry* entries, unsigned capacity) { PoolArray::destroy(entries, capacity); }

  unsigned _timestamp;
  unsigned _size;
  unsigned _deleted;
  unsigned _capacityIndex;
  unsigned _capacity;
  unsigned _threshold;
  Entry* _entries;
  Entry* _afterLast;
};

} // namespace Lib

#endif
