// Insertion into and removal from a substitution tree.

#include <algorithm>
#include <utility>

#include "Indexing/SubstitutionTree.hpp"
#include "Lib/Exception.hpp"

namespace Indexing {

using Kernel::Term;
using Kernel::TermList;
using Lib::Stack;

// A node term taken out of a path during insertion, to be put back lower
// down: special variable `var` takes the value `term` there.
struct SubstitutionTree::PendingSplit {
  PendingSplit(unsigned var, TermList term) : var(var), term(term) {}

  bool nonShared() const { return term.isTerm() && !term.term()->shared(); }
  // Whether this record leaves the heap before o: variables and shared
  // terms before non-shared terms, then larger variable numbers first.
  bool before(const PendingSplit& o) const {
    if (nonShared() != o.nonShared()) {
      return !nonShared();
    }
    return var > o.var;
  }

  unsigned var;
  TermList term;
};

// A binary heap of pending splits, the record that leaves first on top.
class SubstitutionTree::SplitHeap {
public:
  SplitHeap() : _items(4) {}

  bool isEmpty() const { return _items.isEmpty(); }
  void reset() { _items.reset(); }

  void push(const PendingSplit& split) {
    _items.push(split);
    size_t i = _items.size() - 1;
    while (i > 0) {
      size_t parent = (i - 1) / 2;
      if (!_items[i].before(_items[parent])) {
        break;
      }
      std::swap(_items[i], _items[parent]);
      i = parent;
    }
  }

  PendingSplit pop() {
    PendingSplit top = _items[0];
    PendingSplit last = _items.pop();
    size_t n = _items.size();
    if (n == 0) {
      return top;
    }
    _items[0] = last;
    size_t i = 0;
    for (;;) {
      size_t best = i;
      size_t left = 2 * i + 1;
      size_t right = left + 1;
      if (left < n && _items[left].before(_items[best])) {
        best = left;
      }
      if (right < n && _items[right].before(_items[best])) {
        best = right;
      }
      if (best == i) {
        return top;
      }
      std::swap(_items[i], _items[best]);
      i = best;
    }
  }

private:
  Stack<PendingSplit> _items;
};

namespace {

// Pushes the argument pairs of two terms with the same functor so that the
// first pair is popped first.
template <class Position>
void pushArgumentPairs(Stack<std::pair<Position, TermList>>& stack, Term* stored, Term* query) {
  for (unsigned i = stored->arity(); i > 0; i--) {
    stack.push(std::make_pair(Position(stored->nthArgument(i - 1)), *query->nthArgument(i - 1)));
  }
}

TermList boundValue(SubstitutionTree::SpecialBindings& b, unsigned var) {
  TermList value;
  if (!b.find(var, value)) {
    throw Lib::InvalidOperationException("substitution tree: no value for a child variable");
  }
  return value;
}

void setBinding(SubstitutionTree::SpecialBindings& b, unsigned var, TermList value) {
  TermList* cell;
  b.getValuePtr(var, cell);
  *cell = value;
}

} // namespace

void SubstitutionTree::bindArguments(int* nextSpecialVariable, Term* t, SpecialBindings& b) {
  unsigned i = 0;
  for (TermList* arg = t->args(); arg->isNonEmpty(); arg = arg->next(), i++) {
    if (*nextSpecialVariable <= static_cast<int>(i)) {
      *nextSpecialVariable = static_cast<int>(i) + 1;
    }
    b.insert(i, *arg);
  }
}

void SubstitutionTree::insertEntry(int* nextSpecialVariable, Node** rootSlot, SpecialBindings& b,
                                   LeafData ld) {
  Node** pnode = rootSlot;
  if (!*pnode) {
    if (b.isEmpty()) {
      *pnode = makeLeaf();
    } else {
      SpecialBindings::DomainIterator keys(b);
      *pnode = makeIntermediateNode(keys.next());
    }
  }
  if (b.isEmpty()) {
    upgradeLeaf(pnode);
    static_cast<Leaf*>(*pnode)->insert(ld);
    return;
  }

  static SplitHeap pending;
  pending.reset();
  using Pair = std::pair<TermList*, TermList>;
  Stack<Pair> walk(64);

  for (;;) {
    // A single-child array node either lies on the new path anyway (its
    // child agrees with the binding: descend without splitting here) or is
    // taken out of the path, its child moving up and the child's term
    // waiting in the heap to be put back lower down.
    bool postpone = false;
    Node* n = *pnode;
    if (!n->isLeaf() && n->algorithm() == LIST_NODE && n->size() == 1) {
      UArrIntermediateNode* single = static_cast<UArrIntermediateNode*>(n);
      unsigned v = single->childVar;
      Node* child = single->childArray()[0];
      TermList value;
      bool takeOut;
      if (b.find(v, value)) {
        postpone = single->findChild(value, false) != nullptr;
        takeOut = !postpone;
      } else {
        takeOut = !(child->term.isTerm() && !child->term.term()->shared());
      }
      if (takeOut) {
        pending.push(PendingSplit(v, child->term));
        child->term = single->term;
        *pnode = child;
        single->makeEmpty();
        delete single;
        continue;
      }
    }

    if (!postpone) {
      // Put the pending records back above the current node; the last one
      // popped ends up on top.
      while (!pending.isEmpty()) {
        PendingSplit split = pending.pop();
        Node* m = *pnode;
        IntermediateNode* above = makeIntermediateNode(m->term, split.var);
        m->term = split.term;
        *pnode = above;
        *above->findChild(m->term, true) = m;
      }
    }

    // Descend along the binding of the current node's child variable.
    if ((*pnode)->isLeaf()) {
      throw Lib::InvalidOperationException("substitution tree: a path ends before its special variables");
    }
    IntermediateNode* current = static_cast<IntermediateNode*>(*pnode);
    TermList t = boundValue(b, current->childVar);
    b.remove(current->childVar);
    Node** slot = current->findChild(t, true);

    if (!*slot) {
      // A new branch: one node per remaining binding, larger special
      // variables first, then a leaf.
      static Stack<std::pair<unsigned, TermList>> remaining(8);
      remaining.reset();
      SpecialBindings::ItemIterator items(b);
      while (items.hasNext()) {
        remaining.push(items.next());
      }
      std::sort(remaining.begin(), remaining.end(),
                [](const std::pair<unsigned, TermList>& x, const std::pair<unsigned, TermList>& y) {
                  return x.first > y.first;
                });
      TermList pendingTerm = t;
      Node** pendingSlot = slot;
      for (const std::pair<unsigned, TermList>& binding : remaining) {
        IntermediateNode* node = makeIntermediateNode(pendingTerm, binding.first);
        *pendingSlot = node;
        pendingTerm = binding.second;
        pendingSlot = node->findChild(pendingTerm, true);
      }
      remaining.reset();
      Leaf* leaf = makeLeaf(pendingTerm);
      *pendingSlot = leaf;
      leaf->insert(ld);
      upgradeIntermediateNode(pnode);
      return;
    }

    // Generalise the child's term where it disagrees with t: each
    // disagreement becomes a special variable (a new one, recorded as a
    // pending split, unless the stored side is a special variable already)
    // that is bound to t's side.
    Node* k = *slot;
    if (k->term != t) {
      walk.reset();
      walk.push(Pair(&k->term, t));
      while (walk.isNonEmpty()) {
        Pair p = walk.pop();
        TermList stored = *p.first;
        TermList q = p.second;
        if (stored == q) {
          continue;
        }
        if (TermList::sameTop(stored, q)) {
          Term* st = stored.term();
          if (st->shared()) {
            st = st->cloneNonShared();
            *p.first = TermList(st);
          }
          pushArgumentPairs(walk, st, q.term());
          continue;
        }
        unsigned g;
        if (stored.isSpecialVar()) {
          g = stored.var();
        } else {
          g = static_cast<unsigned>((*nextSpecialVariable)++);
          pending.push(PendingSplit(g, stored));
          *p.first = TermList(g, true);
        }
        setBinding(b, g, q);
      }
    }

    if (b.isEmpty()) {
      upgradeLeaf(slot);
      static_cast<Leaf*>(*slot)->insert(ld);
      return;
    }
    pnode = slot;
  }
}

bool SubstitutionTree::bindNodeTerm(TermList nodeTerm, TermList query, SpecialBindings& b) {
  if (nodeTerm == query) {
    return true;
  }
  using Pair = std::pair<TermList, TermList>;
  static Stack<Pair> walk(120);
  walk.reset();
  walk.push(Pair(nodeTerm, query));
  while (walk.isNonEmpty()) {
    Pair p = walk.pop();
    TermList stored = p.first;
    TermList q = p.second;
    if (stored == q) {
      continue;
    }
    if (stored.isSpecialVar()) {
      setBinding(b, stored.var(), q);
      continue;
    }
    if (!TermList::sameTopFunctor(stored, q)) {
      return false;
    }
    Term* st = stored.term();
    Term* qt = q.term();
    for (unsigned i = st->arity(); i > 0; i--) {
      walk.push(Pair(*st->nthArgument(i - 1), *qt->nthArgument(i - 1)));
    }
  }
  return true;
}

void SubstitutionTree::removeEntry(int*, Node** rootSlot, SpecialBindings& b, LeafData ld) {
  static Stack<Node**> history(1000);
  history.reset();
  Node** pnode = rootSlot;
  while (!(*pnode)->isLeaf()) {
    history.push(pnode);
    IntermediateNode* n = static_cast<IntermediateNode*>(*pnode);
    TermList t = boundValue(b, n->childVar);
    pnode = n->findChild(t, false);
    if (!pnode || !bindNodeTerm((*pnode)->term, t, b)) {
      throw Lib::InvalidOperationException("substitution tree: removing an entry that is not stored");
    }
  }

  static_cast<Leaf*>(*pnode)->remove(ld);
  upgradeLeaf(pnode);

  while ((*pnode)->isEmpty()) {
    if (history.isEmpty()) {
      delete *pnode;
      *pnode = nullptr;
      return;
    }
    Node* node = *pnode;
    Node** parentSlot = history.pop();
    static_cast<IntermediateNode*>(*parentSlot)->removeChild(node->term);
    delete node;
    pnode = parentSlot;
    upgradeIntermediateNode(pnode);
  }
}

} // namespace Indexing
