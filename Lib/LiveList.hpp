#ifndef LIB_LIVE_LIST_HPP
#define LIB_LIVE_LIST_HPP

#include "Lib/List.hpp"

namespace Lib {

// The live objects of one kind in this process (semaphore sets, shared
// pipes), newest first, so that fork and exit handlers can reach them all.
// Every object is in the list at most once. Constant-initialised, so it can
// be used during static initialisation.
template <typename T>
class LiveList {
public:
  constexpr LiveList() = default;
  LiveList(const LiveList&) = delete;
  LiveList& operator=(const LiveList&) = delete;

  void add(T* object) { List<T*>::push(object, _cells); }

  // Removes the object if it is in the list.
  void remove(T* object) {
    if (!_cells) {
      return;
    }
    if (_cells->head() == object) {
      List<T*>::pop(_cells);
      return;
    }
    for (List<T*>* cell = _cells; cell->tail(); cell = cell->tail()) {
      List<T*>* next = cell->tail();
      if (next->head() == object) {
        cell->setTail(next->tail());
        delete next;
        return;
      }
    }
  }

  bool isEmpty() const { return _cells == nullptr; }
  // Takes the newest object out of a non-empty list.
  T* pop() { return List<T*>::pop(_cells); }

  typename List<T*>::Iterator iterator() const { return typename List<T*>::Iterator(_cells); }

private:
  List<T*>* _cells = nullptr;
};

} // namespace Lib

#endif
