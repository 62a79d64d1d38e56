#ifndef KERNEL_SUBSTITUTION_HPP
#define KERNEL_SUBSTITUTION_HPP

#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// A finite map from variable numbers to TermLists, applied by Term::apply
// and Literal::apply. Skolemisation binds a variable for the part of a
// formula below its quantifier and unbinds it when leaving.
//
// The bindings form a randomised skip list keyed by variable number. A
// node of level k holds its key, its value and the links of levels 0..k,
// in one pool block of exactly that size. Invariants: _top is the highest
// level in use, -1 while nothing was ever bound, at most MAX_LEVEL; for
// every h <= _top the chain from _head[h] runs through every node of level
// >= h in ascending key order; links above _top are null; every variable
// is bound at most once.
class Substitution {
public:
  USE_POOL_ALLOCATOR(Substitution)

  static constexpr int MAX_LEVEL = 31;

  Substitution();
  Substitution(const Substitution&) = delete;
  Substitution& operator=(const Substitution&) = delete;
  // Users unbind what they bound; bindings still left are released here.
  ~Substitution();

  // Adds var -> t; var must not be bound.
  void bind(int var, TermList t);
  // Removes var's binding; nothing happens when var is not bound.
  void unbind(int var);

  // The bound TermList, or null when var is not bound.
  TermList* findBinding(int var) {
    Node** links = _head;
    for (int h = _top; h >= 0; h--) {
      Node* node;
      while ((node = links[h]) && node->key < var) {
        links = node->links();
      }
      if (node && node->key == var) {
        return &node->value;
      }
    }
    return nullptr;
  }

  int topLevel() const { return _top; }

private:
  // The key and value, then the links of levels 0..level in the same block.
  struct alignas(void*) Node {
    Node(int key, TermList value) : key(key), value(value) {}

    Node** links() { return reinterpret_cast<Node**>(this + 1); }

    static size_t bytes(int level) { return sizeof(Node) + (level + 1) * sizeof(Node*); }

    int key;
    TermList value;
  };

  // The level of a new node: the number of 1 bits drawn before the first
  // 0 bit, capped at one above the current top.
  int newLevel();

  int _top;
  Node* _head[MAX_LEVEL + 1];
};

} // namespace Kernel

#endif
