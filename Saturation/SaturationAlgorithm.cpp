#include "Saturation/SaturationAlgorithm.hpp"

#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

SaturationAlgorithm* SaturationAlgorithm::currentInstance = nullptr;

SaturationAlgorithm::SaturationAlgorithm(PassiveClauseContainer* passive) : _passive(passive) {
  currentInstance = this;
  PassiveClauseContainer::registerInstance(passive);
}

SaturationAlgorithm::~SaturationAlgorithm() {
  currentInstance = nullptr;
  PassiveClauseContainer::registerInstance(nullptr);
}

} // namespace Saturation
