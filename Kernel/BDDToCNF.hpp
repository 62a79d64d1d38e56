#ifndef KERNEL_BDDTOCNF_HPP
#define KERNEL_BDDTOCNF_HPP

#include "Kernel/BDDNode.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"
#include "SAT/SATClause.hpp"

namespace Kernel {

// Turns BDD nodes into SAT clauses. Each clause forbids one path from the
// node to the false node: the path's decisions, negated, deepest first.
//
// With subsumption resolution, the literal of a node one of whose children
// is the false node is left out of the clauses of its other branch. With
// naming, every subdiagram reached from more than one place gets a fresh
// SAT variable, defined once by clauses "name implies subdiagram", and
// other clauses stop at the name.
//
// Invariants: both maps only grow, so names and SAT variables handed out
// stay valid for the object's life; without naming the SAT variable of a
// decision is its BDD variable and nodeNameMap stays empty; with naming BDD
// variables and node names share one numbering below nextSatVariable.
//
// The walks use function-local scratch storage shared by every object:
// clausify is not re-entrant.
class BDDToCNF {
public:
  BDDToCNF(bool subsumptionResolution, bool naming);
  BDDToCNF(const BDDToCNF&) = delete;
  BDDToCNF& operator=(const BDDToCNF&) = delete;

  // Pushes the clauses of a non-constant node onto out (with naming, the
  // definitions of the names it makes come first). The clauses belong to
  // the caller.
  void clausify(BDDNode* node, Lib::Stack<SAT::SATClause*>& out);

  // The number of SAT variables that the clauses made so far need,
  // counting variable 0.
  unsigned varCount() const { return withNaming ? nextSatVariable : maxBddVariable + 1; }

private:
  friend class BDDToCNFTestAccess;

  // One non-constant node on the current walk path. Its decision is
  // variable = false when secondDone == firstIsThen, true otherwise.
  struct PathEntry {
    BDDNode* node;
    // The walk went into the then-child first.
    bool firstIsThen;
    // The walk is in (or done with) the second branch, or the node has only
    // one branch to walk.
    bool secondDone;
    // The node's literal is left out of clauses made below it.
    bool dropped;
  };
  typedef Lib::Stack<PathEntry> Path;

  void clausifyNode(BDDNode* node, Lib::Stack<SAT::SATClause*>& out, unsigned definedName);
  void clausifyPlain(BDDNode* node, Lib::Stack<SAT::SATClause*>& out, unsigned definedName);
  void clausifyResolving(BDDNode* node, Lib::Stack<SAT::SATClause*>& out, unsigned definedName);
  // The clause of the path's decisions (dropped entries skipped), then the
  // positive literal of reachedName, then the negative one of definedName;
  // a name of 0 stands for none.
  SAT::SATClause* makeClause(unsigned definedName, const Path& path, size_t droppedCount, unsigned reachedName);
  unsigned satVariable(unsigned bddVariable);
  // The SAT variable naming the node, or 0.
  unsigned nameOf(BDDNode* node) const;
  void nameSharedNodes(BDDNode* node, Lib::Stack<SAT::SATClause*>& out);

  unsigned nextSatVariable;
  unsigned maxBddVariable;
  bool withSubsumptionResolution;
  bool withNaming;
  Lib::DHMap<BDDNode*, unsigned> nodeNameMap;
  Lib::DHMap<unsigned, unsigned> satVariableOf;
};

} // namespace Kernel

#endif
