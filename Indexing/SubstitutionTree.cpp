#include "Indexing/SubstitutionTree.hpp"

#include "Kernel/Clause.hpp"
#include "Lib/Exception.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/WhileLimitedIterator.hpp"

namespace Indexing {

using Kernel::Term;
using Kernel::TermList;
using Lib::Comparison;
using Lib::Stack;

namespace {

// The slots [first, afterLast) of a child array.
class SlotIterator {
public:
  SlotIterator(SubstitutionTree::Node** first, SubstitutionTree::Node** afterLast)
      : _next(first), _afterLast(afterLast) {}
  bool hasNext() const { return _next != _afterLast; }
  SubstitutionTree::Node** next() { return _next++; }

private:
  SubstitutionTree::Node** _next;
  SubstitutionTree::Node** _afterLast;
};

// The entries of a skip-list leaf in order. Handing out an entry, it
// fetches ahead the clause of the following entry, which callers read
// first, and the node after that, so that a walk over a large leaf does
// not wait for each record in turn. One pointer, as EntryList::RefIterator,
// so its iterator core takes the same pool blocks.
class LeafEntries {
public:
  using EntryNode = SubstitutionTree::SListLeaf::EntryList::Node;

  explicit LeafEntries(EntryNode* first) : _next(first) {}
  bool hasNext() const { return _next != nullptr; }
  SubstitutionTree::LeafData& next() {
    SubstitutionTree::LeafData& result = _next->value;
    _next = _next->next();
    if (_next) {
      __builtin_prefetch(_next->value.clause);
      __builtin_prefetch(_next->next());
    }
    return result;
  }

private:
  EntryNode* _next;
};
static_assert(sizeof(LeafEntries) == sizeof(SubstitutionTree::SListLeaf::EntryList::RefIterator),
              "leaf iterators must take the pool blocks they always took");

template <typename T>
Comparison compareValues(T a, T b) {
  return a < b ? Lib::LESS : (a > b ? Lib::GREATER : Lib::EQUAL);
}

} // namespace

// ---------------------------------------------------------------- entries

Comparison SubstitutionTree::LDComparator::compare(const LeafData& a, const LeafData& b) {
  if (a.clause && b.clause && a.clause != b.clause) {
    return compareValues(a.clause->number(), b.clause->number());
  }
  if (a.literal && b.literal && a.literal != b.literal) {
    if (a.literal->weight() != b.literal->weight()) {
      return a.literal->weight() > b.literal->weight() ? Lib::LESS : Lib::GREATER;
    }
    return compareValues(reinterpret_cast<uintptr_t>(a.literal), reinterpret_cast<uintptr_t>(b.literal));
  }
  return compareValues(static_cast<uint64_t>(a.term.content()), static_cast<uint64_t>(b.term.content()));
}

// ---------------------------------------------------------------- nodes

SubstitutionTree::Node::~Node() {
  if (term.isTerm()) {
    term.term()->destroyNonShared();
  }
}

int SubstitutionTree::Node::size() const {
  throw Lib::NotImplementedException("Indexing/SubstitutionTree", 137);
}

namespace {

// Nodes awaiting deletion, chained through their term word: a node's own
// term is freed when it joins the chain, so the word is free to hold the
// link, and the walk takes no memory whatever the size of the tree (it runs
// in teardowns after the system refused memory).
class DeletionChain {
public:
  using Node = SubstitutionTree::Node;

  bool isEmpty() const { return _first == nullptr; }

  void add(Node* n) {
    if (n->term.isTerm()) {
      n->term.term()->destroyNonShared();
    }
    n->term = TermList::fromContent(reinterpret_cast<uintptr_t>(_first));
    _first = n;
  }

  Node* take() {
    Node* n = _first;
    _first = reinterpret_cast<Node*>(n->term.content());
    n->term = TermList::empty();
    return n;
  }

private:
  Node* _first = nullptr;
};

// Calls f on every child of n; a slot that an insertion cut short by a
// refused allocation left empty is passed over.
template <class F>
void forEachChild(SubstitutionTree::IntermediateNode* n, F f) {
  if (n->algorithm() == SubstitutionTree::LIST_NODE) {
    SubstitutionTree::UArrIntermediateNode* array = static_cast<SubstitutionTree::UArrIntermediateNode*>(n);
    for (int i = 0; i < array->childCount(); i++) {
      if (array->childArray()[i]) {
        f(array->childArray()[i]);
      }
    }
    return;
  }
  SubstitutionTree::SListIntermediateNode* list = static_cast<SubstitutionTree::SListIntermediateNode*>(n);
  for (SubstitutionTree::SListIntermediateNode::ChildPlace* p = list->childList().first(); p; p = p->next()) {
    if (p->value) {
      f(p->value);
    }
  }
}

} // namespace

void SubstitutionTree::IntermediateNode::destroyChildren() {
  DeletionChain chain;
  // Leaves go at once; intermediate nodes wait in the chain until their
  // children are taken out of them.
  auto release = [&chain](Node* child) {
    if (child->isLeaf()) {
      delete child;
    } else {
      chain.add(child);
    }
  };
  forEachChild(this, release);
  removeAllChildren();
  while (!chain.isEmpty()) {
    IntermediateNode* n = static_cast<IntermediateNode*>(chain.take());
    forEachChild(n, release);
    n->removeAllChildren();
    delete n;
  }
}

SubstitutionTree::UArrIntermediateNode::~UArrIntermediateNode() {
  if (_size) {
    destroyChildren();
  }
}

SubstitutionTree::NodeIterator SubstitutionTree::UArrIntermediateNode::allChildren() {
  return Lib::makeVirtual<Node**>(SlotIterator(_nodes, _nodes + _size));
}

SubstitutionTree::NodeIterator SubstitutionTree::UArrIntermediateNode::variableChildren() {
  return Lib::makeVirtual<Node**>(Lib::FilteredIterator<SlotIterator, IsPtrToVarNodeFn>(
      SlotIterator(_nodes, _nodes + _size), IsPtrToVarNodeFn()));
}

SubstitutionTree::Node** SubstitutionTree::UArrIntermediateNode::findChild(TermList t, bool create) {
  for (int i = 0; i < _size; i++) {
    if (TermList::sameTop(t, _nodes[i]->term)) {
      return &_nodes[i];
    }
  }
  if (!create) {
    return nullptr;
  }
  // Insertion converts the node as soon as it has 4 children, so the slot
  // after the new one is still inside the array.
  Node** slot = &_nodes[_size++];
  _nodes[_size] = nullptr;
  return slot;
}

void SubstitutionTree::UArrIntermediateNode::removeChild(TermList t) {
  for (int i = 0; i < _size; i++) {
    if (TermList::sameTop(t, _nodes[i]->term)) {
      _size--;
      _nodes[i] = _nodes[_size];
      _nodes[_size] = nullptr;
      return;
    }
  }
}

SubstitutionTree::SListIntermediateNode::~SListIntermediateNode() {
  if (!_nodes.isEmpty()) {
    destroyChildren();
  }
}

int SubstitutionTree::SListIntermediateNode::size() const {
  int n = 0;
  for (ChildPlace* p = _nodes.first(); p; p = p->next()) {
    n++;
  }
  return n;
}

SubstitutionTree::NodeIterator SubstitutionTree::SListIntermediateNode::allChildren() {
  return Lib::makeVirtual<Node**>(ChildList::PtrIterator(_nodes));
}

SubstitutionTree::NodeIterator SubstitutionTree::SListIntermediateNode::variableChildren() {
  return Lib::makeVirtual<Node**>(Lib::WhileLimitedIterator<ChildList::PtrIterator, IsPtrToVarNodeFn>(
      ChildList::PtrIterator(_nodes), IsPtrToVarNodeFn()));
}

SubstitutionTree::Node** SubstitutionTree::SListIntermediateNode::findChild(TermList t, bool create) {
  if (!create) {
    return _nodes.find(t);
  }
  bool inserted;
  return _nodes.findOrInsert(t, nullptr, inserted);
}

SubstitutionTree::UListLeaf::~UListLeaf() {
  Lib::List<LeafData>::destroy(_children);
}

SubstitutionTree::LDIterator SubstitutionTree::UListLeaf::allEntries() {
  return Lib::makeVirtual<LeafData&>(Lib::List<LeafData>::RefIterator(_children));
}

void SubstitutionTree::UListLeaf::insert(LeafData ld) {
  Lib::List<LeafData>::push(ld, _children);
  _size++;
}

void SubstitutionTree::UListLeaf::remove(LeafData ld) {
  using Cells = Lib::List<LeafData>;
  if (!_children) {
    return;
  }
  if (_children->head() == ld) {
    Cells::pop(_children);
    _size--;
    return;
  }
  Cells* previous = _children;
  while (previous->tail() && previous->tail()->head() != ld) {
    previous = previous->tail();
  }
  Cells* found = previous->tail();
  if (!found) {
    return;
  }
  previous->setTail(found->tail());
  delete found;
  _size--;
}

SubstitutionTree::LDIterator SubstitutionTree::SListLeaf::allEntries() {
  return Lib::makeVirtual<LeafData&>(LeafEntries(_children.first()));
}

// ---------------------------------------------------------------- the tree

SubstitutionTree::SubstitutionTree(unsigned nodes) : _nextVar(0), _nodes(nodes) {}

SubstitutionTree::~SubstitutionTree() {
  for (size_t i = 0; i < _nodes.capacity(); i++) {
    if (_nodes[i]) {
      delete _nodes[i];
    }
  }
}

void SubstitutionTree::upgradeLeaf(Node** slot) {
  Node* n = *slot;
  if (n->algorithm() != LIST_NODE || n->size() <= 5) {
    return;
  }
  Leaf* old = static_cast<Leaf*>(n);
  SListLeaf* converted = new SListLeaf(old->term);
  {
    LDIterator entries = old->allEntries();
    while (entries.hasNext()) {
      converted->insert(entries.next());
    }
  }
  old->makeEmpty();
  delete old;
  *slot = converted;
}

void SubstitutionTree::upgradeIntermediateNode(Node** slot) {
  Node* n = *slot;
  if (n->algorithm() != LIST_NODE || n->size() <= 3) {
    return;
  }
  IntermediateNode* old = static_cast<IntermediateNode*>(n);
  SListIntermediateNode* converted = new SListIntermediateNode(old->term, old->childVar);
  {
    NodeIterator children = old->allChildren();
    while (children.hasNext()) {
      Node* child = *children.next();
      *converted->findChild(child->term, true) = child;
    }
  }
  old->makeEmpty();
  delete old;
  *slot = converted;
}

} // namespace Indexing
