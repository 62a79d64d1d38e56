#ifndef LIB_TIME_COUNTERS_HPP
#define LIB_TIME_COUNTERS_HPP

#include <array>
#include <ostream>

namespace Lib {

// Attribution of the run's elapsed milliseconds to named activities, when
// the option time_statistics is on. A scoped TimeCounters object adds the
// time from its construction to its destruction (or an earlier stop) to its
// unit. Units do not share time out: a unit started inside another counts
// the same milliseconds too. Time outside every unit goes to OTHER.
//
// Invariants, once initialized and enabled: starts[u] is -1 exactly when u
// is stopped; runningCount is the number of running units other than OTHER;
// OTHER runs exactly when runningCount is 0.
class TimeCounters {
public:
  // In report order.
  enum Unit {
    PARSING = 0,
    PREPROCESSING = 1,
    SINE_SELECTION = 2,
    BDD_OPERATIONS = 3,
    BDD_CLAUSIFICATION = 4,
    SAT_SOLVER = 5,
    TERM_SHARING = 6,
    SIMPLIFYING_UNIT_INDEX_MAINTENANCE = 7,
    FW_SUBSUMPTION_INDEX_MAINTENANCE = 8,
    BINARY_RESOLUTION_INDEX_MAINTENANCE = 9,
    BW_SUBSUMPTION_INDEX_MAINTENANCE = 10,
    BW_SUPERPOSITION_INDEX_MAINTENANCE = 11,
    FW_SUPERPOSITION_INDEX_MAINTENANCE = 12,
    BW_DEMODULATION_INDEX_MAINTENANCE = 13,
    FW_DEMODULATION_INDEX_MAINTENANCE = 14,
    SPLITTING_COMPONENT_INDEX_MAINTENANCE = 15,
    LITERAL_REWRITE_INDEX_MAINTENANCE = 16,
    LRS_LIMIT_MAINTENANCE = 17,
    CONDENSATION = 18,
    INTERPRETED_EVALUATION = 19,
    INTERPRETED_SIMPLIFICATION = 20,
    FORWARD_SUBSUMPTION = 21,
    FORWARD_SUBSUMPTION_RESOLUTION = 22,
    BACKWARD_SUBSUMPTION = 23,
    BACKWARD_SUBSUMPTION_RESOLUTION = 24,
    FORWARD_DEMODULATION = 25,
    BACKWARD_DEMODULATION = 26,
    FORWARD_LITERAL_REWRITING = 27,
    RESOLUTION = 28,
    SUPERPOSITION = 29,
    BDD_MARKING_SUBSUMPTION = 30,
    CONSEQUENCE_FINDING = 31,
    OTHER = 32,
    // A scoped object that counts nothing.
    NONE = 34
  };
  static constexpr int UNIT_COUNT = 33;

  // What the counters read of the run: the option time_statistics and the
  // run stopwatch's elapsed milliseconds. The global context installs its
  // functions; until then time statistics are off.
  struct Environment {
    bool (*timeStatistics)();
    int (*elapsedMilliseconds)();
  };
  static Environment environment;

  // False once time statistics turned out to be off; accounting sites test
  // it before starting and stopping.
  static bool enabled;
  static bool initialized;
  // Milliseconds per unit.
  static std::array<int, UNIT_COUNT> totals;
  // Run milliseconds at which a running unit started; -1 when stopped.
  static std::array<int, UNIT_COUNT> starts;
  static int runningCount;

  explicit TimeCounters(Unit unit) {
    if (enabled) {
      start(unit);
    }
  }
  ~TimeCounters() {
    if (enabled) {
      stop();
    }
  }
  TimeCounters(const TimeCounters&) = delete;
  TimeCounters& operator=(const TimeCounters&) = delete;

  // Ends the counting before the object goes away; the object then holds
  // NONE and its destruction counts nothing more.
  void stop();
  Unit unit() const { return _unit; }

  static void initialize();
  // For a forked slice child, right after its run stopwatch was reset and
  // restarted: clears the totals and starts the running units anew.
  static void reinitialize();
  static void printReport(std::ostream& out);
  static void printUnit(Unit unit, std::ostream& out);
  static const char* unitName(Unit unit);

private:
  void start(Unit unit);

  Unit _unit = NONE;
};

} // namespace Lib

#endif
