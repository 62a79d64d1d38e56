#ifndef KERNEL_BDDMANAGER_HPP
#define KERNEL_BDDMANAGER_HPP

#include <string>

#include "Kernel/BDDNode.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

class Term;

// The one process-wide owner of BDD nodes: it holds the two constants,
// keeps every other node unique, hands out variable numbers and remembers
// which variables stand for predicates.
//
// Invariants: _trueNode is the first member and _falseNode the second, so
// the manager's address is the true node's address; the unique table holds
// every non-constant node ever made, each exactly once; _nextVariable is
// above every variable handed out by freshVariable/newVariable or passed to
// atomic, and never decreases; every key of _predicateOfVariable is a
// variable handed out by newVariable.
//
// Made on first use of instance() and never destroyed; single-threaded and
// not re-entrant.
class BDDManager {
public:
  static BDDManager* instance();

  BDDManager(const BDDManager&) = delete;
  BDDManager& operator=(const BDDManager&) = delete;

  BDDNode* trueNode() { return &_trueNode; }
  BDDNode* falseNode() { return &_falseNode; }
  bool isTrue(const BDDNode* node) const { return node == &_trueNode; }
  bool isFalse(const BDDNode* node) const { return node == &_falseNode; }
  bool isConstant(const BDDNode* node) const { return isTrue(node) || isFalse(node); }

  // The unique node (variable, thenChild, elseChild), made when it does
  // not exist yet. The children must differ and have smaller variables.
  BDDNode* makeNode(unsigned variable, BDDNode* thenChild, BDDNode* elseChild);

  // The node of one variable: (variable, true, false) when positive,
  // (variable, false, true) otherwise. Raises the next variable number past
  // the given one.
  BDDNode* atomic(int variable, bool positive);

  // A fresh variable bound to nothing.
  unsigned freshVariable() { return static_cast<unsigned>(_nextVariable++); }
  // A fresh variable that stands for the given predicate.
  unsigned newVariable(unsigned predicate);

  // The name of the predicate the variable stands for, when it stands for
  // one; out is left alone otherwise.
  bool getVariableName(unsigned variable, std::string& out) const;
  // The bound predicate's name, else "$bdd", the name prefix option and the
  // variable number.
  std::string variableName(unsigned variable) const;

  // Whether the node tests one variable with the two constants as children;
  // positive when its then-child is the true node. Outputs are written only
  // when the answer is true.
  bool isLiteralNode(const BDDNode* node, unsigned& variable, bool& positive) const;

private:
  friend class BDDManagerTestAccess;

  // Open-addressing hash set of node pointers with linear probing. A cell
  // keeps the node's hash code (0 marks an empty cell) so that growth never
  // rehashes and probes compare codes before touching nodes.
  // Invariants: cells..end holds capacity cells, count of them non-empty;
  // after the growth check that starts every search count < threshold <
  // capacity, so a probe always meets an empty cell.
  struct UniqueTable {
    struct Cell {
      unsigned hash;
      BDDNode* node;
    };
    static constexpr unsigned INITIAL_CAPACITY = 31;
    static constexpr unsigned INITIAL_THRESHOLD = 24;

    UniqueTable();
    // The stored node equal to key by (variable, then, else), or key itself
    // after storing it under hash.
    BDDNode* findOrInsert(unsigned hash, BDDNode* key);
    void grow();

    unsigned capacity;
    unsigned count;
    Cell* cells;
    Cell* end;
    unsigned threshold;
  };

  BDDManager();

  static unsigned hashOf(const BDDNode* key);

  // A node record taken in advance; makeNode fills it as its search key
  // and keeps it for the next call unless it became a new node.
  static BDDNode* s_spareNode;

  BDDNode _trueNode;
  BDDNode _falseNode;
  UniqueTable _uniqueTable;
  Lib::DHMap<unsigned, unsigned> _predicateOfVariable;
  // Names and standing-for constants of nodes, used by the node texts.
  Lib::DHMap<BDDNode*, std::string> _nodeNames;
  Lib::DHMap<BDDNode*, Term*> _nodeConstants;
  // Predicate number of "$bddEval"; 0 until it is first needed.
  unsigned _evalPredicate;
  // Number of the next "$bddnode" name.
  unsigned _nextNameNumber;
  // Whether definition lines are written at once or held back.
  bool _printDefinitions;
  Lib::Stack<std::string> _heldDefinitions;
  int _nextVariable;
};

} // namespace Kernel

#endif
