/*
 * Runs whole proof attempts through runOnClauses and runOnProblem and checks what they leave in
 * process-wide state: the termination reason, the refutation, the phase, the clock's flag and the
 * pool's limits. Each attempt works in a forked child that sends back one line of text, so the
 * parent just compares strings and its own statistics stay untouched. An iterator that can throw
 * at its end stands in for a time or memory limit met during input.
 */
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Shell/Property.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpTestSupport.hpp"

using Kernel::Clause;
using TermTestSupport::lit;

namespace {

Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

// Yields its clauses, then (when given) throws the exception instead of
// ending: a limit met while the input clauses are added.
template <class Failure>
class ClausesThenFailure : public Lib::IteratorCore<Clause*> {
public:
  ClausesThenFailure(std::vector<Clause*> clauses, bool fail) : _clauses(std::move(clauses)), _fail(fail) {}
  bool hasNext() override {
    // Every clause is handed out before the throw, so the failure arrives when the consumer asks
    // for one more. With fail unset the same state just returns false.
    if (_next == _clauses.size() && _fail) {
      throw Failure("limit");
    }
    return _next < _clauses.size();
  }
  Clause* next() override { return _clauses[_next++]; }

private:
  std::vector<Clause*> _clauses;
  bool _fail;
  size_t _next = 0;
};

// Memory the system refused to an allocation outside the pool.
struct RuntimeRefusal : std::bad_alloc {
  // Takes and ignores a text so that Failure("limit") compiles for this type as it does for the
  // exceptions of Lib.
  explicit RuntimeRefusal(const char*) {}
};

class SaturationRunTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // Runs the clauses made by `clauses` in a child with the options that
  // this build can saturate with; the iterator throws Failure at its end
  // when `fail`. Returns the outcome left in the statistics, the phase, the
  // clock's enforcement flag and the pool's limits.
  template <class Failure>
  static std::string run(const std::function<std::vector<Clause*>()>& clauses, bool fail) {
    return SaturationTestSupport::forked([&]() {
      set("splitting", "off");
      set("backward_subsumption", "off");
      // Starts as true, so that enforced=0 in the result shows that the run switched it off.
      Lib::MilliClock::timeLimitEnforced = true;
      // Known starting values: a result of 2000000,2200000 means the limits were left alone,
      // 3000000,3300000 that a memory failure raised them.
      Lib::PoolAllocator::memoryLimit = 2000000;
      Lib::PoolAllocator::toleratedLimit = 2200000;
      stats().terminationReason = Shell::Statistics::UNKNOWN;
      Saturation::SaturationRun::runOnClauses(
          Kernel::ClauseIterator(new ClausesThenFailure<Failure>(clauses(), fail)));
      std::ostringstream out;
      // reasonName has no case for MEMORY_LIMIT and gives "other", so the suffix tells it from the
      // remaining reasons.
      out << SaturationTestSupport::reasonName(stats().terminationReason)
          << (stats().terminationReason == Shell::Statistics::MEMORY_LIMIT ? " (memory)" : "");
      auto* refutation = static_cast<Clause*>(stats().refutation);
      out << " refutation=" << (refutation ? (refutation->isEmpty() ? "empty" : "non-empty") : "none")
          << " phase=" << Shell::Statistics::phaseName(stats().phase)
          << " enforced=" << Lib::MilliClock::timeLimitEnforced << " limits=" << Lib::PoolAllocator::memoryLimit << ","
          << Lib::PoolAllocator::toleratedLimit << " final=" << stats().finalActiveClauses << ","
          << stats().finalPassiveClauses;
      return out.str();
    });
  }

  // Resolving p | q with ~p leaves q, which ~q turns into the empty clause.
  static std::vector<Clause*> contradiction() {
    return {ClauseMatchingTestSupport::clauseOf({lit(true, "p"), lit(true, "q")}),
            ClauseMatchingTestSupport::clauseOf({lit(false, "p")}),
            ClauseMatchingTestSupport::clauseOf({lit(false, "q")})};
  }
  static std::vector<Clause*> consistent() {
    // Not propositional, so that it stays a clause of the active container.
    return {ClauseMatchingTestSupport::clauseOf({lit(true, "p", {TermTestSupport::var(0)})})};
  }
};

TEST_F(SaturationRunTest, OutcomeOfSaturationIsStored) {
  const std::string phase = Shell::Statistics::phaseName(Shell::ExecutionPhase::FINALIZATION);
  std::string refuted = run<Lib::TimeLimitExceededException>(contradiction, false);
  EXPECT_EQ(0u, refuted.find("refutation refutation=empty phase=" + phase + " enforced=0 limits=2000000,2200000"))
      << refuted;
  std::string satisfiable = run<Lib::TimeLimitExceededException>(consistent, false);
  EXPECT_EQ(0u, satisfiable.find("satisfiable refutation=none phase=" + phase + " enforced=0")) << satisfiable;
  // p(X) has no negative partner to resolve with, so it ends as the one active clause with nothing
  // left in passive.
  EXPECT_NE(std::string::npos, satisfiable.find(" final=1,0")) << satisfiable;
}

TEST_F(SaturationRunTest, LimitsMetWhileAddingClausesEndTheAttempt) {
  // The phase stays SATURATION and the clock keeps enforcing the limit.
  const std::string phase = Shell::Statistics::phaseName(Shell::ExecutionPhase::SATURATION);
  // The clauses are contradictory, yet no refutation is expected, because the exception leaves the
  // iterator at the end of the input. The whole line is compared, so the final counts are pinned
  // too.
  EXPECT_EQ("time limit refutation=none phase=" + phase + " enforced=1 limits=2000000,2200000 final=0,0",
            run<Lib::TimeLimitExceededException>(contradiction, true));
  EXPECT_EQ("other (memory) refutation=none phase=" + phase + " enforced=1 limits=3000000,3300000 final=0,0",
            run<Lib::MemoryLimitExceededException>(contradiction, true));
  // A plain std::bad_alloc must have the same outcome as the library's own memory exception,
  // raised limits included.
  EXPECT_EQ("other (memory) refutation=none phase=" + phase + " enforced=1 limits=3000000,3300000 final=0,0",
            run<RuntimeRefusal>(contradiction, true));
}

TEST_F(SaturationRunTest, RefusalsPassThrough) {
  std::string out = SaturationTestSupport::forked([&]() {
    set("splitting", "off");
    set("backward_subsumption", "off");
    set("backward_demodulation", "preordered");
    // Caught inside the child, because forked turns an exception that escapes the body into "child
    // threw" and the line would be lost. No clause is given, so the refusal has to come from the
    // options.
    try {
      Saturation::SaturationRun::runOnClauses(
          Kernel::ClauseIterator(new ClausesThenFailure<Lib::TimeLimitExceededException>({}, false)));
    } catch (const Lib::NotImplementedException& e) {
      return std::string("refused at ") + std::to_string(e.line());
    }
    return std::string("ran");
  });
  // Comparing e.line() ties the test to one particular refusal; "ran" would mean that the options
  // were accepted.
  EXPECT_EQ("refused at 167", out);
}

// A parsed problem is preprocessed and saturated; with and without a
// property of its own, and with the default options (splitting included).
TEST_F(SaturationRunTest, ProblemsArePreprocessedAndSaturated) {
  // With X and Y both socrates, the two axioms give the conjecture, so its negation leads to a
  // refutation.
  const std::string theorem =
      "fof(a, axiom, ![X]: (man(X) => mortal(X))).\n"
      "fof(b, axiom, man(socrates)).\n"
      "fof(c, conjecture, ?[Y]: mortal(Y)).\n";
  const std::string consistent = "fof(a, axiom, ![X]: (p(X) | q(f(X)))).\n";
  auto attempt = [](const std::string& text, bool withProperty) {
    return SaturationTestSupport::forked([&]() {
      std::istringstream input(text);
      bool conjecture = false;
      Kernel::UnitList* units = Shell::TptpParser::parse(input, conjecture);
      Shell::Property property;
      if (withProperty) {
        property.scan(units);
      }
      Saturation::SaturationRun::runOnProblem(units, withProperty ? &property : nullptr);
      // A unit that is still not a clause after the run replaces the outcome by "formula left",
      // which fails each comparison below.
      for (Kernel::UnitList* cell = units; cell; cell = cell->tail()) {
        if (!cell->head()->isClause()) {
          return std::string("formula left");
        }
      }
      return std::string(SaturationTestSupport::reasonName(stats().terminationReason)) + " " +
             Shell::Statistics::phaseName(stats().phase);
    });
  };
  const std::string finalization = Shell::Statistics::phaseName(Shell::ExecutionPhase::FINALIZATION);
  EXPECT_EQ("refutation " + finalization, attempt(theorem, false));
  EXPECT_EQ("refutation " + finalization, attempt(theorem, true));
  EXPECT_EQ("satisfiable " + finalization, attempt(consistent, false));
}

} // namespace
