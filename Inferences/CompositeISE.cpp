/*
 * Offers a clause to its member engines in turn and stops at the first one that changes it.
 */
#include "Inferences/CompositeISE.hpp"

namespace Inferences {

using Kernel::Clause;

void CompositeISE::attach(Saturation::SaturationAlgorithm* salg) {
  ImmediateSimplificationEngine::attach(salg);
  _members.attachAll(salg);
}

void CompositeISE::detach() {
  _members.detachAll();
  ImmediateSimplificationEngine::detach();
}

Clause* CompositeISE::simplify(Clause* cl) {
  if (!cl) {
    return nullptr;
  }
  for (auto* cell = _members.list(); cell; cell = cell->tail()) {
    Clause* result = cell->head()->simplify(cl);
    // Null also differs from cl, so a deletion ends the loop and no member receives null.
    if (result != cl) {
      return result;
    }
  }
  return cl;
}

} // namespace Inferences
