#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

PassiveClauseContainer* PassiveClauseContainer::registeredInstance = nullptr;

// A container that goes away while registered takes its registration along.
PassiveClauseContainer::~PassiveClauseContainer() {
  if (registeredInstance == this) {
    registeredInstance = nullptr;
  }
}

void PassiveClauseContainer::updateLimits(int64_t) {}

} // namespace Saturation
