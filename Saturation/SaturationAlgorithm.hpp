#ifndef SATURATION_SATURATION_ALGORITHM_HPP
#define SATURATION_SATURATION_ALGORITHM_HPP

#include "Saturation/Limits.hpp"

namespace Indexing {
class IndexManager;
}
namespace Kernel {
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
// (owned by the algorithm) and the index manager (none yet).
class SaturationAlgorithm {
public:
  // Becomes the current instance and registers the passive container.
  explicit SaturationAlgorithm(PassiveClauseContainer* passive);
  // The same, and takes the literal selector over.
  SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector);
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
  // The manager of the shared indexes; null until there is one.
  Indexing::IndexManager* getIndexManager() const { return nullptr; }

  static SaturationAlgorithm* currentInstance;

private:
  Limits _limits;
  PassiveClauseContainer* _passive;
  Kernel::LiteralSelector* _selector;
};

} // namespace Saturation

#endif
