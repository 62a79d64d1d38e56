#ifndef SATURATION_LIMITS_HPP
#define SATURATION_LIMITS_HPP

#include "Lib/SingleParamEvent.hpp"

namespace Saturation {

// How a change of the limits went: both (or the only changed one) narrower,
// both wider, or one narrower and the other wider.
enum LimitsChangeType { LIMITS_TIGHTENED = 1, LIMITS_LOOSENED = 2, LIMITS_MIXED = 3 };

// The maximal age and weight of the clauses still worth keeping, -1 for no
// limit, and the event that tells the containers when they change.
//
// maxNonGoalWeight is the weight limit for clauses derived from axioms only:
// -1 when maxWeight is -1, else maxWeight divided by the option
// nongoal_weight_coefficient (single precision, truncated, at most the
// largest int however small the coefficient). It is
// recomputed only when setLimits changes maxWeight and is meaningless
// before that.
class Limits {
public:
  Limits() : _maxAge(-1), _maxWeight(-1), _maxNonGoalWeight(-1) {}
  Limits(const Limits&) = delete;
  Limits& operator=(const Limits&) = delete;

  int maxAge() const { return _maxAge; }
  int maxWeight() const { return _maxWeight; }
  int maxNonGoalWeight() const { return _maxNonGoalWeight; }
  // At least one limit is set.
  bool limitsActive() const { return _maxAge != -1 || _maxWeight != -1; }

  // Sets both limits and, when either changed, fires changedEvent with the
  // kind of change. A new value is a tightening when the old one was -1 or
  // is larger (so going back to -1 from a real limit counts as one too).
  void setLimits(int maxAge, int maxWeight);

  Lib::SingleParamEvent<LimitsChangeType> changedEvent;

private:
  int _maxAge;
  int _maxWeight;
  int _maxNonGoalWeight;
};

} // namespace Saturation

#endif
