#ifndef LIB_INT_DISJOINT_SETS_HPP
#define LIB_INT_DISJOINT_SETS_HPP

#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Lib {

// Union-find over the integers 0 ... n-1 with a listing of the components.
//
// Invariants: _parent[i] is -1 for a root and otherwise smaller than i, so
// each component's root is its smallest element. When _stale is false,
// _roots holds every root in increasing order and each component is the
// chain r, link(r), link(link(r)), ... ending in -1, in which every member
// follows its parent and, of the children of one node, the larger ones come
// nearer to it (so the order depends on the path compressions done so far);
// merge sets _stale, and the listing is valid again only after
// evalComponents.
class IntDisjointSets {
public:
  USE_POOL_ALLOCATOR(IntDisjointSets)

  explicit IntDisjointSets(int n);
  IntDisjointSets(const IntDisjointSets&) = delete;
  IntDisjointSets& operator=(const IntDisjointSets&) = delete;
  ~IntDisjointSets();

  // The root of i's component, compressing the path to it. Not re-entrant:
  // it shares one scratch stack among all instances.
  int root(int i);
  void merge(int a, int b);

  // Rebuilds the root stack and the member chains after merges.
  void evalComponents();

  // The following are valid after evalComponents.
  int componentCount() const { return static_cast<int>(_roots.size()); }
  // The roots, bottom of the stack (smallest) first.
  const Stack<int>& roots() const { return _roots; }
  // The member after i in its component's chain, or -1 after the last one.
  int link(int i) const { return _links[i]; }

private:
  int _n;
  bool _stale;
  int* _parent;
  int* _links;
  Stack<int> _roots;
};

} // namespace Lib

#endif
