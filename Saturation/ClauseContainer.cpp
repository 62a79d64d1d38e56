#include "Saturation/ClauseContainer.hpp"

namespace Saturation {

// The events' own destructors remove their handlers, the later member
// (removedEvent) first.
ClauseContainer::~ClauseContainer() {}

} // namespace Saturation
