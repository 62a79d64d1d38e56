#ifndef LIB_LIVE_LIST_HPP
#define LIB_LIVE_LIST_HPP

namespace Lib {

// The live objects of one kind in this process (semaphore sets, shared
// pipes), so that fork and exit handlers can reach them all. A fixed table
// of at most CAPACITY entries in static storage: adding and removing never
// allocate or free, so the exit handlers, which may run in a signal handler,
// can walk it and take objects out of it. Every object is in the table at
// most once; entries 0 .. size() - 1 are the objects, oldest first. An
// entry is written before the size counts it, so a signal handler that
// interrupts add sees either the old table or the new one; one that
// interrupts remove sees the table without the object, with at most one
// newer entry twice. Constant-initialised, so it can be used during static
// initialisation.
template <typename T, unsigned CAPACITY>
class LiveList {
public:
  constexpr LiveList() = default;
  LiveList(const LiveList&) = delete;
  LiveList& operator=(const LiveList&) = delete;

  bool isFull() const { return _size == CAPACITY; }
  // The caller checks first that the table is not full.
  void add(T* object) {
    _objects[_size] = object;
    _size = _size + 1;
  }

  // Removes the object if it is in the table; the newer entries move down.
  void remove(T* object) {
    unsigned i = 0;
    while (i < _size && _objects[i] != object) {
      i++;
    }
    if (i == _size) {
      return;
    }
    for (; i + 1 < _size; i++) {
      _objects[i] = _objects[i + 1];
    }
    _size = _size - 1;
  }

  bool isEmpty() const { return _size == 0; }
  unsigned size() const { return _size; }
  T* operator[](unsigned i) const { return _objects[i]; }
  // Takes the newest object out of a non-empty table.
  T* pop() {
    _size = _size - 1;
    return _objects[_size];
  }

private:
  T* _objects[CAPACITY] = {};
  volatile unsigned _size = 0;
};

} // namespace Lib

#endif
