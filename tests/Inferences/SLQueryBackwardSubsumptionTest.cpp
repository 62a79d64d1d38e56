#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"

using namespace InferenceTestSupport;
using ClauseMatchingTestSupport::subsumes;
using Inferences::BwSimplificationRecord;
using Inferences::SLQueryBackwardSubsumption;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RandomClauses;

namespace {

typedef std::vector<Literal*> Literals;

class SLQueryBackwardSubsumptionTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    declareRandomSymbols();
    a = app("a");
    b = app("b");
    attach(false);
  }
  void TearDown() override {
    engine->detach();
    delete engine;
    EngineTest::TearDown();
  }

  void attach(bool unitOnly) {
    if (engine) {
      engine->detach();
      delete engine;
    }
    engine = new SLQueryBackwardSubsumption(unitOnly);
    engine->attach(&algorithm);
  }

  Clause* kept(std::initializer_list<Literal*> literals) { return keptClause(algorithm, literals); }

  // The clauses of the records, in order, checking that none has a
  // replacement and that the counter rose by their number.
  std::vector<Clause*> subsumed(Clause* premise) {
    unsigned before = stats().backwardSubsumed;
    std::vector<Clause*> result;
    for (const BwSimplificationRecord& r : SubsumptionTestSupport::records(*engine, premise)) {
      EXPECT_EQ(nullptr, r.replacement);
      result.push_back(r.toRemove);
    }
    EXPECT_EQ(before + result.size(), stats().backwardSubsumed);
    return result;
  }

  Indexing::SimplifyingLiteralIndex* index() {
    return static_cast<Indexing::SimplifyingLiteralIndex*>(
        algorithm.getIndexManager()->get(Indexing::SIMPLIFYING_LITERAL_INDEX));
  }

  // The distinct clauses of the results other than `excluded`, in the
  // reverse order of their first appearance.
  static std::vector<Clause*> newestFirst(Indexing::SLQueryResultIterator results, Clause* excluded) {
    std::vector<Clause*> order;
    while (results.hasNext()) {
      Clause* c = results.next().clause;
      if (c != excluded && std::find(order.begin(), order.end(), c) == order.end()) {
        order.push_back(c);
      }
    }
    std::reverse(order.begin(), order.end());
    return order;
  }

  TermList f(TermList t) { return app("f", {t}); }
  Literal* p(TermList t) { return lit(true, "p", {t}); }
  Literal* q(TermList s, TermList t) { return lit(true, "q", {s, t}); }
  Literal* r() { return lit(true, "r"); }

  TermList a;
  TermList b;
  TermList X = var(0);
  TermList Y = var(1);
  AlgorithmDouble algorithm;
  SLQueryBackwardSubsumption* engine = nullptr;
};

TEST_F(SLQueryBackwardSubsumptionTest, IndexRequestedAndReleasedWithTheEngine) {
  expectIndexesFollowTheEngine(*engine, algorithm, {Indexing::SIMPLIFYING_LITERAL_INDEX});
}

// The empty clause subsumes every kept clause, a unit clause every clause
// with an instance of its literal: each once, never the premise itself,
// the one met first last.
TEST_F(SLQueryBackwardSubsumptionTest, EmptyAndUnitPremises) {
  Clause* premise = kept({p(X)});
  kept({p(a), q(a, b)});
  kept({p(f(b)), p(a)});
  kept({q(a, a)});
  kept({r(), p(b)});

  EXPECT_EQ(newestFirst(index()->getAll(), nullptr), subsumed(clause({}, 0)));
  std::vector<Clause*> expected = newestFirst(index()->getInstances(p(X), false, false), premise);
  EXPECT_EQ(3u, expected.size());
  EXPECT_EQ(expected, subsumed(premise));
  EXPECT_TRUE(subsumed(clause({q(b, X)}, 0)).empty());
}

TEST_F(SLQueryBackwardSubsumptionTest, UnitOnlyLeavesLongerPremisesAlone) {
  Clause* d = kept({p(a), q(a, b)});
  Clause* unit = clause({p(X)}, 0);
  Clause* longer = clause({p(X), q(X, Y)}, 0);
  EXPECT_EQ(std::vector<Clause*>{d}, subsumed(longer));
  attach(true);
  kept({p(a), q(a, b)});
  EXPECT_TRUE(subsumed(longer).empty());
  EXPECT_EQ(1u, subsumed(unit).size());
}

// Distinct premise literals must go to distinct literals: p(X) | p(Y)
// subsumes neither p(a) (shorter) nor p(a) | q(a, a) (the header test
// rejects it), but p(a) | p(b) and p(a) | r | p(a)'s variants do.
TEST_F(SLQueryBackwardSubsumptionTest, DistinctLiteralsAndShortCandidates) {
  struct Case {
    Literals clause;
    bool subsumed;
  } cases[] = {
      {{p(a)}, false},
      {{p(a), q(a, a)}, false},
      {{q(a, a), r(), p(b)}, false},
      {{p(a), p(b)}, true},
      {{r(), p(f(a)), q(a, b), p(a)}, true},
  };
  Clause* premise = clause({p(X), p(Y)}, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(text(k.clause));
    Clause* d = clause(k.clause, 0);
    SubsumptionTestSupport::addToIndexes(algorithm, d);
    EXPECT_EQ(k.subsumed ? std::vector<Clause*>{d} : std::vector<Clause*>{}, subsumed(premise));
    SubsumptionTestSupport::removeFromIndexes(algorithm, d);
  }
}

// An equality of the premise also matches with its sides exchanged:
// sharing puts the lighter of two sides with the same functor first, and
// the instance of the premise's lighter side is the heavier one here.
TEST_F(SLQueryBackwardSubsumptionTest, EqualitiesMatchCrosswise) {
  TermList ffa = f(f(a));
  Literal* premiseEquality = eq(true, app("g", {X, b}), app("g", {f(Y), a}));
  Literal* keptEquality = eq(true, app("g", {ffa, b}), app("g", {f(a), a}));
  ASSERT_FALSE(Kernel::ClauseMatcher::matchStraight(premiseEquality, keptEquality));
  Clause* d = kept({keptEquality, p(ffa)});
  EXPECT_EQ(std::vector<Clause*>{d}, subsumed(clause({premiseEquality, p(X)}, 0)));
  EXPECT_TRUE(subsumed(clause({premiseEquality, p(Y)}, 0)).empty());
}

// Candidates of a longer premise come through its heaviest literal; the
// records come newest first.
TEST_F(SLQueryBackwardSubsumptionTest, RecordsComeNewestFirst) {
  kept({q(a, b), p(a)});
  kept({q(b, b)});
  kept({p(b), q(b, a), r()});
  kept({q(f(a), a), p(f(a))});
  kept({q(a, a), p(b)});
  Clause* premise = clause({p(X), q(X, Y)}, 0);
  std::vector<Clause*> expected;
  for (Clause* c : newestFirst(index()->getInstances(q(X, Y), false, false), nullptr)) {
    if (subsumes(literalsOf(premise), literalsOf(c), true)) {
      expected.push_back(c);
    }
  }
  EXPECT_EQ(3u, expected.size());
  EXPECT_EQ(expected, subsumed(premise));
}

// Random kept clauses and premises: the records name exactly the kept
// clauses, other than the premise, that a brute-force search finds the
// premise to subsume with distinct literals, each once.
TEST_F(SLQueryBackwardSubsumptionTest, AgreesWithBruteForce) {
  RandomClauses random(11);
  std::vector<Clause*> keptClauses = random.kept(algorithm, 120, 4);
  unsigned found = 0;
  for (unsigned round = 0; round < 400; round++) {
    Clause* premise = round % 4 == 0 ? keptClauses[random.below(120)] : random.clause(3, true);
    std::set<Clause*> expected;
    for (Clause* d : keptClauses) {
      if (d != premise && subsumes(literalsOf(premise), literalsOf(d), true)) {
        expected.insert(d);
      }
    }
    std::vector<Clause*> actual = subsumed(premise);
    EXPECT_EQ(expected.size(), actual.size()) << premise->toString();
    EXPECT_EQ(expected, std::set<Clause*>(actual.begin(), actual.end())) << premise->toString();
    found += static_cast<unsigned>(actual.size());
  }
  EXPECT_GT(found, 100u);
}

} // namespace
