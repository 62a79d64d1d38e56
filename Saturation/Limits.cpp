#include "Saturation/Limits.hpp"

#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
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
    if (maxWeight == -1) {
      _maxNonGoalWeight = -1;
    } else {
      // A coefficient near 0 makes the quotient exceed every int (up to
      // infinity); the limit then stays at the largest int. Stored, so that
      // it is rounded to single precision also where the floating-point
      // unit computes wider.
      volatile float quotient =
          static_cast<float>(maxWeight) / Lib::globalContext.options->nongoalWeightCoefficient();
      _maxNonGoalWeight = Lib::Int::truncateToIntRange(quotient);
    }
  }
  changedEvent.fire(change);
}

} // namespace Saturation
