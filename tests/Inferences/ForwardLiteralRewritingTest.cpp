#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/RewriteRuleIndex.hpp"
#include "Inferences/ForwardLiteralRewriting.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SmallModelsTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/Inference.hpp"

using namespace InferenceTestSupport;
using Inferences::ForwardLiteralRewriting;
using Kernel::Inference;
using SmallModelsTestSupport::SmallModels;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RecordingPerformer;

namespace {

typedef std::vector<Literal*> Literals;

// The rules: p(f(X)) | ~p(X) with its partner ~p(f(X)) | p(X) state
// p(f(X)) <-> p(X) and rewrite p(f(t)) into p(t); q(X, Y) | ~q(Y, X) is
// its own partner and rewrites q(b, a) into q(a, b).
class ForwardLiteralRewritingTest : public AttachedEngineTest<ForwardLiteralRewriting> {
protected:
  void SetUp() override {
    AttachedEngineTest::SetUp();
    declareRandomSymbols();
    useOrdering();
    a = app("a");
    b = app("b");
    rule = keptClause(algorithm, {p(true, f(X)), p(false, X)});
    partner = keptClause(algorithm, {p(false, f(X)), p(true, X)});
    symmetric = keptClause(algorithm, {q(true, X, Y), q(false, Y, X)});
  }

  TermList f(TermList t) { return app("f", {t}); }
  Literal* p(bool polarity, TermList t) { return lit(polarity, "p", {t}); }
  Literal* q(bool polarity, TermList s, TermList t) { return lit(polarity, "q", {s, t}); }

  TermList a;
  TermList b;
  TermList X = var(0);
  TermList Y = var(1);
  Clause* rule = nullptr;
  Clause* partner = nullptr;
  Clause* symmetric = nullptr;
};

TEST_F(ForwardLiteralRewritingTest, IndexRequestedAndReleasedWithTheEngine) {
  auto* index =
      static_cast<Indexing::RewriteRuleIndex*>(algorithm.getIndexManager()->get(Indexing::REWRITE_RULE_INDEX));
  ASSERT_NE(nullptr, index);
  EXPECT_EQ(partner, index->getPartner(rule));
  EXPECT_EQ(symmetric, index->getPartner(symmetric));
  expectIndexesFollowTheEngine(engine, algorithm, {Indexing::REWRITE_RULE_INDEX});
}

// A positive literal is rewritten by the partner, a negative one by the
// rule clause; the performer hears of both, of a self-partnered rule once.
// The rewritten literal goes first; each rewrite follows from its premises.
TEST_F(ForwardLiteralRewritingTest, RewritesAndTheirPremises) {
  struct Case {
    const char* name;
    Literals clause;
    Literals expected;
    std::vector<Clause*> told;  // the premises the performer hears of
  } cases[] = {
      {"positive", {lit(true, "r"), p(true, f(a))}, {p(true, a), lit(true, "r")}, {partner, rule}},
      {"negative", {p(false, f(f(b)))}, {p(false, f(b))}, {rule, partner}},
      {"own partner", {q(false, a, a), q(true, b, a)}, {q(true, a, b), q(false, a, a)}, {symmetric}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Clause* cl = clause(k.clause, 0, 3, Kernel::Unit::CONJECTURE);
    unsigned rewrites = stats().forwardLiteralRewrites;
    RecordingPerformer performer;

    engine.perform(cl, &performer);

    ASSERT_EQ(1u, performer.reports.size());
    EXPECT_EQ(k.told, performer.reports[0].premises);
    Clause* r = performer.reports[0].replacement;
    EXPECT_EQ(k.expected, literalsOf(r));
    EXPECT_EQ(Inference::FORWARD_LITERAL_REWRITING, r->inference()->rule());
    EXPECT_EQ("forward literal rewriting", Inference::ruleName(r->inference()->rule()));
    EXPECT_EQ((std::vector<Clause*>{cl, k.told[0]}), premisesOf(r));
    EXPECT_EQ(3, r->age());
    EXPECT_EQ(Kernel::Unit::CONJECTURE, r->inputType());
    EXPECT_EQ(rewrites + 1, stats().forwardLiteralRewrites);
    EXPECT_EQ("", SmallModels::counterModel({cl, rule, partner, symmetric}, r));
  }
}

// No rewrite for the empty clause, for the rule clauses themselves, or
// where the result would not be smaller.
TEST_F(ForwardLiteralRewritingTest, NoRewrite) {
  struct Case {
    const char* name;
    Clause* cl;
  } cases[] = {
      {"empty clause", clause({}, 0)},
      {"the rule", rule},
      {"the partner", partner},
      {"the self-partnered rule", symmetric},
      {"result greater", clause({q(true, a, b)}, 0)},
      {"no instance", clause({p(true, a), q(true, X, X)}, 0)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RecordingPerformer performer;
    engine.perform(k.cl, &performer);
    EXPECT_TRUE(performer.reports.empty());
    EXPECT_TRUE(performer.asked.empty());
  }
}

// A declined rule clause or partner lets the next result be tried; the
// engine stops once the clause is no longer kept.
TEST_F(ForwardLiteralRewritingTest, DeclinedPremisesAndStopping) {
  Clause* cl = clause({p(true, f(a)), q(true, b, a)}, 0);
  RecordingPerformer declining(-1);
  declining.refused = {partner};
  engine.perform(cl, &declining);
  ASSERT_EQ(1u, declining.reports.size());
  EXPECT_EQ(std::vector<Clause*>{symmetric}, declining.reports[0].premises);

  RecordingPerformer both(-1);
  engine.perform(cl, &both);
  EXPECT_EQ(2u, both.reports.size());
  RecordingPerformer first(1);
  engine.perform(cl, &first);
  EXPECT_EQ(1u, first.reports.size());
}

} // namespace
