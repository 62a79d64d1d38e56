/*
 * Drives forward subsumption and subsumption resolution on small hand-made clauses and then on
 * random ones. A typical test builds the ordering, attaches an engine to the algorithm double,
 * keeps some clauses, and passes a new clause to perform along with a performer that logs the
 * premises it was asked about and the reports it got. A report without a replacement is a deletion
 * by subsumption; one with a replacement carries the resolvent. The static helpers buildResolvent,
 * checkSubsumptionResolution and isSubsumedByAny are also called directly, with no engine
 * attached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Indexing/IndexManager.hpp"
#include "Inferences/ForwardSubsumptionAndResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Indexing/SortedClauseLiterals.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Inference.hpp"

using namespace InferenceTestSupport;
using Inferences::ForwardSubsumptionAndResolution;
using Kernel::Inference;
using ClauseMatchingTestSupport::subsumes;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::leftOut;
using SubsumptionTestSupport::RandomClauses;
using SubsumptionTestSupport::RecordingPerformer;

namespace {

class ForwardSubsumptionAndResolutionTest : public EngineTest {
protected:
  void SetUp() override { EngineTest::SetUp(); }
  // The engine has to detach while the algorithm double, a member of this fixture, still exists,
  // and before the base class tears down. Tests that never attach leave engine null.
  void TearDown() override {
    if (engine) {
      engine->detach();
      delete engine;
    }
    EngineTest::TearDown();
  }

  // The fixture owns the engine from here on, so a test that deletes it itself must set engine
  // back to null.
  void attach(bool subsumptionResolution) {
    engine = new ForwardSubsumptionAndResolution(subsumptionResolution);
    engine->attach(&algorithm);
  }

  Clause* kept(std::initializer_list<Literal*> literals) { return keptClause(algorithm, literals); }

  AlgorithmDouble algorithm;
  ForwardSubsumptionAndResolution* engine = nullptr;
};

TEST_F(ForwardSubsumptionAndResolutionTest, BuildResolventDropsTheFirstOccurrenceOnly) {
  TermList a = app("a");
  Literal* pa = lit(true, "p", {a});
  Literal* qa = lit(true, "q", {a});
  // p(a) stands at both ends, so the expected q(a) | p(a) shows that the first occurrence went and
  // the last stayed.
  Clause* cl = clause({pa, qa, pa}, 0, 7, Kernel::Unit::AXIOM);
  Clause* base = clause({lit(false, "p", {var(0)})}, 0, 2, Kernel::Unit::CONJECTURE);
  unsigned before = stats().forwardSubsumptionResolution;

  Clause* r = ForwardSubsumptionAndResolution::buildResolvent(cl, pa, base);

  ASSERT_EQ(2u, r->length());
  EXPECT_EQ(qa, (*r)[0]);
  EXPECT_EQ(pa, (*r)[1]);
  // The resolvent has the age 7 of cl, not the 2 of base, but it becomes a conjecture because base
  // is one, although cl is an axiom.
  expectInferredFrom(r, {cl, base}, Inference::SUBSUMPTION_RESOLUTION, 7, Kernel::Unit::CONJECTURE);
  // Building a resolvent does not count it; the counter moves in perform.
  EXPECT_EQ(before, stats().forwardSubsumptionResolution);

  Clause* unit = clause({pa}, 0, 3);
  // Resolving away the only literal is allowed and yields the empty clause.
  Clause* empty = ForwardSubsumptionAndResolution::buildResolvent(unit, pa, base);
  EXPECT_EQ(0u, empty->length());
  EXPECT_EQ(3, empty->age());

  // q(a) does not occur in the unit p(a), and asking to drop an absent literal throws.
  EXPECT_THROW(ForwardSubsumptionAndResolution::buildResolvent(unit, qa, base), Lib::InvalidOperationException);
}

TEST_F(ForwardSubsumptionAndResolutionTest, AttachSharesTheIndexesAndDetachGivesThemBack) {
  attach(true);
  Indexing::IndexManager* manager = algorithm.getIndexManager();
  EXPECT_TRUE(manager->contains(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX));
  EXPECT_TRUE(manager->contains(Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX));
  // No one else holds these indexes here, so releasing them removes them from the manager.
  engine->detach();
  EXPECT_FALSE(manager->contains(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX));
  EXPECT_FALSE(manager->contains(Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX));
  EXPECT_EQ(nullptr, engine->salg());
  delete engine;
  // TearDown would otherwise detach and delete the engine a second time.
  engine = nullptr;
}

TEST_F(ForwardSubsumptionAndResolutionTest, EmptyClauseIsLeftAloneWithoutStartingAPass) {
  useOrdering();
  attach(true);
  kept({lit(true, "p", {var(0)})});
  Clause* marked = clause({lit(true, "q")}, 0);
  // Aux marks last for one pass. Raising the stamp opens a pass, and another raise inside perform
  // would make the mark set here disappear.
  Clause::raiseAuxPassStamp();
  marked->setAux(marked);
  RecordingPerformer performer;

  engine->perform(clause({}, 0), &performer);

  EXPECT_TRUE(performer.asked.empty());
  EXPECT_TRUE(performer.reports.empty());
  EXPECT_TRUE(marked->hasAux());
}

// A unit generalising two literals of the clause is offered once; once
// the clause is given up nothing more is asked.
TEST_F(ForwardSubsumptionAndResolutionTest, PremiseHitSeveralTimesIsOfferedOnce) {
  TermList a = app("a");
  TermList b = app("b");
  useOrdering();
  attach(true);
  Clause* unit = kept({lit(true, "p", {var(0)})});
  Clause* other = kept({lit(true, "q", {var(1)})});
  Clause* cl = clause({lit(true, "p", {a}), lit(true, "p", {b}), lit(true, "q", {a})}, 0);
  unsigned before = stats().forwardSubsumed;

  // With -1 the performer never gives the clause up, so both subsumers are reported. The unit
  // p(X0) fits p(a) as well as p(b), yet it is asked about once.
  RecordingPerformer keeping(-1);
  engine->perform(cl, &keeping);
  EXPECT_EQ((std::vector<Clause*>{unit, other}), keeping.asked);
  ASSERT_EQ(2u, keeping.reports.size());
  EXPECT_EQ((std::vector<Clause*>{unit}), keeping.reports[0].premises);
  EXPECT_EQ(nullptr, keeping.reports[0].replacement);
  EXPECT_EQ(before + 2, stats().forwardSubsumed);

  RecordingPerformer retiring(1);
  engine->perform(cl, &retiring);
  EXPECT_EQ((std::vector<Clause*>{unit}), retiring.asked);
  EXPECT_EQ(1u, retiring.reports.size());
  EXPECT_EQ(before + 3, stats().forwardSubsumed);
}

TEST_F(ForwardSubsumptionAndResolutionTest, MultiLiteralSubsumptionNeedsDistinctTargets) {
  TermList a = app("a");
  TermList X = var(0);
  TermList Y = var(1);
  useOrdering();
  attach(true);
  // Both literals must agree on X, whatever their order in the new clause: r | q(a, a) | p(a)
  // works with X = Y = a, while p(a) | q(b, a) would need X to be a and b at once.
  Clause* pq = kept({lit(true, "p", {X}), lit(true, "q", {X, Y})});
  // X and Y could both be bound to a, but each literal needs a target of its own. So p(a) | r is
  // not subsumed, while p(a) | p(b) is, with X = a and Y = b.
  Clause* pp = kept({lit(true, "p", {X}), lit(true, "p", {Y})});

  struct Case {
    const char* name;
    Clause* cl;
    std::vector<Clause*> subsumers;
  } cases[] = {
      {"both literals matched", clause({lit(true, "r"), lit(true, "q", {a, a}), lit(true, "p", {a})}, 0), {pq}},
      {"one target for two literals", clause({lit(true, "p", {a}), lit(true, "r")}, 0), {}},
      {"two targets", clause({lit(true, "p", {a}), lit(true, "p", {app("b")})}, 0), {pp}},
      {"bindings disagree", clause({lit(true, "p", {a}), lit(true, "q", {app("b"), a})}, 0), {}},
  };
  for (const Case& c : cases) {
    RecordingPerformer performer(-1);
    engine->perform(c.cl, &performer);
    std::vector<Clause*> reported;
    for (const RecordingPerformer::Report& r : performer.reports) {
      EXPECT_EQ(nullptr, r.replacement) << c.name;
      reported.push_back(r.premises.at(0));
    }
    EXPECT_EQ(c.subsumers, reported) << c.name;
  }
}

TEST_F(ForwardSubsumptionAndResolutionTest, RefusedPremisesAreNotReported) {
  TermList a = app("a");
  useOrdering();
  attach(true);
  Clause* unit = kept({lit(true, "p", {var(0)})});
  Clause* negative = kept({lit(false, "q", {var(0), var(1)})});
  RecordingPerformer performer(-1);
  // Either clause would do if accepted: p(X0) subsumes the new clause and ~q(X0, X1) resolves away
  // q(a, a). A refusal must therefore not end the search, and both get asked about.
  performer.refused = {unit, negative};

  engine->perform(clause({lit(true, "p", {a}), lit(true, "q", {a, a})}, 0), &performer);

  EXPECT_TRUE(performer.reports.empty());
  EXPECT_EQ(2u, performer.asked.size());
}

TEST_F(ForwardSubsumptionAndResolutionTest, ResolutionByUnitsAndByLongerClauses) {
  TermList a = app("a");
  TermList b = app("b");
  TermList X = var(0);
  useOrdering();
  attach(true);
  // Resolves away p(a), leaving q(a, b) | r.
  Clause* unit = kept({lit(false, "p", {X})});
  // With X = a, the first literal matches q(a, b) and ~r resolves away r, leaving p(a) | q(a, b).
  Clause* longer = kept({lit(true, "q", {X, b}), lit(false, "r")});
  Clause* cl = clause({lit(true, "p", {a}), lit(true, "q", {a, b}), lit(true, "r")}, 0, 6);
  unsigned before = stats().forwardSubsumptionResolution;

  RecordingPerformer performer(-1);
  engine->perform(cl, &performer);

  // Each resolvent is built from cl itself and not from the resolvent before it, so the second one
  // still contains p(a).
  ASSERT_EQ(2u, performer.reports.size());
  EXPECT_EQ((std::vector<Clause*>{unit}), performer.reports[0].premises);
  EXPECT_TRUE(VariantCheck::same(performer.reports[0].replacement, {lit(true, "q", {a, b}), lit(true, "r")}));
  EXPECT_EQ((std::vector<Clause*>{longer}), performer.reports[1].premises);
  EXPECT_TRUE(VariantCheck::same(performer.reports[1].replacement, {lit(true, "p", {a}), lit(true, "q", {a, b})}));
  EXPECT_EQ(6, performer.reports[1].replacement->age());
  EXPECT_EQ((std::vector<Clause*>{cl, longer}), premisesOf(performer.reports[1].replacement));
  EXPECT_EQ(before + 2, stats().forwardSubsumptionResolution);
}

TEST_F(ForwardSubsumptionAndResolutionTest, WithoutTheResolutionFlagOnlySubsumptionIsTried) {
  TermList a = app("a");
  useOrdering();
  attach(false);
  // This unit would resolve away p(a) if the flag were set.
  kept({lit(false, "p", {var(0)})});
  Clause* cl = clause({lit(true, "p", {a}), lit(true, "r")}, 0);
  unsigned before = stats().forwardSubsumptionResolution;
  RecordingPerformer performer(-1);

  engine->perform(cl, &performer);

  EXPECT_TRUE(performer.reports.empty());
  EXPECT_TRUE(performer.asked.empty());
  EXPECT_EQ(before, stats().forwardSubsumptionResolution);
}

TEST_F(ForwardSubsumptionAndResolutionTest, CheckSubsumptionResolutionAndIsSubsumedByAny) {
  TermList a = app("a");
  TermList X = var(0);
  useOrdering();
  Literal* pa = lit(true, "p", {a});
  Literal* qa = lit(true, "q", {a, a});
  Clause* cl = clause({pa, qa}, 0);
  Indexing::SortedClauseLiterals sorted(cl);

  Clause* resolving = clause({lit(false, "p", {X}), lit(true, "q", {X, X})}, 0);
  Clause* subsuming = clause({lit(true, "p", {X}), lit(true, "q", {X, X})}, 0);
  ForwardSubsumptionAndResolution::CandidateMatches first(resolving);
  first.fillInMatches(sorted);
  ForwardSubsumptionAndResolution::CandidateMatches second(subsuming);
  second.fillInMatches(sorted);
  // Counts the candidate's literals that match nothing in cl under their own sign: ~p(X) finds no
  // partner, while q(X, X) finds q(a, a).
  EXPECT_EQ(1u, first.unmatched);
  EXPECT_EQ(0u, second.unmatched);

  // The first candidate can resolve on p(a) only: ~p(X) is its complement under X = a, which also
  // fits q(a, a). It has no negative q for q(a, a), and the second candidate has no negative
  // literal at all.
  EXPECT_TRUE(ForwardSubsumptionAndResolution::checkSubsumptionResolution(cl, &first, pa));
  EXPECT_FALSE(ForwardSubsumptionAndResolution::checkSubsumptionResolution(cl, &first, qa));
  EXPECT_FALSE(ForwardSubsumptionAndResolution::checkSubsumptionResolution(cl, &second, pa));

  ForwardSubsumptionAndResolution::CandidateStack stack;
  stack.push(&first);
  // A candidate with an unmatched literal cannot subsume; the answer turns true once the fully
  // matched one joins the stack.
  EXPECT_FALSE(ForwardSubsumptionAndResolution::isSubsumedByAny(cl, stack));
  stack.push(&second);
  EXPECT_TRUE(ForwardSubsumptionAndResolution::isSubsumedByAny(cl, stack));
}

// Random kept clauses and random new clauses: every deletion has a premise
// that subsumes the clause, every subsumer in the index is reported, and
// every resolvent is the clause without one literal that the premise
// resolves away.
TEST_F(ForwardSubsumptionAndResolutionTest, RandomizedSoundnessAndSubsumptionCompleteness) {
  // The symbols must be declared before the ordering is built over them.
  RandomClauses::declareSymbols();
  useOrdering();
  attach(true);
  RandomClauses random(11);
  std::vector<Clause*> keptClauses = random.kept(algorithm, 60, 3);
  unsigned deletions = 0;
  unsigned resolutions = 0;
  for (unsigned round = 0; round < 400; round++) {
    Clause* cl = random.clause(4, true);
    std::vector<Literal*> lits = literalsOf(cl);
    // The performer must never give the clause up: stopping at the first report would leave other
    // subsumers unreported and fail the completeness check below.
    RecordingPerformer performer(-1);
    engine->perform(cl, &performer);

    std::set<Clause*> subsumers;
    for (const RecordingPerformer::Report& r : performer.reports) {
      ASSERT_EQ(1u, r.premises.size());
      Clause* premise = r.premises[0];
      std::vector<Literal*> base = literalsOf(premise);
      if (!r.replacement) {
        EXPECT_TRUE(subsumes(base, lits, true)) << premise->toString() << " / " << cl->toString();
        EXPECT_TRUE(subsumers.insert(premise).second) << "reported twice";
        deletions++;
        continue;
      }
      resolutions++;
      // Since exactly one literal is gone, leftOut can name it, and the reference matcher then
      // checks that the premise resolves on that literal.
      ASSERT_EQ(cl->length() - 1, r.replacement->length());
      Literal* resolved = leftOut(lits, literalsOf(r.replacement));
      EXPECT_TRUE(subsumes(base, lits, false, resolved))
          << premise->toString() << " / " << cl->toString() << " at " << resolved->toString();
    }
    // Completeness is asked of subsumption alone; resolutions are only checked one by one as they
    // are reported.
    for (Clause* c : keptClauses) {
      if (subsumes(literalsOf(c), lits, true)) {
        EXPECT_TRUE(subsumers.count(c)) << c->toString() << " subsumes " << cl->toString();
      }
    }
  }
  // Keeps the test from passing on clauses so unrelated that the checks above hardly ran.
  EXPECT_GT(deletions, 20u);
  EXPECT_GT(resolutions, 20u);
}

} // namespace
