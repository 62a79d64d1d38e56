#include "Saturation/SaturationAlgorithm.hpp"

#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

SaturationAlgorithm* SaturationAlgorithm::currentInstance = nullptr;

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive) : SaturationAlgorithm(passive, nullptr) {}

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
    : _passive(passive), _selector(selector) {
  PassiveClauseContainer::registerInstance(passive);
  currentInstance = this;
}

SaturationAlgorithm::~SaturationAlgorithm() {
  currentInstance = nullptr;
  PassiveClauseContainer::registerInstance(nullptr);
  delete _selector;
}

Kernel::Ordering* SaturationAlgorithm::getOrdering() const { return Kernel::Ordering::globalInstance(); }

} // namespace Saturation
