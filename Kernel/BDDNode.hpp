#ifndef KERNEL_BDDNODE_HPP
#define KERNEL_BDDNODE_HPP

namespace Kernel {

// One node of a reduced, ordered binary decision diagram.
//
// Layout: one 32-bit word holding the mark (bit 0) and the variable
// (bits 1-31), a 32-bit depth, then the then-child and else-child pointers.
//
// Invariants: variable 0 only for the manager's two constants, which have
// depth 0 and no children; every other node has two different children
// with smaller variables and depth 1 + the larger child depth; at most one
// node exists per (variable, then-child, else-child), so nodes are compared
// by address. The mark is not part of a node's identity and goes only from
// clear to set. Nodes are made by BDDManager only and never freed.
class BDDNode {
public:
  BDDNode(const BDDNode&) = delete;
  BDDNode& operator=(const BDDNode&) = delete;

  unsigned variable() const { return _variable; }
  unsigned depth() const { return _depth; }
  BDDNode* thenChild() const { return _thenChild; }
  BDDNode* elseChild() const { return _elseChild; }

  // Whether the node's function was derived as the propositional part of
  // an empty clause.
  bool isMarked() const { return _mark; }
  void setMark() { _mark = 1; }

private:
  friend class BDDManager;

  // The zeroed record of a constant node.
  BDDNode() : _mark(0), _variable(0), _depth(0), _thenChild(nullptr), _elseChild(nullptr) {}

  unsigned _mark : 1;
  unsigned _variable : 31;
  unsigned _depth;
  BDDNode* _thenChild;
  BDDNode* _elseChild;
};

} // namespace Kernel

#endif
