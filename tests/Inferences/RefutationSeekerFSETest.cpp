/*
 * Checks an engine that looks for a direct refutation: a unit clause resolved against a kept
 * complementary unit gives the empty clause. Clauses are kept in the algorithm first, then perform
 * gets the clause under test and a recording performer, which notes the partners it is asked about
 * and the steps reported, and can decline partners or give the clause up. The tests compare these
 * notes and the resolution counter with expected values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/RefutationSeekerFSE.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/Inference.hpp"

using namespace InferenceTestSupport;
using Inferences::RefutationSeekerFSE;
using Kernel::Inference;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RecordingPerformer;

namespace {

class RefutationSeekerFSETest : public AttachedEngineTest<RefutationSeekerFSE> {
protected:
  void SetUp() override {
    AttachedEngineTest::SetUp();
    a = app("a");
    b = app("b");
  }

  Literal* p(bool polarity, TermList t) { return lit(polarity, "p", {t}); }

  TermList a;
  TermList b;
  TermList X = var(0);
};

TEST_F(RefutationSeekerFSETest, IndexRequestedAndReleasedWithTheEngine) {
  expectIndexesFollowTheEngine(engine, algorithm, {Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX});
}

// p(X) and a kept ~p(a) resolve to the empty clause, which replaces p(X).
TEST_F(RefutationSeekerFSETest, UnitResolvesWithAComplementaryKeptUnit) {
  Clause* unit = keptClause(algorithm, {p(false, a)});
  // Differs from the age 4 of cl, so the 4 expected below shows that the age comes from cl and not
  // from the older partner.
  unit->setAge(9);
  Clause* cl = clause({p(true, X)}, 0, 4, Kernel::Unit::CONJECTURE);
  unsigned resolutions = stats().resolution;
  RecordingPerformer performer;

  engine.perform(cl, &performer);

  ASSERT_EQ(1u, performer.reports.size());
  EXPECT_EQ(std::vector<Clause*>{unit}, performer.reports[0].premises);
  Clause* empty = performer.reports[0].replacement;
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, empty->length());
  expectInferredFrom(empty, {cl, unit}, Inference::RESOLUTION, 4, Kernel::Unit::CONJECTURE);
  EXPECT_EQ(resolutions + 1, stats().resolution);
}

// Only unit clauses are tried, and only against complementary literals
// that unify; declined partners are passed over, and the engine stops once
// the clause is given up.
TEST_F(RefutationSeekerFSETest, WhatIsTriedAndWhenItStops) {
  Clause* first = keptClause(algorithm, {p(false, a)});
  Clause* second = keptClause(algorithm, {p(false, X)});
  keptClause(algorithm, {p(true, X)});
  // Has a literal complementary to p(b) but is no unit. The last case relies on this: p(b) must
  // ask about ~p(X) alone, giving one question and not two.
  keptClause(algorithm, {p(false, b), lit(true, "r")});
  struct Case {
    const char* name;
    Clause* cl;
    // Number of reports after which the performer gives the clause up; -1 means it never does.
    int keptFor;
    std::vector<Clause*> refused;
    size_t reports;
    // Counts declined partners as well: with p(a) and the first partner refused, two are asked
    // about but only one is reported.
    size_t asked;
  } cases[] = {
      {"empty clause", clause({}, 0), -1, {}, 0, 0},
      {"two literals", clause({p(true, a), lit(true, "r")}, 0), -1, {}, 0, 0},
      {"no complement unifies", clause({lit(true, "r")}, 0), -1, {}, 0, 0},
      {"p(X) kept", clause({p(false, b)}, 0), -1, {}, 1, 1},
      {"both partners", clause({p(true, a)}, 0), -1, {}, 2, 2},
      {"stops after the first", clause({p(true, a)}, 0), 1, {}, 1, 1},
      {"one declined", clause({p(true, a)}, 0), -1, {first}, 1, 2},
      {"the other declined", clause({p(true, b)}, 0), -1, {second}, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    unsigned resolutions = stats().resolution;
    // A fresh performer for each case, as its notes add up over calls; the kept clauses are shared
    // by all cases.
    RecordingPerformer performer(k.keptFor);
    performer.refused.insert(k.refused.begin(), k.refused.end());
    engine.perform(k.cl, &performer);
    EXPECT_EQ(k.reports, performer.reports.size());
    EXPECT_EQ(k.asked, performer.asked.size());
    // Only reported steps count as resolutions, so a declined partner leaves the counter alone.
    EXPECT_EQ(resolutions + k.reports, stats().resolution);
  }
}

} // namespace
