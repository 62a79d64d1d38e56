#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <vector>

#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "SAT/SATClause.hpp"
#include "SAT/TWLSolver.hpp"
#include "Shell/Options.hpp"

using namespace SAT;

namespace {

// Literals as signed numbers shifted by one: +1 is variable 0 positive,
// -3 is variable 2 negative.
SATLiteral lit(int signedVar) {
  return signedVar > 0 ? SATLiteral(static_cast<uint32_t>(signedVar - 1), 1)
                       : SATLiteral(static_cast<uint32_t>(-signedVar - 1), 0);
}

// Hands out a batch of clauses and counts how many were drawn.
class BatchCore : public Lib::IteratorCore<SATClause*> {
public:
  BatchCore(const std::vector<SATClause*>& clauses, int* drawn) : _clauses(clauses), _drawn(drawn) {}
  bool hasNext() override { return _next < _clauses.size(); }
  SATClause* next() override {
    ++*_drawn;
    return _clauses[_next++];
  }

private:
  std::vector<SATClause*> _clauses;
  size_t _next = 0;
  int* _drawn;
};

// Reads the assignment the solver holds.
class ProbedSolver : public TWLSolver {
public:
  AsgnVal value(unsigned v) const { return values[v]; }
  unsigned level(unsigned v) const { return levels[v]; }
  const SATClause* reason(unsigned v) const { return reasons[v]; }
  unsigned level() const { return currentLevel; }

  bool satisfies(const SATClause* c) const {
    for (unsigned i = 0; i < c->length(); i++) {
      if (values[(*c)[i].var()] == (*c)[i].polarity()) {
        return true;
      }
    }
    return false;
  }

  // Every implied value is backed by its reason: the implied literal true,
  // all others false at no higher level.
  ::testing::AssertionResult reasonsHold() const {
    for (unsigned v = 0; v < varCount; v++) {
      const SATClause* c = reasons[v];
      if (values[v] == AS_UNDEFINED || !c) {
        continue;
      }
      for (unsigned i = 0; i < c->length(); i++) {
        SATLiteral l = (*c)[i];
        bool ok = l.var() == v ? values[v] == l.polarity()
                               : values[l.var()] == 1 - l.polarity() && levels[l.var()] <= levels[v];
        if (!ok) {
          return ::testing::AssertionFailure() << "variable " << v << " with reason " << c->toString();
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Mixes into hash everything the search has decided so far: status,
  // level, each variable's value, level and reason (with the order of its
  // literals), the trail, and the sizes of the watch and parked lists.
  void mixState(uint64_t& hash) const {
    mix(hash, status);
    mix(hash, currentLevel);
    for (unsigned v = 0; v < varCount; v++) {
      mix(hash, values[v]);
      mix(hash, levels[v]);
      mixClause(hash, reasons[v]);
    }
    mix(hash, static_cast<uint32_t>(trail.size()));
    for (size_t i = 0; i < trail.size(); i++) {
      const TrailEntry& e = trail[i];
      mix(hash, e.var);
      mix(hash, e.isDecision | (e.outOfOrder << 1) | (e.ownsValue << 2) | (static_cast<uint32_t>(e.level) << 3));
    }
    for (unsigned l = 0; l < 2 * varCount; l++) {
      mix(hash, static_cast<uint32_t>(watchLists[l].size()));
    }
    for (unsigned b = 0; b <= varCount; b++) {
      mix(hash, static_cast<uint32_t>(parkedClauses[b].size()));
    }
  }

  // 64-bit FNV-1a over 32-bit words.
  static void mix(uint64_t& hash, uint32_t word) {
    for (int i = 0; i < 4; i++) {
      hash ^= (word >> (8 * i)) & 0xff;
      hash *= 0x100000001b3ull;
    }
  }

  static void mixClause(uint64_t& hash, const SATClause* c) {
    if (!c) {
      mix(hash, 0xffffffffu);
      return;
    }
    mix(hash, c->length());
    for (unsigned i = 0; i < c->length(); i++) {
      mix(hash, (*c)[i].content());
    }
  }
};

class TWLSolverTest : public ::testing::Test {
protected:
  ~TWLSolverTest() override {
    for (SATClause* c : _owned) {
      SATClause::destroy(c);
    }
  }

  SATClause* clause(std::initializer_list<int> literals) {
    SATClause* c = SATClause::create(static_cast<unsigned>(literals.size()));
    unsigned i = 0;
    for (int l : literals) {
      (*c)[i++] = lit(l);
    }
    _owned.push_back(c);
    return c;
  }

  static SATClauseIterator batch(const std::vector<SATClause*>& clauses, int* drawn = nullptr) {
    static int ignored;
    return SATClauseIterator(new BatchCore(clauses, drawn ? drawn : &ignored));
  }

  std::vector<SATClause*> _owned;
};

// Whether some assignment of `vars` variables satisfies every clause.
bool bruteForceSatisfiable(const std::vector<std::vector<int>>& clauses, unsigned vars) {
  for (unsigned mask = 0; mask < (1u << vars); mask++) {
    bool all = true;
    for (const std::vector<int>& c : clauses) {
      bool some = false;
      for (int l : c) {
        bool value = (mask >> (std::abs(l) - 1)) & 1;
        some = some || (l > 0) == value;
      }
      if (!some) {
        all = false;
        break;
      }
    }
    if (all) {
      return true;
    }
  }
  return false;
}

} // namespace

TEST_F(TWLSolverTest, NothingToDoIsSatisfiable) {
  TWLSolver solver;
  solver.addClauses(batch({}));
  EXPECT_EQ(solver.status, TWLSolver::SATISFIABLE);
}

TEST_F(TWLSolverTest, ContradictingUnitsAndLaterBatchesAreIgnored) {
  TWLSolver solver;
  solver.ensureVarCount(2);
  solver.addClauses(batch({clause({1})}));
  EXPECT_EQ(solver.status, TWLSolver::SATISFIABLE);
  solver.addClauses(batch({clause({-1})}));
  EXPECT_EQ(solver.status, TWLSolver::UNSATISFIABLE);
  int drawn = 0;
  solver.addClauses(batch({clause({2}), clause({1, 2})}, &drawn));
  EXPECT_EQ(solver.status, TWLSolver::UNSATISFIABLE);
  EXPECT_EQ(drawn, 0);
}

TEST_F(TWLSolverTest, AllFourClausesOverTwoVariablesAreUnsatisfiable) {
  TWLSolver solver;
  solver.ensureVarCount(2);
  solver.addClauses(batch({clause({1, 2}), clause({-1, 2}), clause({1, -2}), clause({-1, -2})}));
  EXPECT_EQ(solver.status, TWLSolver::UNSATISFIABLE);
}

TEST_F(TWLSolverTest, UnitVariablesStayAtTheBaseLevelAndUnusedOnesUnassigned) {
  ProbedSolver solver;
  solver.ensureVarCount(4);
  std::vector<SATClause*> clauses = {clause({-1}), clause({1, 2, 3})};
  solver.addClauses(batch(clauses));
  ASSERT_EQ(solver.status, TWLSolver::SATISFIABLE);
  EXPECT_EQ(solver.value(0), TWLSolver::AS_FALSE);
  EXPECT_EQ(solver.level(0), 1u);
  EXPECT_EQ(solver.reason(0), nullptr);
  EXPECT_EQ(solver.value(3), TWLSolver::AS_UNDEFINED);
  EXPECT_TRUE(solver.satisfies(clauses[1]));
  EXPECT_TRUE(solver.reasonsHold());
  EXPECT_FALSE(solver.isFalsified(clauses[1]));
}

TEST_F(TWLSolverTest, PigeonholeIsUnsatisfiable) {
  // Four pigeons, three holes; variable p*3 + h + 1 says pigeon p sits in h.
  const int pigeons = 4, holes = 3;
  std::vector<SATClause*> clauses;
  for (int p = 0; p < pigeons; p++) {
    clauses.push_back(clause({p * holes + 1, p * holes + 2, p * holes + 3}));
  }
  for (int h = 0; h < holes; h++) {
    for (int p = 0; p < pigeons; p++) {
      for (int q = p + 1; q < pigeons; q++) {
        clauses.push_back(clause({-(p * holes + h + 1), -(q * holes + h + 1)}));
      }
    }
  }
  TWLSolver solver;
  solver.ensureVarCount(pigeons * holes);
  solver.addClauses(batch(clauses));
  EXPECT_EQ(solver.status, TWLSolver::UNSATISFIABLE);
}

// Random clause sets, given in one batch or spread over several, against
// an exhaustive check; after each satisfiable batch every clause given so
// far must hold under the solver's assignment. Later batches land on an
// assignment several levels deep, which exercises the lower-level
// implications, parked clauses and out-of-order trail entries.
TEST_F(TWLSolverTest, AgreesWithExhaustiveSearchOnRandomBatches) {
  std::mt19937 random(12345);
  const unsigned vars = 9;
  int unsatisfiable = 0, satisfiable = 0;
  for (int round = 0; round < 600; round++) {
    unsigned clauseCount = 5 + random() % 45;
    unsigned batches = 1 + random() % 6;
    ProbedSolver solver;
    solver.ensureVarCount(vars);
    std::vector<std::vector<int>> given;
    std::vector<SATClause*> givenClauses;
    for (unsigned b = 0; b < batches; b++) {
      std::vector<SATClause*> current;
      for (unsigned k = 0; k < clauseCount / batches; k++) {
        unsigned length = 1 + random() % 4;
        if (length == 4 && random() % 2) {
          length = 1;  // a few more unit clauses
        }
        std::vector<int> literals;
        for (unsigned i = 0; i < length; i++) {
          int v = 1 + static_cast<int>(random() % vars);
          literals.push_back(random() % 2 ? v : -v);  // repeats and tautologies allowed
        }
        SATClause* c = SATClause::create(length);
        for (unsigned i = 0; i < length; i++) {
          (*c)[i] = lit(literals[i]);
        }
        _owned.push_back(c);
        current.push_back(c);
        given.push_back(literals);
      }
      givenClauses.insert(givenClauses.end(), current.begin(), current.end());
      solver.addClauses(batch(current));
      bool expected = bruteForceSatisfiable(given, vars);
      ASSERT_EQ(solver.status == TWLSolver::SATISFIABLE, expected) << "round " << round << " batch " << b;
      if (!expected) {
        break;
      }
      for (SATClause* c : givenClauses) {
        ASSERT_TRUE(solver.satisfies(c)) << "round " << round << ": " << c->toString();
      }
      ASSERT_TRUE(solver.reasonsHold()) << "round " << round;
    }
    (solver.status == TWLSolver::SATISFIABLE ? satisfiable : unsatisfiable)++;
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(satisfiable, 100);
  EXPECT_GT(unsatisfiable, 100);
}

// Each decision is counted across all solvers; the 500th asks for the time
// limit, which here has passed.
TEST_F(TWLSolverTest, TimeLimitIsAskedAtEveryFiveHundredthDecision) {
  std::vector<SATClause*> clauses;
  for (int v = 1; v <= 500; v++) {
    clauses.push_back(clause({v, v}));  // decided true, never propagated
  }
  TestSupport::ChildProcess child([&clauses] {
    Lib::globalContext.options->setByLongName("time_limit", "1");
    Lib::MilliClock::ticks += 5000;  // well past one second
    unsigned earlier = TWLSolver::decisionsSinceTimeCheck();
    unsigned before = 500 - earlier - 1;  // decisions that must not ask
    TWLSolver first;
    first.ensureVarCount(500);
    first.addClauses(batch(std::vector<SATClause*>(clauses.begin(), clauses.begin() + before)));
    if (first.status != TWLSolver::SATISFIABLE) return 10;
    if (TWLSolver::decisionsSinceTimeCheck() != 499) return 11;
    TWLSolver second;
    second.ensureVarCount(500);
    try {
      second.addClauses(batch({clauses[499], clauses[498]}));
    } catch (const Lib::TimeLimitExceededException& e) {
      if (e.message() != "The time limit exceeded") return 12;
      return TWLSolver::decisionsSinceTimeCheck() == 0 ? 0 : 13;
    }
    return 14;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}

// The search itself is pinned: random clause sets in batches, on a solver
// whose variable count grows between batches as the prover's does, must
// give the same values, levels, reasons, trail, watch list sizes and
// clause literal orders after every batch as when the digest was recorded.
// The prover's output depends on the models found, so a change to the
// solver that alters any of these changes proofs; such a change must be
// deliberate and record a new digest.
TEST_F(TWLSolverTest, SearchOnFixedRandomBatchesIsPinned) {
  std::mt19937 random(2026);
  uint64_t hash = 0xcbf29ce484222325ull;
  int unsatisfiable = 0;
  for (int round = 0; round < 300; round++) {
    unsigned vars = 8 + random() % 33;
    unsigned batches = 1 + random() % 8;
    unsigned perBatch = 2 + random() % 16;
    ProbedSolver solver;
    std::vector<SATClause*> given;
    for (unsigned b = 0; b < batches && solver.status == TWLSolver::SATISFIABLE; b++) {
      // Later batches may use variables that earlier ones did not have.
      unsigned known = vars * (b + 1) / batches;
      solver.ensureVarCount(known);
      std::vector<SATClause*> current;
      for (unsigned k = 0; k < perBatch; k++) {
        unsigned length = 1 + random() % 6;
        if (length == 6 && random() % 3) {
          length = 1;
        }
        SATClause* c = SATClause::create(length);
        for (unsigned i = 0; i < length; i++) {
          c->literals()[i] = SATLiteral(static_cast<uint32_t>(random() % known), random() % 2);
        }
        _owned.push_back(c);
        current.push_back(c);
      }
      given.insert(given.end(), current.begin(), current.end());
      solver.addClauses(batch(current));
      solver.mixState(hash);
    }
    for (const SATClause* c : given) {
      ProbedSolver::mixClause(hash, c);
    }
    unsatisfiable += solver.status == TWLSolver::UNSATISFIABLE;
  }
  EXPECT_GT(unsatisfiable, 50);
  EXPECT_LT(unsatisfiable, 250);
  EXPECT_EQ(hash, 0x89c859076690f8c7ull) << std::hex << hash;
}
