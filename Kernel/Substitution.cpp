#include "Kernel/Substitution.hpp"

#include <new>

#include "Lib/Random.hpp"

namespace Kernel {

Substitution::Substitution() : _top(-1) {
  for (int h = 0; h <= MAX_LEVEL; h++) {
    _head[h] = nullptr;
  }
}

// Nodes do not record their level: a node's level is the highest level
// whose chain reaches it, so all chains are followed side by side.
Substitution::~Substitution() {
  if (_top < 0) {
    return;
  }
  Node* following[MAX_LEVEL + 1];
  for (int h = 0; h <= _top; h++) {
    following[h] = _head[h];
  }
  while (Node* node = following[0]) {
    int level = 0;
    while (level < _top && following[level + 1] == node) {
      level++;
    }
    for (int h = 0; h <= level; h++) {
      following[h] = node->links()[h];
    }
    Lib::PoolAllocator::releaseSized(node, Node::bytes(level));
  }
}

int Substitution::newLevel() {
  int level = 0;
  while (Lib::Random::getBit()) {
    level++;
  }
  if (level > _top) {
    if (_top < MAX_LEVEL) {
      _top++;
      _head[_top] = nullptr;
    }
    level = _top;
  }
  return level;
}

void Substitution::bind(int var, TermList t) {
  int level = newLevel();
  Node* node = new (Lib::PoolAllocator::allocateSized(Node::bytes(level))) Node(var, t);
  // Going after every node with a key not above var on each level.
  Node** links = _head;
  for (int h = _top; h >= 0; h--) {
    while (links[h] && links[h]->key <= var) {
      links = links[h]->links();
    }
    if (h <= level) {
      node->links()[h] = links[h];
      links[h] = node;
    }
  }
}

void Substitution::unbind(int var) {
  // Searching as findBinding does; the first level on which the node is met
  // is its own level, as it is on every chain up to that one.
  Node** links = _head;
  Node* node = nullptr;
  int h = _top;
  for (; h >= 0; h--) {
    while ((node = links[h]) && node->key < var) {
      links = node->links();
    }
    if (node && node->key == var) {
      break;
    }
  }
  if (h < 0) {
    return;
  }
  int level = h;
  for (; h >= 0; h--) {
    while (links[h] != node) {
      links = links[h]->links();
    }
    links[h] = node->links()[h];
  }
  Lib::PoolAllocator::releaseSized(node, Node::bytes(level));
}

} // namespace Kernel
