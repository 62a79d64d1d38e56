#ifndef KERNEL_BDDMANAGER_HPP
#define KERNEL_BDDMANAGER_HPP

#include <string>

#include "Kernel/BDDNode.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

class BDDTextNames;
class Formula;
class Literal;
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
  // The predicate the variable stands for, when it stands for one; out is
  // left alone otherwise.
  bool getVariablePredicate(unsigned variable, unsigned& out) const;
  // The bound predicate's name, else "$bdd", the name prefix option and the
  // variable number.
  std::string variableName(unsigned variable) const;

  // Whether the node tests one variable with the two constants as children;
  // positive when its then-child is the true node. Outputs are written only
  // when the answer is true.
  bool isLiteralNode(const BDDNode* node, unsigned& variable, bool& positive) const;

  // Boolean operations. Each runs iteratively over scratch storage of its
  // own that lives for the whole process, so none of them is re-entrant.
  // All throw Lib::TimeLimitExceededException when the time limit has
  // passed during a long computation (polled every 50,000 steps).
  //
  // a | b; the result is marked when a or b is, and so is every node made
  // from a marked pair on the way.
  BDDNode* disjunction(BDDNode* a, BDDNode* b);
  // a & b; the result is marked when both a and b are.
  BDDNode* conjunction(BDDNode* a, BDDNode* b);
  // x | ~y; marks are left alone.
  BDDNode* xOrNonY(BDDNode* x, BDDNode* y);
  // Whether y implies x. A true answer carries y's mark over to x.
  bool isImplied(BDDNode* x, BDDNode* y);

  // Texts and formulas. Nodes testing a variable over two non-constant
  // children are named "$bddnode" + number when first printed, and a line
  // "BDD definition: " name " = " text is written for each name.
  //
  // Compact text: "$true", "$false", a name, or a small expression over
  // variable names and the texts of the children.
  std::string toString(BDDNode* node);
  // The node's name, naming it first when it has none.
  std::string getName(BDDNode* node);
  // Definition lines are written at once while on and held back while off;
  // switching on writes the held lines.
  void setPrintDefinitions(bool on);
  // Writes the line "BDD definition: " variable name " = " text, for a
  // variable that stands for a formula of no predicate.
  void defineVariable(unsigned variable, const std::string& text);
  // The shared constant that stands for the node in formulas.
  Term* constantFor(BDDNode* node);
  // The constant formulas for the constants, else the "$bddEval" atom of
  // the node's constant.
  Formula* toFormula(BDDNode* node);
  // The node that an atom made by toFormula stands for; null for any other
  // atom.
  BDDNode* nodeOfAtom(const Literal* atom) const;
  // Adds to out the variables tested in the node's diagram that out does
  // not hold yet.
  void addVariablesOf(BDDNode* node, Lib::Stack<unsigned>& out) const;
  // The node as a TPTP formula over its variable names, a large shared
  // subdiagram written as a "$bddn" name (BDDTextNames, one table for the
  // process). The definition of each new name is written as a line
  // "fof(bddn" number ",definition,( " name " <=> " formula " ))." like the
  // other definition lines. Proof printers keep tables of their own.
  std::string toTPTPString(BDDNode* node);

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

  enum ApplyOperation { APPLY_OR, APPLY_AND, APPLY_X_OR_NON_Y };
  struct ApplyScratch;
  // The shared iterative procedure of the three Boolean operations.
  BDDNode* apply(ApplyOperation op, BDDNode* a, BDDNode* b, ApplyScratch& scratch);
  // The result of a pair that needs no expansion, or null.
  BDDNode* terminalResult(ApplyOperation op, BDDNode* a, BDDNode* b);

  // Gives the node the next "$bddnode" name (unless it has one already)
  // and writes its definition; returns the new name.
  std::string assignName(BDDNode* node, const std::string& definition);
  void emitDefinition(const std::string& line);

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
  // The reverse of _nodeConstants, by the constant's function number.
  Lib::DHMap<unsigned, BDDNode*> _constantNodes;
  // Predicate number of "$bddEval"; 0 until it is first needed.
  unsigned _evalPredicate;
  // Number of the next "$bddnode" name.
  unsigned _nextNameNumber;
  // Whether definition lines are written at once or held back.
  bool _printDefinitions;
  Lib::Stack<std::string> _heldDefinitions;
  int _nextVariable;
  // The names of toTPTPString; made on first use.
  BDDTextNames* _tptpNames;
};

} // namespace Kernel

#endif
