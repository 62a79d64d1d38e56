/*
 * Keeps the static tables behind the scoped counters: per unit, a total and the moment the current
 * run began. The first counter object to start triggers initialize, which asks the environment
 * whether statistics are on and otherwise clears enabled, so that later objects skip start and
 * stop. start and stop move one unit between stopped and running, and hand the clock to OTHER and
 * back when the number of running units leaves or reaches 0. printReport reads the same tables
 * without changing them, so it can run while units are still counting.
 */
#include "Lib/TimeCounters.hpp"

#include "Lib/MilliClock.hpp"

namespace Lib {

namespace {

// Defaults that make both function pointers callable before real ones are installed.
bool timeStatisticsOff() { return false; }
int noRunTime() { return 0; }

// Indexed by the value of Unit, so a new unit needs its name at the same position; the assertion
// below checks the number of names, not their order.
const char* const unitNames[] = {"parsing",
                                 "preprocessing",
                                 "sine selection",
                                 "BDD operations",
                                 "BDD clausification",
                                 "SAT solver",
                                 "term sharing",
                                 "simplifying unit clause index maintenance",
                                 "forward subsumption index maintenance",
                                 "binary resolution index maintenance",
                                 "backward subsumption index maintenance",
                                 "backward superposition index maintenance",
                                 "forward superposition index maintenance",
                                 "backward demodulation index maintenance",
                                 "forward demodulation index maintenance",
                                 "splitting component index maintenance",
                                 "literal rewrite rule index maintenance",
                                 "LRS limit maintenance",
                                 "condensation",
                                 "interpreted evaluation",
                                 "interpreted simplification",
                                 "forward subsumption",
                                 "forward subsumption resolution",
                                 "backward subsumption",
                                 "backward subsumption resolution",
                                 "forward demodulation",
                                 "backward demodulation",
                                 "forward literal rewriting",
                                 "resolution",
                                 "superposition",
                                 "BDD marking subsumption",
                                 "consequence finding",
                                 "other"};
static_assert(sizeof(unitNames) / sizeof(unitNames[0]) == TimeCounters::UNIT_COUNT,
              "one printed name per unit");

// Uses -1 as the stopped mark because 0 is a real start time: OTHER starts there.
constexpr std::array<int, TimeCounters::UNIT_COUNT> allStopped() {
  std::array<int, TimeCounters::UNIT_COUNT> starts{};
  for (size_t i = 0; i < starts.size(); i++) {
    starts[i] = -1;
  }
  return starts;
}

int now() { return TimeCounters::environment.elapsedMilliseconds(); }

} // namespace

TimeCounters::Environment TimeCounters::environment = {&timeStatisticsOff, &noRunTime};
// Starts out true so that the first counter object gets as far as start, where initialize settles
// the real value.
bool TimeCounters::enabled = true;
bool TimeCounters::initialized = false;
std::array<int, TimeCounters::UNIT_COUNT> TimeCounters::totals{};
std::array<int, TimeCounters::UNIT_COUNT> TimeCounters::starts = allStopped();
int TimeCounters::runningCount = 0;

// The unit must be below UNIT_COUNT; NONE has no entry in the table.
const char* TimeCounters::unitName(Unit unit) { return unitNames[unit]; }

// Leaves runningCount alone: reinitialize calls this while counter objects are alive, and each of
// them will still decrement the count when it stops.
void TimeCounters::initialize() {
  initialized = true;
  if (!environment.timeStatistics()) {
    enabled = false;
    return;
  }
  totals.fill(0);
  starts = allStopped();
  // OTHER counts from the start of the run.
  starts[OTHER] = 0;
}

void TimeCounters::reinitialize() {
  // Remembered first, because initialize marks the units as stopped.
  std::array<bool, UNIT_COUNT> wasRunning;
  for (int u = 0; u < UNIT_COUNT; u++) {
    wasRunning[u] = starts[u] != -1;
  }
  initialize();
  if (!enabled) {
    return;
  }
  int time = now();
  // Objects alive across the reset still hold their unit and will subtract its start in stop, so a
  // unit left at -1 would be charged a wrong time.
  for (int u = 0; u < OTHER; u++) {
    if (wasRunning[u]) {
      starts[u] = time;
    }
  }
  // OTHER stays paused while units run, whatever initialize set.
  if (runningCount > 0) {
    starts[OTHER] = -1;
  } else if (wasRunning[OTHER]) {
    // If OTHER was not running either, and no unit is, the 0 set by initialize stays.
    starts[OTHER] = time;
  }
}

void TimeCounters::start(Unit unit) {
  if (!initialized) {
    initialize();
    if (!enabled) {
      return;
    }
  }
  // Returning before _unit is set leaves this object at NONE, so its stop does nothing and the
  // enclosing object's count goes on.
  if (starts[unit] != -1) {
    // Started by an enclosing object, which counts the time.
    return;
  }
  int time = now();
  _unit = unit;
  starts[unit] = time;
  // The first running unit closes OTHER's stretch: if parsing starts at 150 ms as the first unit
  // of the run, OTHER gets 150 - 0.
  if (runningCount == 0) {
    totals[OTHER] += time - starts[OTHER];
    starts[OTHER] = -1;
  }
  runningCount++;
}

void TimeCounters::stop() {
  // Also keeps NONE, which lies beyond the arrays, from being used as an index.
  if (_unit == NONE) {
    return;
  }
  int time = now();
  totals[_unit] += time - starts[_unit];
  starts[_unit] = -1;
  _unit = NONE;
  runningCount--;
  // Reuses the time read above, so no millisecond is lost between the unit's end and OTHER's
  // start.
  if (runningCount == 0) {
    starts[OTHER] = time;
  }
}

void TimeCounters::printUnit(Unit unit, std::ostream& out) {
  bool running = starts[unit] != -1;
  if (!running && totals[unit] == 0) {
    return;
  }
  // Adds the unfinished stretch of a running unit to the printed figure only; its total is updated
  // later, in stop.
  int time = totals[unit] + (running ? now() - starts[unit] : 0);
  out << unitName(unit) << ": ";
  MilliClock::printMilliseconds(out, time);
  out << "\n";
}

void TimeCounters::printReport(std::ostream& out) {
  out << "Time measurement results:\n";
  for (int u = 0; u < UNIT_COUNT; u++) {
    printUnit(static_cast<Unit>(u), out);
  }
  out << "\n";
}

} // namespace Lib
