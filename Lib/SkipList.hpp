#ifndef LIB_SKIP_LIST_HPP
#define LIB_SKIP_LIST_HPP

#include <cstddef>
#include <new>

#include "Lib/Comparison.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Random.hpp"

namespace Lib {

// An ordered multiset as a randomised skip list. Comparator::compare(a, b)
// orders the elements (a Comparison); lookups and removal take a key that
// the comparator compares with elements.
//
// A node of level l holds its element followed by the links of levels
// 0..l, and is a pool block of exactly that size; the list's head holds the
// first link of every level.
// Invariants: for every h <= _top the level-h chain from _head[h] runs
// through every node of level >= h in the order of level 0; level 0 is
// sorted, equal elements in insertion order (a new one after the old ones);
// links above _top are null; _top never decreases, rises by at most one per
// insertion and never exceeds MAX_LEVEL.
template <typename T, class Comparator>
class SkipList {
public:
  // The element, then the links of levels 0..level in the same block; the
  // alignment keeps those links aligned whatever T is. Nodes are also the
  // places by which a list is walked by hand: first() is the place of the
  // first element, next() the place after a node (null at the end), and a
  // place stays valid until its element is removed.
  struct alignas(T) alignas(void*) Node {
    explicit Node(const T& x) : value(x) {}

    Node** links() { return reinterpret_cast<Node**>(this + 1); }
    Node* next() { return links()[0]; }

    static size_t bytes(unsigned level) { return sizeof(Node) + (level + 1) * sizeof(Node*); }

    static Node* create(const T& x, unsigned level) {
      return new (PoolAllocator::allocateSized(bytes(level))) Node(x);
    }

    static void destroy(Node* node, unsigned level) {
      node->~Node();
      PoolAllocator::releaseSized(node, bytes(level));
    }

    T value;
  };

public:
  USE_POOL_ALLOCATOR(SkipList)

  static constexpr unsigned MAX_LEVEL = 31;

  SkipList() : _top(0) {
    for (unsigned h = 0; h <= MAX_LEVEL; h++) {
      _head[h] = nullptr;
    }
  }
  SkipList(const SkipList&) = delete;
  SkipList& operator=(const SkipList&) = delete;

  ~SkipList() { destroyNodes(); }

  // Removes every element.
  void makeEmpty() {
    destroyNodes();
    for (unsigned h = 0; h <= MAX_LEVEL; h++) {
      _head[h] = nullptr;
    }
  }

  bool isEmpty() const { return _head[0] == nullptr; }
  Node* first() const { return _head[0]; }
  unsigned topLevel() const { return _top; }

  void insert(const T& x) {
    unsigned level = drawLevel();
    if (level > _top) {
      if (_top < MAX_LEVEL) {
        _top++;
      }
      level = _top;
    }
    Node* node = Node::create(x, level);
    Node** links = _head;
    // The node before which the level above stopped: it is greater than x
    // and ends the walk of every lower level without another comparison.
    Node* stop = nullptr;
    for (unsigned h = _top + 1; h-- > 0;) {
      Node* next;
      while ((next = links[h]) != stop && Comparator::compare(next->value, x) != GREATER) {
        links = next->links();
      }
      stop = next;
      if (h <= level) {
        node->links()[h] = links[h];
        links[h] = node;
      }
    }
  }

  // The first element equal to key, or null.
  template <typename Key>
  T* find(const Key& key) {
    bool equal;
    Node* node = firstNotLess(key, nullptr, equal)[0];
    return equal ? &node->value : nullptr;
  }

  // The first element equal to key; when there is none, a new element
  // `fresh` put where key belongs. `inserted` tells which happened.
  template <typename Key>
  T* findOrInsert(const Key& key, const T& fresh, bool& inserted) {
    Node** preceding[MAX_LEVEL + 1];
    bool equal;
    Node* found = firstNotLess(key, preceding, equal)[0];
    if (equal) {
      inserted = false;
      return &found->value;
    }
    unsigned level = drawLevel();
    if (level > _top) {
      if (_top < MAX_LEVEL) {
        _top++;
        preceding[_top] = _head;
      }
      level = _top;
    }
    Node* node = Node::create(fresh, level);
    for (unsigned h = 0; h <= level; h++) {
      node->links()[h] = preceding[h][h];
      preceding[h][h] = node;
    }
    inserted = true;
    return &node->value;
  }

  // Removes the first element equal to key; false when there is none.
  template <typename Key>
  bool remove(const Key& key) {
    Node** preceding[MAX_LEVEL + 1];
    bool equal;
    Node* node = firstNotLess(key, preceding, equal)[0];
    if (!equal) {
      return false;
    }
    // The node is first not less than key in each chain it belongs to, so
    // exactly the chains of its levels lead to it here.
    unsigned level = 0;
    for (unsigned h = 0; h <= _top && preceding[h][h] == node; h++) {
      preceding[h][h] = node->links()[h];
      level = h;
    }
    Node::destroy(node, level);
    return true;
  }

  // In order, yielding the elements themselves.
  class RefIterator {
  public:
    explicit RefIterator(SkipList& list) : _next(list._head[0]) {}
    bool hasNext() const { return _next != nullptr; }
    T& next() {
      T& result = _next->value;
      _next = _next->links()[0];
      // The caller's work on this element leaves time to fetch the next.
      if (_next) {
        __builtin_prefetch(_next);
      }
      return result;
    }

  private:
    Node* _next;
  };

  // In order, yielding pointers to the elements.
  class PtrIterator {
  public:
    explicit PtrIterator(SkipList& list) : _refs(list) {}
    bool hasNext() const { return _refs.hasNext(); }
    T* next() { return &_refs.next(); }

  private:
    RefIterator _refs;
  };

private:
  // Nodes do not record their level: a node's level is the highest level
  // whose chain reaches it, so all chains are walked side by side.
  void destroyNodes() {
    Node* next[MAX_LEVEL + 1];
    for (unsigned h = 0; h <= _top; h++) {
      next[h] = _head[h];
    }
    while (Node* node = next[0]) {
      unsigned level = 0;
      while (level < _top && next[level + 1] == node) {
        level++;
      }
      for (unsigned h = 0; h <= level; h++) {
        next[h] = node->links()[h];
      }
      Node::destroy(node, level);
    }
  }

  // Level l with probability 2^-(l+1): the number of 1 bits before the
  // first 0 bit.
  static unsigned drawLevel() {
    unsigned level = 0;
    while (Random::getBit()) {
      level++;
    }
    return level;
  }

  // Walks down from the top level, stopping in each chain before the first
  // node not less than key. Returns the link array whose level-0 link leads
  // to that node in level 0; when preceding is given, preceding[h] is the
  // link array that does so in level h, for every h <= _top. equal tells
  // whether that node exists and equals key.
  template <typename Key>
  Node** firstNotLess(const Key& key, Node*** preceding, bool& equal) {
    Node** links = _head;
    // The node before which the level above stopped: it is not less than
    // key and ends the walk of every lower level without another comparison.
    Node* stop = nullptr;
    equal = false;
    for (unsigned h = _top + 1; h-- > 0;) {
      Node* next;
      while ((next = links[h]) != stop) {
        Comparison c = Comparator::compare(next->value, key);
        if (c != LESS) {
          equal = c == EQUAL;
          break;
        }
        links = next->links();
      }
      stop = next;
      if (preceding) {
        preceding[h] = links;
      }
    }
    return links;
  }

  unsigned _top;
  Node* _head[MAX_LEVEL + 1];
};

} // namespace Lib

#endif
