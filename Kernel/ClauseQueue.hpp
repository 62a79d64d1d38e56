#ifndef KERNEL_CLAUSE_QUEUE_HPP
#define KERNEL_CLAUSE_QUEUE_HPP

#include <cstddef>
#include <cstdint>

namespace Kernel {

class Clause;

// An ordered queue of clauses kept as a skip list; subclasses give the order
// through lessThan.
//
// A keyed queue (setKeyed, while empty) also keeps in each node the key
// keyOf gave its clause on entering, and orders by the keys alone, so that
// a search reads the nodes and never the clauses. Its subclass promises
// that keyOf(a) < keyOf(b) (word by word) exactly when lessThan(a, b), and
// that a queued clause's key stays what it was when it entered.
//
// A node of level L holds a clause, its key and L + 1 forward pointers, in
// one pool block of exactly that size. The head is a node of MAX_LEVEL + 1 levels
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

  // Three words compared in turn, the first the most significant.
  struct Key {
    uint64_t words[3];

    bool operator<(const Key& other) const {
      for (unsigned i = 0; i < 3; i++) {
        if (words[i] != other.words[i]) {
          return words[i] < other.words[i];
        }
      }
      return false;
    }
  };

  ClauseQueue();
  ClauseQueue(const ClauseQueue&) = delete;
  ClauseQueue& operator=(const ClauseQueue&) = delete;
  virtual ~ClauseQueue();

  // True when a must come before b.
  virtual bool lessThan(Clause* a, Clause* b) = 0;
  // The key of c in a keyed queue; never asked of a queue without keys.
  virtual Key keyOf(Clause* c);

  bool keyed() const { return _keyed; }
  // Whether the queue orders by keys from now on; only while it is empty.
  void setKeyed(bool keyed);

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
    // Meaningful in a keyed queue only.
    Key key;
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
    // The key of the clause next() returned last, in a keyed queue.
    const Key& key() const { return _current->key; }

  private:
    Node* _current;
  };

private:
  static size_t nodeSize(unsigned level) { return offsetof(Node, forward) + (level + 1) * sizeof(Node*); }
  // Whether c, of the given key in a keyed queue, comes before n's clause.
  bool before(Clause* c, const Key& key, const Node* n) {
    return _keyed ? key < n->key : lessThan(c, n->clause);
  }
  // Whether n's clause comes before c.
  bool after(Clause* c, const Key& key, const Node* n) {
    return _keyed ? n->key < key : lessThan(n->clause, c);
  }
  static unsigned randomLevel();
  void lowerTop();

  unsigned _top;
  bool _keyed;
  Node _head;
};

} // namespace Kernel

#endif
