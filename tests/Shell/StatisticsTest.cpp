/*
 * Checks the text that Statistics::print writes, mostly by comparing the whole block character for
 * character. Each test fills the fields of a local Statistics object, prints it into a string and
 * compares the result with literal text. Memory used and elapsed time come from process-wide
 * values rather than from the object, so the fixture replaces them before each test and puts them
 * back afterwards. The later tests cover the wording of reasons and phases, the time format, and
 * the settings that switch the block or the time report on and off.
 */
#include "Shell/Statistics.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Lib/PoolAllocator.hpp"
#include "Lib/TimeCounters.hpp"

using Shell::ExecutionPhase;
using Shell::Statistics;

namespace {

// Stands at namespace scope because the hook is a plain function pointer and cannot capture a
// variable. SetUp resets it to 0, so a value set by one test does not reach the next.
int fixedElapsed = 0;
int readFixedElapsed() { return fixedElapsed; }
// Writes a recognisable text, so a test can tell whether the report hook ran and where its output
// landed.
void fakeTimeReport(std::ostream& out) { out << "Time measurement results:\n\n"; }

// Pins the environment values the block reads (memory used, elapsed time)
// and restores them afterwards.
class StatisticsTest : public ::testing::Test {
protected:
  // Saves all three globals before changing any of them. The report hook is saved but left in
  // place: a test that needs a particular report installs it itself, and TearDown still undoes
  // that.
  void SetUp() override {
    savedUsedBytes = Lib::PoolAllocator::usedBytes;
    savedElapsed = Statistics::elapsedMilliseconds;
    savedReport = Statistics::printTimeReport;
    Lib::PoolAllocator::usedBytes = 0;
    fixedElapsed = 0;
    Statistics::elapsedMilliseconds = readFixedElapsed;
  }
  // These are globals shared by every test in the program, so a value left behind would change
  // what later tests see. GoogleTest calls this after a failed assertion or a skip as well.
  void TearDown() override {
    Lib::PoolAllocator::usedBytes = savedUsedBytes;
    Statistics::elapsedMilliseconds = savedElapsed;
    Statistics::printTimeReport = savedReport;
  }

  // With the default settings the block is printed and no time report follows it; tests pass their
  // own settings only to change one of those or the completeness flag.
  static std::string printed(const Statistics& stats,
                             const Statistics::PrintSettings& settings = Statistics::PrintSettings()) {
    std::ostringstream out;
    stats.print(out, settings);
    return out.str();
  }

  // The line after "Termination reason: ".
  static std::string reasonLine(const std::string& block) {
    const std::string key = "Termination reason: ";
    size_t start = block.find(key);
    if (start == std::string::npos) {
      // Matches none of the expected reasons, so a block without the line fails the comparison
      // instead of being cut at a meaningless offset.
      return "<missing>";
    }
    start += key.size();
    // The count is the distance from start to the line break, which leaves the break out:
    // "Termination reason: Unknown\n" gives "Unknown". Without a line break the count becomes huge
    // and substr stops at the end of the block.
    return block.substr(start, block.find('\n', start) - start);
  }

  // The values found by SetUp. savedReport is also read by the last test, which needs to know what
  // the hook was before any test replaced it.
  uint64_t savedUsedBytes = 0;
  Statistics::ElapsedMillisecondsFunction savedElapsed = nullptr;
  Statistics::TimeReportFunction savedReport = nullptr;
};

// A counter that is zero has no line, and a group whose counters are all zero leaves no blank line
// either. What remains is the version, reason and phase, then memory and time between the two
// rules.
TEST_F(StatisticsTest, FreshInstancePrintsOnlyTheFrame) {
  Statistics stats;
  EXPECT_EQ(stats.refutation, nullptr);
  EXPECT_EQ(printed(stats),
            "------------------------------\n"
            "Version: Talvoro 0.6 (revision 903)\n"
            "Termination reason: Unknown\n"
            "Termination phase: Initialization\n"
            "\n"
            "Memory used: 0KB\n"
            "Time elapsed: 0.000 s\n"
            "------------------------------\n");
}

// Sets counters in only some of the groups. The expected text shows that each printed group ends
// with one blank line, that zero counters inside a printed group are skipped (no line for passive
// clauses), and that groups with nothing to show vanish.
TEST_F(StatisticsTest, GoldenBlockWithCountersInSeveralGroups) {
  Statistics stats;
  stats.terminationReason = Statistics::REFUTATION;
  stats.phase = ExecutionPhase::SATURATION;
  // Clause counts: printed in group order, not field order.
  stats.inputClauses = 12;
  stats.activeClauses = 40;
  stats.generatedClauses = 1234567;
  // Simplifications: only the group's last counter.
  stats.interpretedSimplifications = 3;
  // Generating inferences.
  stats.factoring = 2;
  // Assigned after factoring but expected before it: the printed order is fixed by print, not by
  // the order of assignment.
  stats.resolution = 17;
  // Backtracking splitting: the largest 32-bit value prints in full.
  stats.backtrackingSplitsRefutedZeroLevel = 4294967295u;
  // Never printed.
  stats.formulaNames = 99;
  // This is 6143 bytes, one short of 6 KB. The expected 5KB shows that the size is rounded down to
  // whole kilobytes.
  Lib::PoolAllocator::usedBytes = 5 * 1024 + 1023;
  // More than a minute, yet expected as 61.234 s: seconds are not split into minutes.
  fixedElapsed = 61234;

  EXPECT_EQ(printed(stats),
            "------------------------------\n"
            "Version: Talvoro 0.6 (revision 903)\n"
            "Termination reason: Refutation\n"
            "Termination phase: Saturation\n"
            "\n"
            "Active clauses: 40\n"
            "Generated clauses: 1234567\n"
            "Input clauses: 12\n"
            "\n"
            "Interpreted simplifications: 3\n"
            "\n"
            "Binary resolution: 17\n"
            "Factoring: 2\n"
            "\n"
            "Backtracking splits refuted at zero level: 4294967295\n"
            "\n"
            "Memory used: 5KB\n"
            "Time elapsed: 61.234 s\n"
            "------------------------------\n");
}

// Every counter set to a distinct value: checks that each label reads its
// own field and that the groups come in their order.
TEST_F(StatisticsTest, EveryCounterUnderItsOwnLabel) {
  Statistics stats;
  // In this phase the block has no "Termination phase" line, unlike in the two tests above.
  stats.phase = ExecutionPhase::FINALIZATION;
  stats.terminationReason = Statistics::SATISFIABLE;
  // The values run from 1 to 53 without repeats, so a number in the expected text identifies the
  // field it was read from. Keep them distinct when adding a counter, or two swapped labels could
  // go unnoticed.
  stats.inputClauses = 1;
  stats.inputFormulas = 2;
  // The only one of these values with no line in the expected text, since this counter is not
  // printed.
  stats.formulaNames = 3;
  stats.initialClauses = 4;
  stats.splitInequalities = 5;
  stats.purePredicates = 6;
  stats.unusedPredicateDefinitions = 7;
  stats.functionDefinitions = 8;
  stats.selectedBySine = 9;
  stats.sineIterations = 10;
  stats.factoring = 11;
  stats.resolution = 12;
  stats.forwardSuperposition = 13;
  stats.backwardSuperposition = 14;
  stats.selfSuperposition = 15;
  stats.equalityFactoring = 16;
  stats.equalityResolution = 17;
  stats.duplicateLiterals = 18;
  stats.trivialInequalities = 19;
  stats.forwardSubsumptionResolution = 20;
  stats.backwardSubsumptionResolution = 21;
  stats.forwardDemodulations = 22;
  // Printed with the tautologies and subsumptions, away from the forward demodulation count set
  // just before it. The backward pair is separated in the same way.
  stats.forwardDemodulationsToEqTaut = 23;
  stats.backwardDemodulations = 24;
  stats.backwardDemodulationsToEqTaut = 25;
  stats.forwardLiteralRewrites = 26;
  stats.condensations = 27;
  stats.evaluations = 28;
  stats.interpretedSimplifications = 29;
  stats.simpleTautologies = 30;
  stats.equationalTautologies = 31;
  stats.forwardSubsumed = 32;
  stats.backwardSubsumed = 33;
  stats.subsumedEmptyClauses = 34;
  stats.emptyClauseSubsumptions = 35;
  stats.subsumedByMarking = 36;
  stats.generatedClauses = 37;
  stats.passiveClauses = 38;
  stats.activeClauses = 39;
  stats.discardedNonRedundantClauses = 40;
  stats.inferencesSkippedDueToColors = 41;
  stats.finalPassiveClauses = 42;
  stats.finalActiveClauses = 43;
  stats.reactivatedClauses = 44;
  stats.splitClauses = 45;
  stats.splitComponents = 46;
  stats.uniqueComponents = 47;
  stats.splitNames = 48;
  stats.bddPropClauses = 49;
  stats.satClauses = 50;
  stats.backtrackingSplits = 51;
  stats.backtrackingSplitsRefuted = 52;
  stats.backtrackingSplitsRefutedZeroLevel = 53;
  // One byte short of a kilobyte, so it is expected as 0KB.
  Lib::PoolAllocator::usedBytes = 1023;
  fixedElapsed = 50;

  EXPECT_EQ(printed(stats),
            "------------------------------\n"
            "Version: Talvoro 0.6 (revision 903)\n"
            "Termination reason: Satisfiable\n"
            "\n"
            "Active clauses: 39\n"
            "Passive clauses: 38\n"
            "Generated clauses: 37\n"
            "Final active clauses: 43\n"
            "Final passive clauses: 42\n"
            "Input clauses: 1\n"
            "Input formulas: 2\n"
            "Initial clauses: 4\n"
            "Discarded non-redundant clauses: 40\n"
            "Inferences skipped due to colors: 41\n"
            "Reactivated clauses: 44\n"
            "\n"
            "Pure predicates: 6\n"
            "Unused predicate definitions: 7\n"
            "Function definitions: 8\n"
            "Selected by SInE selection: 9\n"
            "SInE iterations: 10\n"
            "Splitted inequalities: 5\n"
            "\n"
            "Duplicate literals: 18\n"
            "Trivial inequalities: 19\n"
            "Fw subsumption resolutions: 20\n"
            "Bw subsumption resolutions: 21\n"
            "Fw demodulations: 22\n"
            "Bw demodulations: 24\n"
            "Fw literal rewrites: 26\n"
            "Condensations: 27\n"
            "Evaluations: 28\n"
            "Interpreted simplifications: 29\n"
            "\n"
            "Simple tautologies: 30\n"
            "Equational tautologies: 31\n"
            "Forward subsumptions: 32\n"
            "Backward subsumptions: 33\n"
            "Fw demodulations to eq. taut.: 23\n"
            "Bw demodulations to eq. taut.: 25\n"
            "Subsumed empty clauses: 34\n"
            "Empty clause subsumptions: 35\n"
            "Subsumed by BDD marking: 36\n"
            "\n"
            "Binary resolution: 12\n"
            "Factoring: 11\n"
            "Forward superposition: 13\n"
            "Backward superposition: 14\n"
            "Self superposition: 15\n"
            "Equality factoring: 16\n"
            "Equality resolution: 17\n"
            "\n"
            "Split clauses: 45\n"
            "Split components: 46\n"
            "Unique components: 47\n"
            "Introduced splitting names: 48\n"
            "BDD propositional clauses: 49\n"
            "SAT solver clauses: 50\n"
            "\n"
            "Backtracking splits: 51\n"
            "Backtracking splits refuted: 52\n"
            "Backtracking splits refuted at zero level: 53\n"
            "\n"
            "Memory used: 0KB\n"
            "Time elapsed: 0.050 s\n"
            "------------------------------\n");
}

// REFUTATION_NOT_FOUND appears with both values of completeStrategy because its text depends on
// that flag: a complete strategy blames discarded clauses, an incomplete one blames itself.
TEST_F(StatisticsTest, TerminationReasonTexts) {
  struct Case {
    Statistics::TerminationReason reason;
    bool complete;
    const char* text;
  };
  const Case cases[] = {
      {Statistics::REFUTATION, true, "Refutation"},
      {Statistics::SATISFIABLE, true, "Satisfiable"},
      {Statistics::REFUTATION_NOT_FOUND, true,
       "Refutation not found, non-redundant clauses discarded"},
      {Statistics::REFUTATION_NOT_FOUND, false, "Refutation not found, incomplete strategy"},
      {Statistics::UNKNOWN, true, "Unknown"},
      {Statistics::TIME_LIMIT, true, "Time limit"},
      {Statistics::MEMORY_LIMIT, false, "Memory limit"},
  };
  for (const Case& c : cases) {
    // A new object for each row, so that nothing but the reason and the flag differs between rows.
    Statistics stats;
    stats.terminationReason = c.reason;
    Statistics::PrintSettings settings;
    settings.completeStrategy = c.complete;
    EXPECT_EQ(reasonLine(printed(stats, settings)), c.text)
        << "reason " << c.reason << ", complete " << c.complete;
  }
}

// The position of a name in the table is the numeric value of its phase, so a phase inserted in
// the middle of the enumeration shifts all names after it and must be inserted here at the same
// place.
TEST_F(StatisticsTest, PhaseNames) {
  const char* const names[] = {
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
  // The bound is the number of entries in names and has to change together with the table.
  for (unsigned i = 0; i < 20; i++) {
    EXPECT_STREQ(Statistics::phaseName(static_cast<ExecutionPhase>(i)), names[i]) << i;
  }
  // The first value past the table. It gets a text of its own, distinct from "Unknown", which is
  // the name of the valid value 19.
  EXPECT_STREQ(Statistics::phaseName(static_cast<ExecutionPhase>(20)),
               "Invalid ExecutionPhase value");
  EXPECT_STREQ(Statistics::phaseName(static_cast<ExecutionPhase>(1000)),
               "Invalid ExecutionPhase value");
}

// The milliseconds are padded to three digits: 7 gives 0.007 and 1001 gives 1.001. Without the
// padding these would read 0.7 and 1.1.
TEST_F(StatisticsTest, ElapsedTimeFormatting) {
  struct Case {
    int milliseconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "Time elapsed: 0.000 s\n"},    {7, "Time elapsed: 0.007 s\n"},
      {50, "Time elapsed: 0.050 s\n"},   {999, "Time elapsed: 0.999 s\n"},
      {1001, "Time elapsed: 1.001 s\n"}, {5000, "Time elapsed: 5.000 s\n"},
      {61234, "Time elapsed: 61.234 s\n"},
  };
  // One object serves all rows, because the time is fetched through the hook at each print and is
  // not stored in the object.
  Statistics stats;
  for (const Case& c : cases) {
    fixedElapsed = c.milliseconds;
    // The searched text runs from the label to the line break, so a number with extra digits on
    // either side does not match.
    EXPECT_NE(printed(stats).find(c.text), std::string::npos) << c.milliseconds;
  }
}

// Both a nonzero counter and a working report are in place, so there would be output if enabled
// did not take precedence over timeStatistics.
TEST_F(StatisticsTest, SwitchedOffWritesNothingNotEvenTheTimeReport) {
  Statistics::printTimeReport = fakeTimeReport;
  Statistics stats;
  stats.activeClauses = 5;
  Statistics::PrintSettings settings;
  settings.enabled = false;
  settings.timeStatistics = true;
  EXPECT_EQ(printed(stats, settings), "");
}

TEST_F(StatisticsTest, TimeReportFollowsTheBlockOnlyWhenAskedFor) {
  Statistics::printTimeReport = fakeTimeReport;
  Statistics stats;
  // The fake report is already installed here, so its absence from this block is due to the
  // setting alone.
  const std::string block = printed(stats);
  EXPECT_EQ(block.find("Time measurement results:"), std::string::npos);

  Statistics::PrintSettings settings;
  settings.timeStatistics = true;
  // The report comes straight after the closing rule, and asking for it changes nothing in the
  // block itself.
  EXPECT_EQ(printed(stats, settings), block + "Time measurement results:\n\n");
}

TEST_F(StatisticsTest, DefaultTimeReportWritesNothing) {
  // Programs that link the global context have its time-counter report
  // connected instead of the default.
  if (savedReport == Lib::TimeCounters::printReport) {
    GTEST_SKIP() << "the global context's time report is connected";
  }
  // Names the hook under test; SetUp left this same value in place.
  Statistics::printTimeReport = savedReport;
  Statistics stats;
  Statistics::PrintSettings settings;
  settings.timeStatistics = true;
  // The only difference between the two prints is the request for the report, so equal texts mean
  // that the default report wrote nothing.
  EXPECT_EQ(printed(stats, settings), printed(stats));
}

} // namespace
