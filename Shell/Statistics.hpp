#ifndef SHELL_STATISTICS_HPP
#define SHELL_STATISTICS_HPP

#include <cstdint>
#include <ostream>

#include "Lib/PoolAllocator.hpp"

namespace Kernel {
class Unit;
}

namespace Shell {

// The step of the run the prover is in; set by the driver, preprocessing and
// saturation as they move on, kept and printed by the statistics.
enum class ExecutionPhase : unsigned {
  INITIALIZATION = 0,
  PARSING = 1,
  PROPERTY_SCANNING = 2,
  NORMALIZATION = 3,
  SINE_SELECTION = 4,
  INCLUDING_THEORY_AXIOMS = 5,
  PREPROCESSING_1 = 6,
  UNUSED_PREDICATE_DEFINITION_REMOVAL = 7,
  PREPROCESSING_2 = 8,
  NAMING = 9,
  PREPROCESSING_3 = 10,
  CLAUSIFICATION = 11,
  FUNCTION_DEFINITION_ELIMINATION = 12,
  INEQUALITY_SPLITTING = 13,
  EQUALITY_RESOLUTION_WITH_DELETION = 14,
  EQUALITY_PROXY = 15,
  GENERAL_SPLITTING = 16,
  SATURATION = 17,
  FINALIZATION = 18,
  UNKNOWN = 19
};

// What a run did: counters raised directly by the code doing the work, how
// the run ended and the phase it is in. One instance lives for the whole
// process and is never reset; a forked child counts on from the values it
// inherited. Every counter starts at 0.
class Statistics {
public:
  USE_POOL_ALLOCATOR(Statistics)

  enum TerminationReason {
    REFUTATION = 0,
    SATISFIABLE = 1,
    REFUTATION_NOT_FOUND = 2,
    UNKNOWN = 3,
    TIME_LIMIT = 4,
    MEMORY_LIMIT = 5
  };

  // All counters 0, reason UNKNOWN, no refutation, phase INITIALIZATION.
  Statistics() = default;

  // What print takes from the options. enabled: `statistics` is not none;
  // completeStrategy: the options keep the calculus complete, the problem
  // has no interpreted symbols and no colours (Lib::GlobalContext::completeStrategy;
  // decides the wording of REFUTATION_NOT_FOUND); timeStatistics: the global options
  // exist and `time_statistics` is on.
  struct PrintSettings {
    bool enabled = true;
    bool completeStrategy = true;
    bool timeStatistics = false;
  };

  // Writes the statistics block to out; nothing at all unless
  // settings.enabled. The one-argument form uses the default settings.
  void print(std::ostream& out, const PrintSettings& settings) const;
  void print(std::ostream& out) const;

  // The printed name of a phase; "Invalid ExecutionPhase value" for values
  // beyond the last one.
  static const char* phaseName(ExecutionPhase phase);

  // Hooks to the run environment, wired by the global context once the run
  // stopwatch and the time counters exist. elapsedMilliseconds gives the run
  // stopwatch's reading for "Time elapsed" (default: always 0);
  // printTimeReport writes the time-counter report after the block when
  // time statistics are on (default: writes nothing).
  using ElapsedMillisecondsFunction = int (*)();
  using TimeReportFunction = void (*)(std::ostream& out);
  static ElapsedMillisecondsFunction elapsedMilliseconds;
  static TimeReportFunction printTimeReport;

  uint32_t inputClauses = 0;
  uint32_t inputFormulas = 0;
  // Names introduced by subformula naming; never printed.
  uint32_t formulaNames = 0;
  uint32_t initialClauses = 0;
  uint32_t splitInequalities = 0;
  uint32_t purePredicates = 0;
  uint32_t unusedPredicateDefinitions = 0;
  uint32_t functionDefinitions = 0;
  uint32_t selectedBySine = 0;
  uint32_t sineIterations = 0;
  uint32_t factoring = 0;
  uint32_t resolution = 0;
  uint32_t forwardSuperposition = 0;
  uint32_t backwardSuperposition = 0;
  uint32_t selfSuperposition = 0;
  uint32_t equalityFactoring = 0;
  uint32_t equalityResolution = 0;
  uint32_t duplicateLiterals = 0;
  uint32_t trivialInequalities = 0;
  uint32_t forwardSubsumptionResolution = 0;
  uint32_t backwardSubsumptionResolution = 0;
  uint32_t forwardDemodulations = 0;
  uint32_t forwardDemodulationsToEqTaut = 0;
  uint32_t backwardDemodulations = 0;
  uint32_t backwardDemodulationsToEqTaut = 0;
  uint32_t forwardLiteralRewrites = 0;
  uint32_t condensations = 0;
  uint32_t evaluations = 0;
  uint32_t interpretedSimplifications = 0;
  uint32_t simpleTautologies = 0;
  uint32_t equationalTautologies = 0;
  uint32_t forwardSubsumed = 0;
  uint32_t backwardSubsumed = 0;
  uint32_t subsumedEmptyClauses = 0;
  uint32_t emptyClauseSubsumptions = 0;
  uint32_t subsumedByMarking = 0;
  uint32_t generatedClauses = 0;
  uint32_t passiveClauses = 0;
  uint32_t activeClauses = 0;
  uint32_t discardedNonRedundantClauses = 0;
  uint32_t inferencesSkippedDueToColors = 0;
  uint32_t finalPassiveClauses = 0;
  uint32_t finalActiveClauses = 0;
  uint32_t reactivatedClauses = 0;
  uint32_t splitClauses = 0;
  uint32_t splitComponents = 0;
  uint32_t uniqueComponents = 0;
  uint32_t splitNames = 0;
  uint32_t bddPropClauses = 0;
  uint32_t satClauses = 0;
  uint32_t backtrackingSplits = 0;
  uint32_t backtrackingSplitsRefuted = 0;
  uint32_t backtrackingSplitsRefutedZeroLevel = 0;

  TerminationReason terminationReason = UNKNOWN;
  // The empty clause that ended the search; null until then. Not owned.
  Kernel::Unit* refutation = nullptr;
  ExecutionPhase phase = ExecutionPhase::INITIALIZATION;
};

} // namespace Shell

#endif
