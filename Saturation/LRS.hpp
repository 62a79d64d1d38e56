#ifndef SATURATION_LRS_HPP
#define SATURATION_LRS_HPP

#include <cstdint>

#include "Saturation/Otter.hpp"

namespace Saturation {

// The limited resource strategy: an Otter that estimates from the rate of
// activations so far how many more clauses it can activate before the time
// limit and narrows the age and weight limits through the passive
// container so that the clauses out of reach are dropped. The upkeep runs
// on every 500th clause taken from the unprocessed container while no
// limit is set, every 51st once one is. Once the limits have been active
// the run is no longer complete: an empty passive container then means
// REFUTATION_NOT_FOUND.
class LRS : public Otter {
public:
  LRS(PassiveClauseContainer* passive, Kernel::LiteralSelector* selector)
      : Otter(passive, selector), _limitsEverActive(false) {}

  // Counts one call (process-wide); true when the upkeep is due.
  bool shouldUpdateLimits();
  // The activations still in reach at the present rate; -1 when no
  // estimate can be made (too early, too few activations, no time left, or
  // no time spent yet).
  int64_t estimatedReachableCount();
  // The estimate from its inputs: activations so far, milliseconds since
  // the process started and since saturation started, and the options
  // lrs_first_time_check (percent), time_limit and simulated_time_limit
  // (deciseconds; a simulated limit of 0 means none).
  static int64_t estimate(int64_t activations, int64_t now, int64_t spent, int firstTimeCheck, int timeLimit,
                          int simulatedTimeLimit);
  bool limitsEverActive() const { return _limitsEverActive; }

protected:
  void onUnprocessedSelected(Kernel::Clause* c) override;
  bool isComplete() override;

private:
  bool _limitsEverActive;
};

} // namespace Saturation

#endif
