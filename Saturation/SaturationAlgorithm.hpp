#ifndef SATURATION_SATURATION_ALGORITHM_HPP
#define SATURATION_SATURATION_ALGORITHM_HPP

#include "Indexing/IndexManager.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/Limits.hpp"

namespace Kernel {
class Clause;
class LiteralSelector;
class Ordering;
} // namespace Kernel

namespace Saturation {

class PassiveClauseContainer;

// The saturation loop. `currentInstance` points to the algorithm that exists
// at the moment (null before the first one is built and after it is
// destroyed); while it exists its passive container is the registered one
// whose queues the clause record keeps in order.
//
// What the engines reach through the algorithm they are attached to: the
// limits (none set at first), the global ordering, the literal selector
// (owned by the algorithm), the index manager (empty at first) and the two
// containers whose events feed the indexes: the generation container for
// the generating indexes, the simplification container for the others.
// An algorithm made without containers follows two event-only containers
// of its own; containers given to it are not owned and must outlive it.
class SaturationAlgorithm {
public:
  // Becomes the current instance and registers the passive container.
  explicit SaturationAlgorithm(PassiveClauseContainer* passive);
  // The same, and takes the literal selector over.
  SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector);
  // The same, with the containers that feed the indexes.
  SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector,
                      ClauseContainer* generation, ClauseContainer* simplification);
  SaturationAlgorithm(const SaturationAlgorithm&) = delete;
  SaturationAlgorithm& operator=(const SaturationAlgorithm&) = delete;
  // Resets the current instance and clears the registration; deletes the
  // literal selector.
  virtual ~SaturationAlgorithm();

  PassiveClauseContainer* passive() const { return _passive; }
  Limits* getLimits() { return &_limits; }
  // The process-wide ordering in force (made on first request).
  Kernel::Ordering* getOrdering() const;
  // Null when the algorithm was made without one.
  Kernel::LiteralSelector* getLiteralSelector() const { return _selector; }
  // The manager of the shared indexes.
  Indexing::IndexManager* getIndexManager() { return &_indexManager; }

  // Hooks of the loop for clauses that reach it from outside the engines'
  // conclusions: a clause to be processed as newly derived, a derivation
  // link, and a clause that survived. The loop variants give them their
  // work; the base does nothing.
  virtual void addNewClause(Kernel::Clause* c);
  virtual void onParenthood(Kernel::Clause* child, Kernel::Clause* parent);
  virtual void onNonRedundantClause(Kernel::Clause* c);

  virtual ClauseContainer* getGenerationClauseContainer() { return _generation; }
  virtual ClauseContainer* getSimplificationClauseContainer() { return _simplification; }

  static SaturationAlgorithm* currentInstance;

private:
  Limits _limits;
  PassiveClauseContainer* _passive;
  Kernel::LiteralSelector* _selector;
  // Event-only stand-ins for containers that were not given.
  ClauseContainer _ownGeneration;
  ClauseContainer _ownSimplification;
  ClauseContainer* _generation;
  ClauseContainer* _simplification;
  Indexing::IndexManager _indexManager;
};

} // namespace Saturation

#endif
