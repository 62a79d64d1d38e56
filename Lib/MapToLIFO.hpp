#ifndef LIB_MAP_TO_LIFO_HPP
#define LIB_MAP_TO_LIFO_HPP

#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"

namespace Lib {

// A map from keys to lists of values, each list newest first.
// Invariant: every key present has a non-empty list, owned by the map.
template <typename K, typename V>
class MapToLIFO {
public:
  using ValueList = List<V>;

  MapToLIFO() = default;
  MapToLIFO(const MapToLIFO&) = delete;
  MapToLIFO& operator=(const MapToLIFO&) = delete;
  ~MapToLIFO() {
    typename DHMap<K, ValueList*>::ItemIterator items(_lists);
    while (items.hasNext()) {
      ValueList::destroy(items.next().second);
    }
  }

  void pushToKey(K key, V value) {
    ValueList** list = _lists.findPtr(key);
    if (list) {
      ValueList::push(value, *list);
    } else {
      _lists.insert(key, ValueList::cons(value, nullptr));
    }
  }

  // The key's values, newest first; null when the key has none.
  ValueList* values(K key) const {
    ValueList* const* list = _lists.findPtr(key);
    return list ? *list : nullptr;
  }

  // The keys in the table's cell order.
  typename DHMap<K, ValueList*>::DomainIterator keys() const {
    return typename DHMap<K, ValueList*>::DomainIterator(_lists);
  }

  size_t keyCount() const { return _lists.size(); }

private:
  DHMap<K, ValueList*> _lists;
};

} // namespace Lib

#endif
