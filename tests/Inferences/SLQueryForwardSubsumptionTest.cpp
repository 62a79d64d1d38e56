#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SLQueryForwardSubsumption.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"

using namespace InferenceTestSupport;
using ClauseMatchingTestSupport::subsumes;
using Inferences::SLQueryForwardSubsumption;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RandomClauses;
using SubsumptionTestSupport::RecordingPerformer;

namespace {

class SLQueryForwardSubsumptionTest : public AttachedEngineTest<SLQueryForwardSubsumption> {
protected:
  void SetUp() override {
    AttachedEngineTest::SetUp();
    declareRandomSymbols();
    a = app("a");
    b = app("b");
  }

  Clause* kept(std::initializer_list<Literal*> literals) { return keptClause(algorithm, literals); }

  // The subsuming clauses reported for cl, in order, each report checked
  // to name one premise and no replacement and to count once.
  std::vector<Clause*> reported(Clause* cl, RecordingPerformer& performer) {
    unsigned before = stats().forwardSubsumed;
    engine.perform(cl, &performer);
    std::vector<Clause*> result;
    for (const RecordingPerformer::Report& r : performer.reports) {
      EXPECT_EQ(1u, r.premises.size());
      EXPECT_EQ(nullptr, r.replacement);
      result.push_back(r.premises.empty() ? nullptr : r.premises[0]);
    }
    EXPECT_EQ(before + result.size(), stats().forwardSubsumed);
    return result;
  }

  Literal* p(TermList t) { return lit(true, "p", {t}); }
  Literal* q(TermList s, TermList t) { return lit(true, "q", {s, t}); }

  TermList a;
  TermList b;
  TermList X = var(0);
  TermList Y = var(1);
};

TEST_F(SLQueryForwardSubsumptionTest, IndexRequestedAndReleasedWithTheEngine) {
  expectIndexesFollowTheEngine(engine, algorithm, {Indexing::SIMPLIFYING_LITERAL_INDEX});
}

// A unit clause subsumes at once; when the clause is still kept after
// that, the same unit is reported again with the longer candidates.
TEST_F(SLQueryForwardSubsumptionTest, UnitsAtOnceAndAgainWhileKept) {
  Clause* unit = kept({p(X)});
  Clause* pair = kept({q(X, Y), p(X)});
  Clause* cl = clause({p(a), q(a, b)}, 0);

  RecordingPerformer once(1);
  EXPECT_EQ(std::vector<Clause*>{unit}, reported(cl, once));

  RecordingPerformer all(-1);
  std::vector<Clause*> every = reported(cl, all);
  ASSERT_EQ(3u, every.size());
  EXPECT_EQ(unit, every[0]);
  std::multiset<Clause*> later(every.begin() + 1, every.end());
  EXPECT_EQ((std::multiset<Clause*>{unit, pair}), later);
}

// The empty clause is never simplified, a longer candidate never
// subsumes, literals of the candidate may share a premise literal, and a
// declined candidate lets the next one be tried.
TEST_F(SLQueryForwardSubsumptionTest, CandidatesAndRefusals) {
  Clause* shared = kept({p(X), p(Y)});
  kept({p(X), q(X, Y), lit(true, "r")});
  Clause* cl = clause({p(a), q(a, a)}, 0);
  RecordingPerformer performer(-1);
  EXPECT_TRUE(reported(clause({}, 0), performer).empty());
  EXPECT_TRUE(performer.asked.empty());

  RecordingPerformer plain(-1);
  EXPECT_EQ(std::vector<Clause*>{shared}, reported(cl, plain));

  Clause* other = kept({q(X, X)});
  RecordingPerformer declining(-1);
  declining.refused = {other};
  EXPECT_EQ(std::vector<Clause*>{shared}, reported(cl, declining));
  EXPECT_EQ(2u, std::count(declining.asked.begin(), declining.asked.end(), other));
}

// Random kept clauses and premises: the clauses reported are exactly the
// kept clauses no longer than the premise that a brute-force search finds
// to map onto it: a unit once for each index result that finds it and
// once more with the longer candidates, the others once.
TEST_F(SLQueryForwardSubsumptionTest, AgreesWithBruteForce) {
  RandomClauses random(5);
  std::vector<Clause*> keptClauses = random.kept(algorithm, 120, 3);
  unsigned found = 0;
  for (unsigned round = 0; round < 400; round++) {
    Clause* cl = random.clause(4, true);
    std::set<Clause*> expected;
    for (Clause* d : keptClauses) {
      if (d->length() <= cl->length() && subsumes(literalsOf(d), literalsOf(cl))) {
        expected.insert(d);
      }
    }
    RecordingPerformer performer(-1);
    std::set<Clause*> actual;
    std::map<Clause*, unsigned> counts;
    for (Clause* d : reported(cl, performer)) {
      actual.insert(d);
      counts[d]++;
    }
    EXPECT_EQ(expected, actual) << cl->toString();
    for (const auto& c : counts) {
      if (c.first->length() == 1) {
        EXPECT_GE(c.second, 2u) << cl->toString();
      } else {
        EXPECT_EQ(1u, c.second) << cl->toString();
      }
    }
    found += static_cast<unsigned>(actual.size());
  }
  EXPECT_GT(found, 100u);
}

} // namespace
