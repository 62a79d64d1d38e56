#ifndef INFERENCES_BDD_MARKING_SUBSUMPTION_HPP
#define INFERENCES_BDD_MARKING_SUBSUMPTION_HPP

#include "Kernel/ClauseIterator.hpp"

namespace Kernel {
class Clause;
}

namespace Inferences {

// Retires clauses whose propositional part carries a mark. A derived clause
// without literals whose propositional part is the BDD b states b outright,
// so b's node is marked; the BDD operations pass marks on to the nodes they
// build, and a clause whose propositional part is marked counts as
// subsumed.
//
// A plain record held by the saturation algorithm, which calls init when
// its main loop starts, markClause for new clauses whose literals are all
// propositional, isMarked before activating a clause and before a new
// clause enters the unprocessed container, and runPass each time the
// unprocessed clauses have all been processed.
//
// The pass walks a container only on the first call whose count of calls
// since that container was last walked exceeds the square root of the
// container's size: every floor(sqrt(size)) + 1 calls while the size stays
// the same, every call while the container is empty. Its call counters,
// seen set and removal stack are function-local statics shared by every
// instance and kept across saturation runs; runPass is not re-entrant.
class BDDMarkingSubsumption {
public:
  // What the pass reads and changes of the algorithm's containers.
  class Containers {
  public:
    virtual ~Containers() {}
    virtual unsigned activeClauseCount() = 0;
    virtual unsigned passiveClauseCount() = 0;
    // The clauses held by the generating literal index, one entry per
    // indexed literal, so a clause may come several times.
    virtual Kernel::ClauseIterator activeClauses() = 0;
    virtual Kernel::ClauseIterator passiveClauses() = 0;
    virtual void removeActiveOrPassiveClause(Kernel::Clause* c) = 0;
  };

  BDDMarkingSubsumption() : _salg(nullptr) {}

  void init(Containers* salg) { _salg = salg; }

  // Marks the propositional part of a clause without literals, unless it is
  // the constant false node (the empty clause proper).
  void markClause(Kernel::Clause* c);
  // Whether the clause's propositional part is marked; each true answer is
  // counted in "Subsumed by BDD marking". A clause without a BDD node is not
  // marked.
  bool isMarked(Kernel::Clause* c);
  // Looks through the active, then the passive clauses when their turn has
  // come, and retires every marked one: it leaves its container and gets
  // the constant true node, counted in "Subsumed by BDD marking".
  void runPass();

private:
  Containers* _salg;
};

} // namespace Inferences

#endif
