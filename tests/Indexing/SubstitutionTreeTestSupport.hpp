#ifndef TESTS_INDEXING_SUBSTITUTION_TREE_TEST_SUPPORT_HPP
#define TESTS_INDEXING_SUBSTITUTION_TREE_TEST_SUPPORT_HPP

// A substitution tree over terms, keyed by top functor the way the term
// tree is, with the helpers the tree tests share.

#include <string>
#include <vector>

#include "Indexing/SubstitutionTree.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/VariableNumbering.hpp"

namespace SubstitutionTreeTestSupport {

using Indexing::SubstitutionTree;
using Kernel::Term;
using Kernel::TermList;

class TestTree : public SubstitutionTree {
public:
  using Node = SubstitutionTree::Node;
  using Leaf = SubstitutionTree::Leaf;
  using LeafData = SubstitutionTree::LeafData;

  TestTree() : SubstitutionTree(1) {}

  Node*& root(unsigned key) { return _nodes[key]; }
  int nextVar() const { return _nextVar; }

  // The entry (no clause, no literal, t) under t's functor.
  void insertTerm(TermList t) { insert(t.term(), LeafData(nullptr, nullptr, t), t.term()->functor()); }
  void removeTerm(TermList t) { remove(t.term(), LeafData(nullptr, nullptr, t), t.term()->functor()); }

  void insert(Term* t, const LeafData& ld, unsigned key) {
    SpecialBindings b;
    bindNormalised(t, b);
    insertEntry(&_nextVar, &_nodes[key], b, ld);
  }
  void remove(Term* t, const LeafData& ld, unsigned key) {
    SpecialBindings b;
    bindNormalised(t, b);
    removeEntry(&_nextVar, &_nodes[key], b, ld);
  }

  Leaf* variantLeaf(Term* t) {
    Node* r = _nodes[t->functor()];
    if (!r) {
      return nullptr;
    }
    SpecialBindings b;
    bindNormalised(t, b);
    return findVariantLeaf(r, b);
  }

  // The terms of the entries a retrieval iterator of kind It answers for q.
  template <class It>
  std::vector<TermList> retrieve(TermList q, bool reversed = false) {
    QueryResultIterator it(new It(&_nextVar, _nodes[q.term()->functor()], q.term(), false, reversed));
    std::vector<TermList> found;
    while (it.hasNext()) {
      found.push_back(it.next().first->term);
    }
    return found;
  }

  bool isEmpty() {
    for (size_t i = 0; i < _nodes.capacity(); i++) {
      if (_nodes[i]) {
        return false;
      }
    }
    return true;
  }

private:
  void bindNormalised(Term* t, SpecialBindings& b) {
    Kernel::VariableNumbering numbering;
    numbering.normalizeTerm(t);
    bindArguments(&_nextVar, numbering.applyToTerm(t), b);
  }
};

// The subtree as text: a node's term ("_" when empty), for an intermediate
// node ":" and its child variable, then its children in container order in
// brackets; a leaf's term and its entry count in braces. Skip-list nodes
// are marked with a leading "*".
inline std::string shape(SubstitutionTree::Node* n) {
  std::string s = n->algorithm() == SubstitutionTree::SKIPLIST_NODE ? "*" : "";
  s += n->term.isEmpty() ? "_" : n->term.toString();
  if (n->isLeaf()) {
    int count = 0;
    SubstitutionTree::LDIterator entries = static_cast<SubstitutionTree::Leaf*>(n)->allEntries();
    while (entries.hasNext()) {
      entries.next();
      count++;
    }
    return s + "{" + std::to_string(count) + "}";
  }
  SubstitutionTree::IntermediateNode* in = static_cast<SubstitutionTree::IntermediateNode*>(n);
  s += ":" + std::to_string(in->childVar) + "[";
  SubstitutionTree::NodeIterator children = in->allChildren();
  bool first = true;
  while (children.hasNext()) {
    s += first ? "" : ", ";
    first = false;
    s += shape(*children.next());
  }
  return s + "]";
}

} // namespace SubstitutionTreeTestSupport

#endif
