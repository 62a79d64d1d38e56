#include "Saturation/SaturationAlgorithm.hpp"

#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

SaturationAlgorithm* SaturationAlgorithm::currentInstance = nullptr;

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive) : SaturationAlgorithm(passive, nullptr) {}

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
    : SaturationAlgorithm(passive, selector, nullptr, nullptr) {}

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector,
                                         ClauseContainer* generation, ClauseContainer* simplification)
    : _passive(passive),
      _selector(selector),
      _generation(generation ? generation : &_ownGeneration),
      _simplification(simplification ? simplification : &_ownSimplification),
      _indexManager(this) {
  PassiveClauseContainer::registerInstance(passive);
  currentInstance = this;
}

SaturationAlgorithm::~SaturationAlgorithm() {
  currentInstance = nullptr;
  PassiveClauseContainer::registerInstance(nullptr);
  delete _selector;
}

Kernel::Ordering* SaturationAlgorithm::getOrdering() const { return Kernel::Ordering::globalInstance(); }

void SaturationAlgorithm::addNewClause(Kernel::Clause*) {}

void SaturationAlgorithm::onParenthood(Kernel::Clause*, Kernel::Clause*) {}

void SaturationAlgorithm::onNonRedundantClause(Kernel::Clause*) {}

} // namespace Saturation
