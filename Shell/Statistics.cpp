/*
 * Prints the statistics block of a run: version, termination reason and phase, the non-zero
 * counters, memory and time. The counters are described by constant tables that pair a label with
 * a pointer to a Statistics field, so print is one loop over GROUPS and needs no code per counter.
 * Elapsed time and the optional time report come through two static function pointers, which start
 * out as harmless defaults and can be replaced from outside.
 */
#include "Shell/Statistics.hpp"

#include <cstddef>

#include "Shell/CommandLine.hpp"

namespace Shell {

namespace {

const char* const DASH_LINE = "------------------------------";

// Stand in until real functions are installed, so print can call both pointers without a null
// test.
int noElapsedTime() { return 0; }
void noTimeReport(std::ostream&) {}

// One printed counter: its label and the field holding its value.
struct Counter {
  const char* name;
  // A pointer to member, not to a value: the tables are shared, and print applies the field to the
  // object being printed.
  uint32_t Statistics::*field;
};

// The counters of one block section, printed in this order; a section that
// printed anything is closed by an empty line.
struct Group {
  const Counter* begin;
  const Counter* end;
};

// Takes the length from the array type, so a row added to a table is printed without a count to
// update. CLAUSE_COUNTS, for example, gives N = 11.
template <size_t N>
constexpr Group group(const Counter (&counters)[N]) {
  return Group{counters, counters + N};
}

using S = Statistics;

// A new counter needs a row in one of these tables to show up in the block. The field must be a
// uint32_t to fit Counter.
const Counter CLAUSE_COUNTS[] = {
    {"Active clauses", &S::activeClauses},
    {"Passive clauses", &S::passiveClauses},
    {"Generated clauses", &S::generatedClauses},
    {"Final active clauses", &S::finalActiveClauses},
    {"Final passive clauses", &S::finalPassiveClauses},
    {"Input clauses", &S::inputClauses},
    {"Input formulas", &S::inputFormulas},
    {"Initial clauses", &S::initialClauses},
    {"Discarded non-redundant clauses", &S::discardedNonRedundantClauses},
    {"Inferences skipped due to colors", &S::inferencesSkippedDueToColors},
    {"Reactivated clauses", &S::reactivatedClauses},
};

const Counter PREPROCESSING[] = {
    {"Pure predicates", &S::purePredicates},
    {"Unused predicate definitions", &S::unusedPredicateDefinitions},
    {"Function definitions", &S::functionDefinitions},
    {"Selected by SInE selection", &S::selectedBySine},
    {"SInE iterations", &S::sineIterations},
    {"Splitted inequalities", &S::splitInequalities},
};

const Counter SIMPLIFICATIONS[] = {
    {"Duplicate literals", &S::duplicateLiterals},
    {"Trivial inequalities", &S::trivialInequalities},
    {"Fw subsumption resolutions", &S::forwardSubsumptionResolution},
    {"Bw subsumption resolutions", &S::backwardSubsumptionResolution},
    {"Fw demodulations", &S::forwardDemodulations},
    {"Bw demodulations", &S::backwardDemodulations},
    {"Fw literal rewrites", &S::forwardLiteralRewrites},
    {"Condensations", &S::condensations},
    {"Evaluations", &S::evaluations},
    {"Interpreted simplifications", &S::interpretedSimplifications},
};

// In a run where all of these stay zero, the section leaves no trace, not even its empty line.
const Counter DELETIONS[] = {
    {"Simple tautologies", &S::simpleTautologies},
    {"Equational tautologies", &S::equationalTautologies},
    {"Forward subsumptions", &S::forwardSubsumed},
    {"Backward subsumptions", &S::backwardSubsumed},
    {"Fw demodulations to eq. taut.", &S::forwardDemodulationsToEqTaut},
    {"Bw demodulations to eq. taut.", &S::backwardDemodulationsToEqTaut},
    {"Subsumed empty clauses", &S::subsumedEmptyClauses},
    {"Empty clause subsumptions", &S::emptyClauseSubsumptions},
    {"Subsumed by BDD marking", &S::subsumedByMarking},
};

const Counter GENERATING_INFERENCES[] = {
    {"Binary resolution", &S::resolution},
    {"Factoring", &S::factoring},
    {"Forward superposition", &S::forwardSuperposition},
    {"Backward superposition", &S::backwardSuperposition},
    {"Self superposition", &S::selfSuperposition},
    {"Equality factoring", &S::equalityFactoring},
    {"Equality resolution", &S::equalityResolution},
};

const Counter SPLITTING[] = {
    {"Split clauses", &S::splitClauses},
    {"Split components", &S::splitComponents},
    {"Unique components", &S::uniqueComponents},
    {"Introduced splitting names", &S::splitNames},
    {"BDD propositional clauses", &S::bddPropClauses},
    {"SAT solver clauses", &S::satClauses},
};

const Counter BACKTRACKING_SPLITTING[] = {
    {"Backtracking splits", &S::backtrackingSplits},
    {"Backtracking splits refuted", &S::backtrackingSplitsRefuted},
    {"Backtracking splits refuted at zero level", &S::backtrackingSplitsRefutedZeroLevel},
};

// The order here is the order of the sections in the output. A table that is not listed is never
// printed.
const Group GROUPS[] = {
    group(CLAUSE_COUNTS),   group(PREPROCESSING), group(SIMPLIFICATIONS),
    group(DELETIONS),       group(GENERATING_INFERENCES), group(SPLITTING),
    group(BACKTRACKING_SPLITTING),
};

// Indexed by the numeric value of ExecutionPhase, so the names must stand in the order of the
// enumerators.
const char* const PHASE_NAMES[] = {
    "Initialization",
    "Parsing",
    "Property scanning",
    "Normalization",
    "SInE selection",
    "Including theory axioms",
    "Preprocessing 1",
    "Unused predicate definition removal",
    "Preprocessing 2",
    "Naming",
    "Preprocessing 3",
    "Clausification",
    "Function definition elimination",
    "Inequality splitting",
    "Equality resolution with deletion",
    "Equality proxy",
    "General splitting",
    "Saturation",
    "Finalization",
    "Unknown",
};
// Catches a phase added without a name, or the reverse, but not two names in the wrong order. It
// relies on UNKNOWN being the last enumerator.
static_assert(sizeof(PHASE_NAMES) / sizeof(PHASE_NAMES[0]) ==
                  static_cast<size_t>(ExecutionPhase::UNKNOWN) + 1,
              "one name per execution phase");

const char* terminationText(Statistics::TerminationReason reason, bool completeStrategy) {
  // There is no default case; a value outside the enumerators falls through to the "Unknown" after
  // the switch. completeStrategy matters for REFUTATION_NOT_FOUND only.
  switch (reason) {
    case Statistics::REFUTATION:
      return "Refutation";
    case Statistics::SATISFIABLE:
      return "Satisfiable";
    case Statistics::REFUTATION_NOT_FOUND:
      // A complete strategy can only miss a refutation by discarding clauses.
      return completeStrategy ? "Refutation not found, non-redundant clauses discarded"
                              : "Refutation not found, incomplete strategy";
    case Statistics::UNKNOWN:
      return "Unknown";
    case Statistics::TIME_LIMIT:
      return "Time limit";
    case Statistics::MEMORY_LIMIT:
      return "Memory limit";
  }
  return "Unknown";
}

// Whole seconds, a point, three digits of milliseconds and " s".
void printMilliseconds(std::ostream& out, int milliseconds) {
  // Expects a non-negative time. The zeros are added by hand to fill three digits: 12045 gives 12
  // and 45, printed as "12.045 s", and 7 gives "0.007 s".
  int seconds = milliseconds / 1000;
  int rest = milliseconds % 1000;
  out << seconds << '.' << (rest < 100 ? "0" : "") << (rest < 10 ? "0" : "") << rest << " s";
}

} // namespace

// print calls both pointers unchecked, so a replacement must not be null. With the default the
// block shows "0.000 s".
Statistics::ElapsedMillisecondsFunction Statistics::elapsedMilliseconds = noElapsedTime;
Statistics::TimeReportFunction Statistics::printTimeReport = noTimeReport;

const char* Statistics::phaseName(ExecutionPhase phase) {
  // As an unsigned index, a negative value would turn into a huge one, so the single upper bound
  // test covers both ends of the table.
  size_t index = static_cast<size_t>(phase);
  if (index > static_cast<size_t>(ExecutionPhase::UNKNOWN)) {
    return "Invalid ExecutionPhase value";
  }
  return PHASE_NAMES[index];
}

// Same block with the default settings.
void Statistics::print(std::ostream& out) const { print(out, PrintSettings()); }

void Statistics::print(std::ostream& out, const PrintSettings& settings) const {
  // When disabled, nothing at all is written, and the stream is not flushed either.
  if (!settings.enabled) {
    return;
  }
  out << DASH_LINE << '\n';
  out << "Version: " << CommandLine::VERSION_LINE << '\n';
  out << "Termination reason: " << terminationText(terminationReason, settings.completeStrategy)
      << '\n';
  // Finalization is the phase of an ordinary end, so the line appears only when the run stopped in
  // some other phase.
  if (phase != ExecutionPhase::FINALIZATION) {
    out << "Termination phase: " << phaseName(phase) << '\n';
  }
  out << '\n';

  for (const Group& g : GROUPS) {
    // Remembers whether this section wrote a line. Zero counters are left out, so a section with
    // the values 0, 3, 0 prints one line and then the empty line.
    bool printed = false;
    for (const Counter* c = g.begin; c != g.end; c++) {
      uint32_t value = this->*(c->field);
      if (value != 0) {
        out << c->name << ": " << value << '\n';
        printed = true;
      }
    }
    if (printed) {
      out << '\n';
    }
  }

  // Integer division rounds down: 2047 bytes are shown as 1KB and anything below 1024 as 0KB.
  out << "Memory used: " << Lib::PoolAllocator::usedBytes / 1024 << "KB\n";
  out << "Time elapsed: ";
  printMilliseconds(out, elapsedMilliseconds());
  out << '\n';
  out << DASH_LINE << '\n';

  // Comes after the closing dash line, so the time report stands outside the block.
  if (settings.timeStatistics) {
    printTimeReport(out);
  }
  // The block is often the last thing a process writes before it ends.
  out.flush();
}

} // namespace Shell
