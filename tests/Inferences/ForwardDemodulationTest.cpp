#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SmallModelsTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Ordering.hpp"

using namespace InferenceTestSupport;
using Inferences::ForwardDemodulation;
using Kernel::Inference;
using Kernel::Ordering;
using SmallModelsTestSupport::SmallModels;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RecordingPerformer;
using SubsumptionTestSupport::Rewriting;

namespace {

typedef std::vector<Literal*> Literals;

class ForwardDemodulationTest : public AttachedEngineTest<ForwardDemodulation> {
protected:
  void SetUp() override {
    AttachedEngineTest::SetUp();
    declareRandomSymbols();
    useOrdering();
    a = app("a");
    b = app("b");
  }

  Clause* kept(std::initializer_list<Literal*> literals, Kernel::Unit::InputType type = Kernel::Unit::AXIOM) {
    Clause* c = clause(literals, 0, 0, type);
    SubsumptionTestSupport::addToIndexes(algorithm, c);
    return c;
  }

  TermList f(TermList t) { return app("f", {t}); }
  TermList g(TermList s, TermList t) { return app("g", {s, t}); }
  Literal* p(TermList t) { return lit(true, "p", {t}); }
  Literal* q(TermList s, TermList t) { return lit(true, "q", {s, t}); }

  TermList a;
  TermList b;
  TermList X = var(0);
  TermList Y = var(1);
};

TEST_F(ForwardDemodulationTest, IndexRequestedAndReleasedWithTheEngine) {
  expectIndexesFollowTheEngine(engine, algorithm, {Indexing::DEMODULATION_LHS_INDEX});
}

// Every occurrence of the subterm in that one literal is rewritten, the
// literal moves to the front, the rest keeps its order; the rewritten
// clause takes the larger input type and the clause's age.
TEST_F(ForwardDemodulationTest, RewrittenClauseLayoutAndRecord) {
  Clause* equation = kept({eq(true, f(X), X)}, Kernel::Unit::CONJECTURE);
  Clause* cl = clause({p(a), q(f(b), f(b)), p(f(b))}, 0, 6, Kernel::Unit::AXIOM);
  unsigned rewrites = stats().forwardDemodulations;
  RecordingPerformer performer;

  engine.perform(cl, &performer);

  ASSERT_EQ(1u, performer.reports.size());
  EXPECT_EQ(std::vector<Clause*>{equation}, performer.reports[0].premises);
  Clause* r = performer.reports[0].replacement;
  ASSERT_NE(nullptr, r);
  EXPECT_EQ((Literals{q(b, b), p(a), p(f(b))}), literalsOf(r));
  expectInferredFrom(r, {cl, equation}, Inference::FORWARD_DEMODULATION, 6, Kernel::Unit::CONJECTURE);
  EXPECT_EQ("forward demodulation", Inference::ruleName(r->inference()->rule()));
  EXPECT_EQ(rewrites + 1, stats().forwardDemodulations);
}

TEST_F(ForwardDemodulationTest, NothingToRewrite) {
  kept({eq(true, f(X), X)});
  RecordingPerformer performer;
  for (Clause* cl : {clause({}, 0), clause({p(a), q(a, X)}, 0), clause({p(X)}, 0)}) {
    engine.perform(cl, &performer);
  }
  EXPECT_TRUE(performer.asked.empty());
  EXPECT_TRUE(performer.reports.empty());
}

// g(X, Y) = g(Y, X) cannot be oriented: it rewrites the instance that is
// greater than its rewrite, and not at all for an engine attached while
// forward_demodulation is preordered (the setting is read at attach).
TEST_F(ForwardDemodulationTest, UnorientedEquationsOnlyRewriteDownwardsAndNotWhenPreordered) {
  kept({eq(true, g(X, Y), g(Y, X))});
  set("forward_demodulation", "preordered");
  ForwardDemodulation preordered;
  preordered.attach(&algorithm);
  struct Case {
    ForwardDemodulation* engine;
    Literal* literal;
    Literal* expected;  // null: no rewrite
  } cases[] = {
      {&engine, p(g(b, a)), p(g(a, b))},
      {&engine, p(g(a, b)), nullptr},
      {&preordered, p(g(b, a)), nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.engine == &engine ? "all " : "preordered ") + k.literal->toString());
    RecordingPerformer performer;
    k.engine->perform(clause({k.literal}, 0), &performer);
    ASSERT_EQ(k.expected ? 1u : 0u, performer.reports.size());
    if (k.expected) {
      EXPECT_EQ(Literals{k.expected}, literalsOf(performer.reports[0].replacement));
    }
  }
  preordered.detach();
}

// With the redundancy check, a whole side s of an equation s = t is
// rewritten by f(X) = X only when the new side is below t or the instance
// of the equation is below another literal; a proper subterm always.
TEST_F(ForwardDemodulationTest, RedundancyCheckOnWholeSides) {
  kept({eq(true, f(X), X)});
  struct Case {
    const char* check;
    Literals clause;
    Literals expected;  // empty: no rewrite
  } cases[] = {
      {"on", {eq(true, f(b), a)}, {}},
      {"off", {eq(true, f(b), a)}, {eq(true, b, a)}},
      {"on", {eq(true, f(a), b)}, {eq(true, a, b)}},
      {"on", {eq(true, g(f(b), a), a)}, {eq(true, g(b, a), a)}},
      // the instance f(b) = b is below any p-literal
      {"on", {eq(true, f(b), a), p(a)}, {eq(true, b, a), p(a)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.check) + " " + text(k.clause));
    set("demodulation_redundancy_check", k.check);
    RecordingPerformer performer;
    engine.perform(clause(k.clause, 0), &performer);
    ASSERT_EQ(k.expected.empty() ? 0u : 1u, performer.reports.size());
    if (!k.expected.empty()) {
      EXPECT_EQ(k.expected, literalsOf(performer.reports[0].replacement));
    }
  }
}

// A rewrite into t = t reports the deletion and counts it apart; when the
// performer still keeps the clause, the rewritten clause follows.
TEST_F(ForwardDemodulationTest, RewritesToTrivialEquationsDeleteTheClause) {
  Clause* equation = kept({eq(true, f(X), X)});
  Literal* rewritten = eq(true, g(f(a), a), g(a, a));
  for (int keptFor : {1, -1}) {
    SCOPED_TRACE(keptFor);
    unsigned taut = stats().forwardDemodulationsToEqTaut;
    unsigned rewrites = stats().forwardDemodulations;
    RecordingPerformer performer(keptFor);

    engine.perform(clause({rewritten, p(b)}, 0), &performer);

    ASSERT_EQ(keptFor == 1 ? 1u : 2u, performer.reports.size());
    EXPECT_EQ(std::vector<Clause*>{equation}, performer.reports[0].premises);
    EXPECT_EQ(nullptr, performer.reports[0].replacement);
    EXPECT_EQ(taut + 1, stats().forwardDemodulationsToEqTaut);
    EXPECT_EQ(rewrites + (keptFor == 1 ? 0 : 1), stats().forwardDemodulations);
    if (keptFor != 1) {
      EXPECT_EQ((Literals{eq(true, g(a, a), g(a, a)), p(b)}), literalsOf(performer.reports[1].replacement));
    }
  }
}

// A subterm met again, in the same literal or a later one, is not looked
// up again; a declined equation lets the next one be tried.
TEST_F(ForwardDemodulationTest, EachSubtermTriedOnceAndDeclinedPremisesSkipped) {
  Clause* first = kept({eq(true, f(X), X)});
  Clause* second = kept({eq(true, f(a), b)});
  RecordingPerformer performer(-1);
  performer.refused = {first, second};

  engine.perform(clause({q(f(a), f(a)), p(f(a))}, 0), &performer);

  EXPECT_TRUE(performer.reports.empty());
  ASSERT_EQ(2u, performer.asked.size());
  EXPECT_EQ((std::set<Clause*>{first, second}),
            (std::set<Clause*>(performer.asked.begin(), performer.asked.end())));

  performer.refused = {first};
  engine.perform(clause({p(f(a))}, 0), &performer);
  ASSERT_EQ(1u, performer.reports.size());
  EXPECT_EQ(std::vector<Clause*>{second}, performer.reports[0].premises);
  EXPECT_EQ(Literals{p(b)}, literalsOf(performer.reports[0].replacement));
}

// Random kept unit equations and random clauses, with the redundancy check
// off: the engine rewrites the first subterm (literal by literal, pre-order,
// each distinct subterm once) that some kept equation rewrites downwards,
// into one of the results a reference that tries every equation finds; and
// every rewritten clause holds where the clause and the equation hold.
class ForwardDemodulationDifferentialTest : public ForwardDemodulationTest {
protected:
  // The sides of a unit equation that may rewrite: the larger side of an
  // ordered one; each side holding all variables of the other otherwise.
  static std::vector<TermList> sides(Literal* e) {
    TermList s = *e->nthArgument(0);
    TermList t = *e->nthArgument(1);
    switch (Ordering::globalInstance()->compareTerms(s, t)) {
    case Ordering::GREATER:
      return {s};
    case Ordering::LESS:
      return {t};
    case Ordering::INCOMPARABLE: {
      std::vector<TermList> result;
      if (coversVariables(s, t)) {
        result.push_back(s);
      }
      if (coversVariables(t, s)) {
        result.push_back(t);
      }
      return result;
    }
    default:
      return {};
    }
  }

  static bool coversVariables(TermList s, TermList t) {
    if (t.isVar()) {
      return s.containsSubterm(t);
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      if (!coversVariables(s, *t.term()->nthArgument(i))) {
        return false;
      }
    }
    return true;
  }

  // The rewrites of trm (the results and their equations).
  std::vector<std::pair<TermList, Clause*>> rewritesOf(TermList trm) const {
    std::vector<std::pair<TermList, Clause*>> result;
    for (Clause* e : equations) {
      Literal* l = (*e)[0];
      for (TermList lhs : sides(l)) {
        ClauseMatchingTestSupport::Bindings bindings;
        if (!ClauseMatchingTestSupport::matchTerm(lhs, trm, bindings)) {
          continue;
        }
        bool complete = true;
        TermList rhs = Rewriting::apply(Kernel::EqHelper::otherSide(l, lhs), bindings, complete);
        if (complete && Ordering::globalInstance()->compareTerms(trm, rhs) == Ordering::GREATER) {
          result.emplace_back(rhs, e);
        }
      }
    }
    return result;
  }

  // Walks the non-variable subterms of t in pre-order, skipping those met
  // before with everything below them, until one has rewrites.
  bool firstRewritable(TermList t, std::vector<TermList>& tried, TermList& found) const {
    if (t.isVar() || std::find(tried.begin(), tried.end(), t) != tried.end()) {
      return false;
    }
    tried.push_back(t);
    if (!rewritesOf(t).empty()) {
      found = t;
      return true;
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      if (firstRewritable(*t.term()->nthArgument(i), tried, found)) {
        return true;
      }
    }
    return false;
  }

  std::vector<Clause*> equations;
};

TEST_F(ForwardDemodulationDifferentialTest, RewritesTheFirstRewritableSubtermSoundly) {
  set("demodulation_redundancy_check", "off");
  RandomLiterals random(20261216, {1, 0, 0, 2, 2});
  for (unsigned k = 0; k < 25; k++) {
    Literal* e = eq(true, random.term(2), random.term(1));
    if (*e->nthArgument(0) != *e->nthArgument(1)) {
      equations.push_back(kept({e}));
    }
  }
  unsigned rewritten = 0;
  unsigned deleted = 0;
  for (unsigned round = 0; round < 300; round++) {
    Literals literals = random.clause(1 + random.below(3));
    Clause* cl = clause(literals, 0, 1);
    std::vector<TermList> tried;
    TermList trm;
    size_t position = literals.size();
    for (size_t i = 0; i < literals.size() && position == literals.size(); i++) {
      for (unsigned k = 0; k < literals[i]->arity(); k++) {
        if (firstRewritable(*literals[i]->nthArgument(k), tried, trm)) {
          position = i;
          break;
        }
      }
    }
    RecordingPerformer performer;
    engine.perform(cl, &performer);

    std::string context = text(literals);
    if (position == literals.size()) {
      EXPECT_TRUE(performer.reports.empty()) << context;
      continue;
    }
    ASSERT_EQ(1u, performer.reports.size()) << context;
    const RecordingPerformer::Report& report = performer.reports[0];
    ASSERT_EQ(1u, report.premises.size()) << context;
    Clause* equation = report.premises[0];
    bool explained = false;
    for (const std::pair<TermList, Clause*>& rewrite : rewritesOf(trm)) {
      if (rewrite.second != equation) {
        continue;
      }
      Literal* expected = Rewriting::replace(literals[position], trm, rewrite.first);
      if (!report.replacement) {
        explained = explained || (expected->isEquality() && expected->polarity() &&
                                  *expected->nthArgument(0) == *expected->nthArgument(1));
        continue;
      }
      Literals rest = literals;
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(position));
      rest.insert(rest.begin(), expected);
      explained = explained || rest == literalsOf(report.replacement);
    }
    EXPECT_TRUE(explained) << context << " rewritten at " << trm.toString() << " by " << equation->toString();
    if (report.replacement) {
      EXPECT_EQ("", SmallModels::counterModel({cl, equation}, report.replacement))
          << context << " into " << report.replacement->literalsToString();
      rewritten++;
    } else {
      deleted++;
    }
  }
  EXPECT_GT(rewritten, 60u);
  EXPECT_GT(deleted, 0u);
}

} // namespace
