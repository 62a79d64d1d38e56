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
  int64_t activations = Lib::globalContext.statistics->activeClauses;
  int64_t now = Lib::globalContext.runTimer ? Lib::globalContext.runTimer->elapsedMilliseconds() : 0;
  int64_t spent = now - startTime();
  int64_t timeLimit = options.timeLimitInDeciseconds();
  if (static_cast<int64_t>(options.lrsFirstTimeCheck()) * timeLimit > spent) {
    return -1;
  }
  int64_t limit = options.simulatedTimeLimit() ? options.simulatedTimeLimit() : timeLimit;
  int64_t remaining = limit * 100 - now;
  if (remaining <= 0 || activations <= 10 || spent <= 0) {
    return -1;
  }
  return activations * remaining / spent;
}

void LRS::onUnprocessedSelected(Kernel::Clause* c) {
  Otter::onUnprocessedSelected(c);
  if (!shouldUpdateLimits()) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::LRS_LIMIT_MAINTENANCE);
  int64_t estimate = estimatedReachableCount();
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
