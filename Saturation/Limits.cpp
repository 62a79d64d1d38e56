#include "Saturation/Limits.hpp"

#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

namespace Saturation {

namespace {

// The kind of change from `old` to `updated`, which differ.
LimitsChangeType changeOf(int old, int updated) {
  return old == -1 || updated < old ? LIMITS_TIGHTENED : LIMITS_LOOSENED;
}

} // namespace

void Limits::setLimits(int maxAge, int maxWeight) {
  bool ageChanged = maxAge != _maxAge;
  bool weightChanged = maxWeight != _maxWeight;
  if (!ageChanged && !weightChanged) {
    return;
  }

  LimitsChangeType change;
  if (ageChanged && weightChanged) {
    LimitsChangeType ageChange = changeOf(_maxAge, maxAge);
    change = ageChange == changeOf(_maxWeight, maxWeight) ? ageChange : LIMITS_MIXED;
  } else {
    change = ageChanged ? changeOf(_maxAge, maxAge) : changeOf(_maxWeight, maxWeight);
  }

  _maxAge = maxAge;
  if (weightChanged) {
    _maxWeight = maxWeight;
    _maxNonGoalWeight =
        maxWeight == -1
            ? -1
            : static_cast<int>(static_cast<float>(maxWeight) / Lib::globalContext.options->nongoalWeightCoefficient());
  }
  changedEvent.fire(change);
}

} // namespace Saturation
