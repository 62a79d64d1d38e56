#ifndef LIB_LIST_HPP
#define LIB_LIST_HPP

#include <cstddef>
#include <utility>

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// Singly linked lists of pool cells. A list is a pointer to its first cell,
// null for the empty list; a cell holds one element (its head) and the rest
// of the list (its tail). Whoever holds the pointer to the first cell owns
// the cells; they are freed only by pop, destroy and DestructiveIterator,
// each with the cell's own size.
template <typename T>
class List {
public:
  USE_POOL_ALLOCATOR(List)

  List(const T& head, List* tail) : _head(head), _tail(tail) {}
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  static List* empty() { return nullptr; }
  static bool isEmpty(const List* list) { return list == nullptr; }
  static bool isNonEmpty(const List* list) { return list != nullptr; }

  static List* cons(const T& head, List* tail) { return new List(head, tail); }

  static void push(const T& x, List*& list) { list = cons(x, list); }

  // Removes the first cell of a non-empty list and returns its head.
  static T pop(List*& list) {
    List* cell = list;
    list = cell->_tail;
    T result(std::move(cell->_head));
    delete cell;
    return result;
  }

  static size_t length(const List* list) {
    size_t n = 0;
    for (; list; list = list->_tail) {
      n++;
    }
    return n;
  }

  // Frees every cell of the list.
  static void destroy(List* list) {
    while (list) {
      List* next = list->_tail;
      delete list;
      list = next;
    }
  }

  T& head() { return _head; }
  const T& head() const { return _head; }
  List* tail() const { return _tail; }
  void setTail(List* tail) { _tail = tail; }

  // Front to back, by value.
  class Iterator {
  public:
    explicit Iterator(const List* list) : _next(list) {}
    bool hasNext() const { return _next != nullptr; }
    T next() {
      const T& result = _next->_head;
      _next = _next->_tail;
      return result;
    }

  private:
    const List* _next;
  };

  // Front to back, yielding the heads themselves so they can be changed in
  // place.
  class RefIterator {
  public:
    explicit RefIterator(List* list) : _next(list) {}
    bool hasNext() const { return _next != nullptr; }
    T& next() {
      T& result = _next->_head;
      _next = _next->_tail;
      return result;
    }

  private:
    List* _next;
  };

  // Front to back, taking the list over: each cell is freed as its head is
  // returned, and the cells not reached when the iterator goes are freed then.
  class DestructiveIterator {
  public:
    explicit DestructiveIterator(List* list) : _next(list) {}
    DestructiveIterator(const DestructiveIterator&) = delete;
    DestructiveIterator& operator=(const DestructiveIterator&) = delete;
    ~DestructiveIterator() { destroy(_next); }

    bool hasNext() const { return _next != nullptr; }
    T next() { return pop(_next); }

  private:
    List* _next;
  };

private:
  T _head;
  List* _tail;
};

} // namespace Lib

#endif
