/*
 * Runs the backward subsumption resolution engine against clauses kept in an algorithm double and
 * checks the records it returns. A test first calls attach, then adds candidate clauses with kept,
 * and finally passes a premise to records, which yields pairs of a clause to remove and its
 * replacement. The fixture owns the engine and shares one algorithm between it, the kept clauses
 * and the literal index. Hand-made cases pin down single rules and the order of records; a
 * randomized case compares the records with an independent matcher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Indexing/IndexManager.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Inferences/BackwardSubsumptionResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Inference.hpp"

using namespace InferenceTestSupport;
using Inferences::BackwardSubsumptionResolution;
using Inferences::BwSimplificationRecord;
using Inferences::BwSimplificationRecordIterator;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::leftOut;
using SubsumptionTestSupport::RandomClauses;

namespace {

class BackwardSubsumptionResolutionTest : public EngineTest {
protected:
  // The engine must let go of the algorithm before it is deleted, and both steps come before the
  // base class tears down. The pointer is still null if a test never called attach.
  void TearDown() override {
    if (engine) {
      engine->detach();
      delete engine;
    }
    EngineTest::TearDown();
  }

  // Call it once per test: a second call would overwrite the only pointer to the first engine, so
  // TearDown could not detach or delete it.
  void attach(bool byUnitsOnly) {
    useOrdering();
    engine = new BackwardSubsumptionResolution(byUnitsOnly);
    engine->attach(&algorithm);
  }

  Clause* kept(std::initializer_list<Literal*> literals, int age = 0) { return keptClause(algorithm, literals, age); }

  std::vector<BwSimplificationRecord> records(Clause* premise) {
    return SubsumptionTestSupport::records(*engine, premise);
  }

  // The cast is unchecked, so the index constant and the class named here have to stay a matching
  // pair.
  Indexing::SimplifyingLiteralIndex* index() {
    return static_cast<Indexing::SimplifyingLiteralIndex*>(
        algorithm.getIndexManager()->get(Indexing::SIMPLIFYING_LITERAL_INDEX));
  }

  AlgorithmDouble algorithm;
  BackwardSubsumptionResolution* engine = nullptr;
};

TEST_F(BackwardSubsumptionResolutionTest, UnitPremiseRemovesTheComplementaryInstance) {
  TermList a = app("a");
  TermList b = app("b");
  attach(false);
  // X = a makes ~p(X) the complement of p(a), so q(b) remains. The ages 5 and 1 differ on purpose:
  // the replacement must have age 5, neither the premise's age nor one more than the older parent.
  Clause* d = kept({lit(true, "p", {a}), lit(true, "q", {b})}, 5);
  Clause* c = clause({lit(false, "p", {var(0)})}, 0, 1);
  unsigned before = stats().backwardSubsumptionResolution;

  std::vector<BwSimplificationRecord> result = records(c);

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  Clause* r = result[0].replacement;
  ASSERT_EQ(1u, r->length());
  // This compares pointers, so it relies on equal literals being one shared object.
  EXPECT_EQ(lit(true, "q", {b}), (*r)[0]);
  EXPECT_EQ(Kernel::Inference::SUBSUMPTION_RESOLUTION, r->inference()->rule());
  // The order matters: the replaced clause comes first, then the premise.
  EXPECT_EQ((std::vector<Clause*>{d, c}), premisesOf(r));
  EXPECT_EQ(5, r->age());
  EXPECT_EQ(nullptr, r->prop());
  EXPECT_EQ(before + 1, stats().backwardSubsumptionResolution);
}

TEST_F(BackwardSubsumptionResolutionTest, ComplementaryPassWithSlackForAnExtraLiteral) {
  TermList a = app("a");
  TermList X = var(0);
  attach(false);
  Clause* d = kept({lit(true, "p", {a}), lit(true, "q", {a}), lit(true, "r")});
  // With X = a, ~p(X) resolves p(a) and q(X) maps onto q(a). The clause has 3 literals against 2,
  // so r is the one extra literal and stays in the replacement.
  Clause* c = clause({lit(false, "p", {X}), lit(true, "q", {X})}, 0);

  std::vector<BwSimplificationRecord> result = records(c);

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  EXPECT_TRUE(VariantCheck::same(result[0].replacement, {lit(true, "q", {a}), lit(true, "r")}));
}

TEST_F(BackwardSubsumptionResolutionTest, SameSignPassResolvesAnotherLiteralOfThePremise) {
  TermList a = app("a");
  TermList b = app("b");
  TermList X = var(0);
  attach(false);
  // The pivot p(f(X)) is the heavier literal; it maps onto p(f(a)) with
  // the same sign, and ~q(X) is resolved against q(a).
  Clause* d = kept({lit(true, "p", {app("f", {a})}), lit(true, "q", {a}), lit(false, "q", {b})});
  // ~q(b) has the sign of ~q(X) but would need X = b, while the pivot has fixed X = a, so it
  // survives into the replacement.
  Clause* c = clause({lit(true, "p", {app("f", {X})}), lit(false, "q", {X})}, 0);

  std::vector<BwSimplificationRecord> result = records(c);

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  EXPECT_TRUE(VariantCheck::same(result[0].replacement, {lit(true, "p", {app("f", {a})}), lit(false, "q", {b})}));
}

TEST_F(BackwardSubsumptionResolutionTest, CandidatesThatGiveNothing) {
  TermList a = app("a");
  TermList b = app("b");
  TermList X = var(0);
  attach(false);
  // The premise is itself a kept clause here, so the loop at the end can check that it is never
  // reported for removal.
  Clause* c = kept({lit(false, "p", {X}), lit(true, "q", {X})});
  kept({lit(true, "p", {a})});                                   // shorter than the premise
  kept({lit(true, "p", {a}), lit(true, "q", {b})});              // bindings disagree
  kept({lit(true, "p", {a}), lit(true, "r"), lit(true, "s")});   // no q literal
  // Three extra literals use up the slack exactly: the one that works.
  kept({lit(true, "p", {a}), lit(true, "q", {a}), lit(true, "r"), lit(true, "s"), lit(false, "q", {b})});
  unsigned before = stats().backwardSubsumptionResolution;

  std::vector<BwSimplificationRecord> result = records(c);

  ASSERT_EQ(1u, result.size());
  // The length identifies the clause, since the other kept ones have at most 3 literals.
  EXPECT_EQ(5u, result[0].toRemove->length());
  EXPECT_EQ(before + 1, stats().backwardSubsumptionResolution);
  for (const BwSimplificationRecord& r : result) {
    EXPECT_NE(c, r.toRemove);
  }
}

TEST_F(BackwardSubsumptionResolutionTest, UnitsOnlyIgnoresLongerPremises) {
  TermList a = app("a");
  TermList X = var(0);
  attach(true);
  Clause* d = kept({lit(true, "p", {a}), lit(true, "q", {a}), lit(true, "r")});

  // Without the restriction this premise would succeed with X = a, leaving q(a) | r.
  EXPECT_TRUE(records(clause({lit(false, "p", {X}), lit(true, "q", {X})}, 0)).empty());

  std::vector<BwSimplificationRecord> result = records(clause({lit(false, "r")}, 0));
  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  EXPECT_TRUE(VariantCheck::same(result[0].replacement, {lit(true, "p", {a}), lit(true, "q", {a})}));
}

TEST_F(BackwardSubsumptionResolutionTest, RecordsComeOutNewestFirst) {
  TermList a = app("a");
  TermList b = app("b");
  attach(false);
  kept({lit(true, "p", {a}), lit(true, "q")});
  kept({lit(true, "p", {b}), lit(true, "r")});
  kept({lit(true, "p", {app("f", {a})})});
  kept({lit(true, "p", {b}), lit(true, "s")});
  Literal* query = lit(false, "p", {var(0)});

  std::vector<Clause*> found;
  // The expected order is taken from the index itself: the records must be the exact reverse of
  // what this query returns. Each kept clause has a single p literal, so each is found once.
  Indexing::SLQueryResultIterator instances = index()->getInstances(query, true, false);
  while (instances.hasNext()) {
    found.push_back(instances.next().clause);
  }
  ASSERT_EQ(4u, found.size());

  std::vector<Clause*> removed;
  for (const BwSimplificationRecord& r : records(clause({query}, 0))) {
    removed.push_back(r.toRemove);
  }
  std::reverse(found.begin(), found.end());
  EXPECT_EQ(found, removed);
}

TEST_F(BackwardSubsumptionResolutionTest, EmptyPremiseAndNoCandidatesGiveNoRecords) {
  attach(false);
  kept({lit(true, "p", {app("a")})});
  // The first premise has no literal to look up; the second finds no q literal among the kept
  // clauses.
  for (Clause* c : {clause({}, 0), clause({lit(true, "q")}, 0)}) {
    BwSimplificationRecordIterator it;
    engine->perform(c, it);
    EXPECT_FALSE(it.hasNext());
  }
}

// Random kept clauses and random premises: every record replaces a kept
// clause D by D without one literal R that the premise resolves away
// (independent exhaustive matcher), at most one record per clause.
TEST_F(BackwardSubsumptionResolutionTest, RandomizedSoundness) {
  RandomClauses::declareSymbols();
  attach(false);
  RandomClauses random(5);
  std::vector<Clause*> keptList = random.kept(algorithm, 80, 4);
  std::set<Clause*> keptClauses(keptList.begin(), keptList.end());
  unsigned total = 0;
  unsigned byLongerPremises = 0;
  for (unsigned round = 0; round < 400; round++) {
    Clause* c = random.clause(round % 2 ? 3 : 1, true);
    // Kept clauses stay in place between rounds, so a later premise may report the same one again;
    // duplicates count only within a round.
    std::set<Clause*> removed;
    for (const BwSimplificationRecord& r : records(c)) {
      Clause* d = r.toRemove;
      ASSERT_TRUE(keptClauses.count(d));
      EXPECT_TRUE(removed.insert(d).second) << "two records for " << d->toString();
      ASSERT_NE(nullptr, r.replacement);
      std::vector<Literal*> lits = literalsOf(d);
      std::vector<Literal*> rest = literalsOf(r.replacement);
      ASSERT_EQ(lits.size() - 1, rest.size());
      Literal* resolved = leftOut(lits, rest);
      // The matcher is told which literal of d was dropped and must confirm that the premise
      // justifies dropping exactly that one.
      EXPECT_TRUE(ClauseMatchingTestSupport::subsumes(literalsOf(c), lits, false, resolved))
          << c->toString() << " / " << d->toString() << " at " << resolved->toString();
      total++;
      byLongerPremises += c->length() > 1;
    }
  }
  // Only returned records are checked above, so an engine that returned none would pass; these
  // lower bounds rule that out, also for premises longer than one literal.
  EXPECT_GT(total, 50u);
  EXPECT_GT(byLongerPremises, 5u);
}

} // namespace
