#ifndef KERNEL_CLAUSE_QUEUE_HPP
#define KERNEL_CLAUSE_QUEUE_HPP

#include <cstddef>

namespace Kernel {

class Clause;

// An ordered queue of clauses kept as a skip list; subclasses give the order
// through lessThan.
//
// A node of level L holds a clause and L + 1 forward pointers, in one pool
// block of exactly that size. The head is a node of MAX_LEVEL + 1 levels
// inside the queue object, so an empty queue allocates nothing.
//
// Invariants: level 0 links every node in queue order, and the list of level
// j is the sub-list of the nodes of level at least j; only the head pointers
// of levels 0 to _top are meaningful; an empty queue has _top 0. For
// consecutive nodes a, b on level 0, lessThan(b, a) is false, and clauses
// that compare equal stay in insertion order. A clause is queued at most
// once (not tested).
//
// The queue holds plain pointers: it counts nothing and leaves the clauses'
// reference counts and stores alone.
class ClauseQueue {
public:
  static constexpr unsigned MAX_LEVEL = 31;

  ClauseQueue();
  ClauseQueue(const ClauseQueue&) = delete;
  ClauseQueue& operator=(const ClauseQueue&) = delete;
  virtual ~ClauseQueue();

  // True when a must come before b.
  virtual bool lessThan(Clause* a, Clause* b) = 0;

  // Adds c after every queued clause not greater than it.
  void insert(Clause* c);
  // Takes c out; false when c is not queued.
  bool remove(Clause* c);
  // Takes out the first clause; the queue must not be empty.
  Clause* popFirst();
  bool isEmpty() const { return _head.forward[0] == nullptr; }
  void removeAll();

  unsigned top() const { return _top; }

private:
  friend class ClauseQueueTestAccess;

  struct Node {
    Clause* clause;
    // Only the first level + 1 entries exist, except in the head.
    Node* forward[MAX_LEVEL + 1];
  };

public:
  // Walks the queued clauses in order.
  class Iterator {
  public:
    explicit Iterator(ClauseQueue& queue) : _current(&queue._head) {}
    bool hasNext() const { return _current->forward[0] != nullptr; }
    Clause* next() {
      _current = _current->forward[0];
      return _current->clause;
    }

  private:
    Node* _current;
  };

private:
  static size_t nodeSize(unsigned level) { return sizeof(Clause*) + (level + 1) * sizeof(Node*); }
  static unsigned randomLevel();
  void lowerTop();

  unsigned _top;
  Node _head;
};

} // namespace Kernel

#endif
