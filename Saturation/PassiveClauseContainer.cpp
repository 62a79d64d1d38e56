#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

PassiveClauseContainer* PassiveClauseContainer::s_registered = nullptr;

PassiveClauseContainer::~PassiveClauseContainer() {
  if (s_registered == this) {
    s_registered = nullptr;
  }
}

} // namespace Saturation
