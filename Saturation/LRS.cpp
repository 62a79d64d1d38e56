/*
 * Turns the activation rate so far into new age and weight limits while saturation runs. A clause
 * taken from the unprocessed container goes through Otter's handling first and is then counted;
 * when the upkeep is due, the estimate goes to the passive container. Limits that come out active
 * are remembered, which settles the completeness answer for the rest of the run.
 */
#include "Saturation/LRS.hpp"

#include "Lib/GlobalContext.hpp"
#include "Lib/Stopwatch.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

bool LRS::shouldUpdateLimits() {
  static unsigned calls = 0;
  calls++;
  if (calls == 500) {
    calls = 0;
    return true;
  }
  if (!getLimits()->limitsActive()) {
    return false;
  }
  if (calls > 50) {
    calls = 0;
    return true;
  }
  return false;
}

int64_t LRS::estimatedReachableCount() {
  const Shell::Options& options = *Lib::globalContext.options;
  int64_t now = Lib::globalContext.runTimer ? Lib::globalContext.runTimer->elapsedMilliseconds() : 0;
  return estimate(Lib::globalContext.statistics->activeClauses, now, now - startTime(), options.lrsFirstTimeCheck(),
                  options.timeLimitInDeciseconds(), options.simulatedTimeLimit());
}

int64_t LRS::estimate(int64_t activations, int64_t now, int64_t spent, int firstTimeCheck, int timeLimit,
                      int simulatedTimeLimit) {
  // A percentage of deciseconds is that share of the limit in milliseconds.
  if (static_cast<int64_t>(firstTimeCheck) * timeLimit > spent) {
    return -1;
  }
  int64_t limit = simulatedTimeLimit ? simulatedTimeLimit : timeLimit;
  int64_t remaining = limit * 100 - now;
  if (remaining <= 0 || activations <= 10 || spent <= 0) {
    return -1;
  }
  // With 200 activations, now 11000, spent 10000 and a limit of 600, remaining is 49000 and the
  // result is 200 * 49000 / 10000 = 980.
  return activations * remaining / spent;
}

void LRS::onUnprocessedSelected(Kernel::Clause* c) {
  Otter::onUnprocessedSelected(c);
  if (!shouldUpdateLimits()) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::LRS_LIMIT_MAINTENANCE);
  int64_t estimate = estimatedReachableCount();
  // Without an estimate the limits stay as they were; 0 is a real estimate and goes through.
  if (estimate < 0) {
    return;
  }
  getPassiveClauseContainer()->updateLimits(estimate);
  if (getLimits()->limitsActive()) {
    _limitsEverActive = true;
  }
}

bool LRS::isComplete() { return !_limitsEverActive && Otter::isComplete(); }

} // namespace Saturation
