#include "Kernel/ClauseQueue.hpp"

#include "Lib/PoolAllocator.hpp"
#include "Lib/Random.hpp"

namespace Kernel {

ClauseQueue::ClauseQueue() : _top(0), _keyed(false) {
  _head.clause = nullptr;
  _head.forward[0] = nullptr;
}

ClauseQueue::~ClauseQueue() { removeAll(); }

ClauseQueue::Key ClauseQueue::keyOf(Clause*) { return Key{{0, 0, 0}}; }

void ClauseQueue::setKeyed(bool keyed) {
  if (isEmpty()) {
    _keyed = keyed;
  }
}

unsigned ClauseQueue::randomLevel() {
  unsigned level = 0;
  while (Lib::Random::getBit()) {
    level++;
  }
  return level;
}

void ClauseQueue::insert(Clause* c) {
  unsigned level = randomLevel();
  if (level > _top) {
    if (_top < MAX_LEVEL) {
      _top++;
      _head.forward[_top] = nullptr;
    }
    level = _top;
  }
  Node* node = static_cast<Node*>(Lib::PoolAllocator::allocateSized(nodeSize(level)));
  node->clause = c;
  if (_keyed) {
    node->key = keyOf(c);
  }

  Node* current = &_head;
  for (unsigned h = _top + 1; h-- > 0;) {
    while (current->forward[h] && !before(c, node->key, current->forward[h])) {
      current = current->forward[h];
    }
    if (h <= level) {
      node->forward[h] = current->forward[h];
      current->forward[h] = node;
    }
  }
}

// On every level the search stops before the first node that is not
// strictly less than c, so it never steps past c's node, whatever the
// levels of the clauses equal to c. Then c is looked for by address in the
// run of clauses equal to it, and unlinked from each level it is on.
bool ClauseQueue::remove(Clause* c) {
  Key key = _keyed ? keyOf(c) : Key{{0, 0, 0}};
  Node* preceding[MAX_LEVEL + 1];
  Node* current = &_head;
  for (unsigned h = _top + 1; h-- > 0;) {
    while (current->forward[h] && after(c, key, current->forward[h])) {
      current = current->forward[h];
    }
    preceding[h] = current;
  }

  Node* node = nullptr;
  for (Node* p = preceding[0]; p->forward[0] && !before(c, key, p->forward[0]); p = p->forward[0]) {
    if (p->forward[0]->clause == c) {
      node = p->forward[0];
      preceding[0] = p;
      break;
    }
  }
  if (!node) {
    return false;
  }

  // The node is on levels 0 to its own level; on each, its predecessor lies
  // in the equal run after preceding[h].
  unsigned level = 0;
  for (unsigned h = 0; h <= _top; h++) {
    Node* p = preceding[h];
    while (p->forward[h] && p->forward[h] != node && !before(c, key, p->forward[h])) {
      p = p->forward[h];
    }
    if (p->forward[h] != node) {
      break;
    }
    p->forward[h] = node->forward[h];
    level = h;
  }
  Lib::PoolAllocator::releaseSized(node, nodeSize(level));
  lowerTop();
  return true;
}

Clause* ClauseQueue::popFirst() {
  Node* node = _head.forward[0];
  _head.forward[0] = node->forward[0];
  unsigned level = 0;
  while (level < _top && _head.forward[level + 1] == node) {
    level++;
    _head.forward[level] = node->forward[level];
  }
  Clause* c = node->clause;
  Lib::PoolAllocator::releaseSized(node, nodeSize(level));
  lowerTop();
  return c;
}

// Bound by the latency of reading each node: the next nodes of levels 1 to
// 3, the ones about 2, 4 and 8 places on, are fetched while the first goes.
void ClauseQueue::removeAll() {
  while (!isEmpty()) {
    for (unsigned h = 1; h <= 3 && h <= _top; h++) {
      __builtin_prefetch(_head.forward[h]);
    }
    popFirst();
  }
}

void ClauseQueue::lowerTop() {
  while (_top > 0 && _head.forward[_top] == nullptr) {
    _top--;
  }
}

} // namespace Kernel
