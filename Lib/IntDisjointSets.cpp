#include "Lib/IntDisjointSets.hpp"

#include <cstddef>

namespace Lib {

namespace {

// The pool cannot give out empty blocks, so an empty structure holds none.
int* allocateInts(int n) {
  return n ? static_cast<int*>(PoolAllocator::allocateSized(static_cast<size_t>(n) * sizeof(int)))
           : nullptr;
}

void releaseInts(int* cells, int n) {
  if (cells) {
    PoolAllocator::releaseSized(cells, static_cast<size_t>(n) * sizeof(int));
  }
}

} // namespace

IntDisjointSets::IntDisjointSets(int n)
    : _n(n), _stale(true), _parent(allocateInts(n)), _links(allocateInts(n)), _roots(8) {
  for (int i = 0; i < n; i++) {
    _parent[i] = -1;
  }
}

IntDisjointSets::~IntDisjointSets() {
  releaseInts(_parent, _n);
  releaseInts(_links, _n);
}

int IntDisjointSets::root(int i) {
  if (_parent[i] == -1) {
    return i;
  }
  static Stack<int> pathNodes(8);
  int r = i;
  while (_parent[r] != -1) {
    r = _parent[r];
  }
  // Nodes already pointing at the root need no update.
  for (int node = i; _parent[node] != r; node = _parent[node]) {
    pathNodes.push(node);
  }
  while (pathNodes.isNonEmpty()) {
    _parent[pathNodes.pop()] = r;
  }
  return r;
}

void IntDisjointSets::merge(int a, int b) {
  int ra = root(a);
  int rb = root(b);
  if (ra == rb) {
    return;
  }
  _stale = true;
  if (ra < rb) {
    _parent[rb] = ra;
  } else {
    _parent[ra] = rb;
  }
}

void IntDisjointSets::evalComponents() {
  if (!_stale) {
    return;
  }
  _roots.reset();
  for (int j = 0; j < _n; j++) {
    _links[j] = _parent[j];
  }
  // Every parent is smaller than its child, so when j is reached its parent
  // k already sits in its root's chain; j goes in right after k.
  for (int j = 0; j < _n; j++) {
    int k = _links[j];
    if (k == -1) {
      _roots.push(j);
    } else {
      _links[j] = _links[k];
      _links[k] = j;
    }
  }
  _stale = false;
}

} // namespace Lib
