#ifndef INDEXING_SUBSTITUTION_TREE_FAST_WALK_HPP
#define INDEXING_SUBSTITUTION_TREE_FAST_WALK_HPP

#include "Indexing/SubstitutionTree.hpp"
#include "Kernel/Term.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace Indexing {

// The depth-first walk that the fast one-way iterators of a substitution
// tree share: from an intermediate root down to the leaves whose paths a
// one-way matcher accepts, handing out the leaves' entries.
//
// At each intermediate node the derived iterator picks the child to try
// first and possibly a pending choice, the place of the next child worth
// trying there (a slot of an array node's child array, or a skip-list
// place of a skip-list node). Pending choices wait on a stack, with the
// node's child variable and kind beside them. While a node has a pending
// choice, the matcher's undo stack holds a separator for it, so that
// retrying takes back exactly the bindings made below that node. An array
// node with a single child is passed through without a choice.
//
// Invariants between advances: the choice stack, the kinds and the
// matcher's separators are equally many and correspond from the bottom
// up; the choice variables hold the child variable of each choice in the
// same order.
//
// Derived supplies:
//   Matcher& matcher(), where Matcher has
//     bool matchChild(unsigned specialVar, Kernel::TermList nodeTerm, bool separate)
//     void undoToSeparator();
//   Node* chooseChild(IntermediateNode* n, void*& pending): the child of n to
//     try first (null for none) and the pending choice (null for none), a
//     place whose child passes retries();
//   static bool retries(Node* child): whether a later child of a node is
//     tried after the first choice;
//   void leafReached(): called when the walk stops at a leaf.
template <class Derived>
class SubstitutionTreeFastWalk : public Lib::IteratorCore<SubstitutionTree::QueryResult> {
public:
  using Node = SubstitutionTree::Node;
  using IntermediateNode = SubstitutionTree::IntermediateNode;
  using ArrayNode = SubstitutionTree::UArrIntermediateNode;
  using ListNode = SubstitutionTree::SListIntermediateNode;
  using ChildPlace = SubstitutionTree::SListIntermediateNode::ChildPlace;
  using Leaf = SubstitutionTree::Leaf;
  using LeafData = SubstitutionTree::LeafData;

  bool hasNext() override {
    while (!_entries.hasNext()) {
      if (!advanceToLeaf()) {
        return false;
      }
    }
    return true;
  }

protected:
  SubstitutionTreeFastWalk(Node* root, Kernel::Term* query, bool retrieveSubstitutions)
      : _literalRetrieval(query->isLiteral()),
        _retrieveSubstitutions(retrieveSubstitutions),
        _atLeaf(false),
        _entries(SubstitutionTree::LDIterator::getEmpty()),
        _root(root),
        _choices(64),
        _choiceVariables(64),
        _choiceKinds(64) {}

  // The next entry; hasNext must have answered true.
  LeafData& nextEntry() {
    while (!_entries.hasNext() && advanceToLeaf()) {
    }
    return _entries.next();
  }

  // The first slot from `from` on whose child passes retries(); the null
  // slot that ends the array when there is none.
  static Node** retrySlot(Node** from) {
    while (*from && !Derived::retries(*from)) {
      from++;
    }
    return from;
  }

  // The place itself when it exists and its child passes retries().
  static ChildPlace* retryPlace(ChildPlace* place) {
    return place && Derived::retries(place->value) ? place : nullptr;
  }

  bool _literalRetrieval;
  bool _retrieveSubstitutions;

private:
  Derived& derived() { return static_cast<Derived&>(*this); }

  // Chooses the child to enter below n; pushes n's child variable when a
  // child is chosen and the pending choice with n's kind when there is one.
  // Answers the chosen child (or null) in n and whether a choice was pushed.
  bool openNode(Node*& n) {
    IntermediateNode* in = static_cast<IntermediateNode*>(n);
    void* pending = nullptr;
    n = derived().chooseChild(in, pending);
    if (n) {
      _choiceVariables.push(in->childVar);
    }
    if (!pending) {
      return false;
    }
    _choices.push(pending);
    _choiceKinds.push(in->algorithm());
    return true;
  }

  // Takes the top choice's child; the next child worth trying at the same
  // node, if any, becomes the new top choice (separate is then set).
  Node* takeChoice(bool& separate) {
    void* place = _choices.pop();
    Node* child;
    void* following;
    if (_choiceKinds.top() == SubstitutionTree::LIST_NODE) {
      Node** slot = static_cast<Node**>(place);
      child = *slot;
      Node** next = retrySlot(slot + 1);
      following = *next ? next : nullptr;
      if (following) {
        // The walk below child leaves time to fetch the next child.
        __builtin_prefetch(*next);
      }
    } else {
      ChildPlace* p = static_cast<ChildPlace*>(place);
      child = p->value;
      following = retryPlace(p->next());
      if (following) {
        __builtin_prefetch(following);
      }
    }
    separate = following != nullptr;
    if (separate) {
      _choices.push(following);
    } else {
      _choiceKinds.pop();
    }
    return child;
  }

  // The child variable of the node whose child is being matched: it stays
  // in place while the node has a pending choice.
  unsigned choiceVariable(bool separate) { return separate ? _choiceVariables.top() : _choiceVariables.pop(); }

  void undoIfChoicePending() {
    if (_choices.isNonEmpty()) {
      derived().matcher().undoToSeparator();
    }
  }

  // Walks on to the next leaf whose path matches; false when there is none.
  bool advanceToLeaf() {
    auto& matcher = derived().matcher();
    Node* c = nullptr;
    bool separate = false;
    bool backtrack;
    if (_atLeaf) {
      if (_choices.isEmpty()) {
        return false;
      }
      matcher.undoToSeparator();
      _atLeaf = false;
      backtrack = true;
    } else {
      if (!_root) {
        return false;
      }
      c = _root;
      _root = nullptr;
      separate = openNode(c);
      backtrack = c == nullptr;
    }
    for (;;) {
      if (backtrack) {
        if (_choices.isEmpty()) {
          return false;
        }
        c = takeChoice(separate);
      }
      backtrack = true;
      if (!matcher.matchChild(choiceVariable(separate), c->term, separate)) {
        // A failed separate match has taken its own bindings back.
        if (!separate) {
          undoIfChoicePending();
        }
        continue;
      }
      // Descend from c through single children until a leaf or a node
      // that needs a choice.
      for (;;) {
        if (c->isLeaf()) {
          _entries = static_cast<Leaf*>(c)->allEntries();
          _atLeaf = true;
          derived().leafReached();
          return true;
        }
        if (c->algorithm() == SubstitutionTree::LIST_NODE && static_cast<ArrayNode*>(c)->childCount() == 1) {
          ArrayNode* only = static_cast<ArrayNode*>(c);
          Node* child = only->childArray()[0];
          if (!matcher.matchChild(only->childVar, child->term, false)) {
            undoIfChoicePending();
            break;
          }
          c = child;
          continue;
        }
        separate = openNode(c);
        if (!c) {
          undoIfChoicePending();
          break;
        }
        backtrack = false;
        break;
      }
    }
  }

  bool _atLeaf;
  SubstitutionTree::LDIterator _entries;
  // The root until the first advance enters it.
  Node* _root;
  // Pending choices: Node** into a child array for LIST_NODE nodes,
  // ChildPlace* for SKIPLIST_NODE nodes, told apart by _choiceKinds.
  Lib::Stack<void*> _choices;
  Lib::Stack<unsigned> _choiceVariables;
  Lib::Stack<unsigned> _choiceKinds;
};

} // namespace Indexing

#endif
