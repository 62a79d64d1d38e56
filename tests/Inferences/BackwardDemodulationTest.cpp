/*
 * Checks the engine that uses a unit equation to rewrite clauses already kept, which it finds
 * through a subterm index. Each test puts clauses into the algorithm, hands a premise to the
 * engine and inspects the records that come back: a clause to remove, with its replacement, or
 * with null when the rewrite leaves a trivial equation. Where the order of retrieval matters, the
 * expectation is read from the same index, so no particular order is built in. The last test
 * compares the records with an exhaustive enumeration of possible rewrites.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Indexing/DemodulationSubtermIndex.hpp"
#include "Indexing/IndexManager.hpp"
#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"

using namespace InferenceTestSupport;
using Inferences::BackwardDemodulation;
using Inferences::BwSimplificationRecord;
using Kernel::Ordering;
using SubsumptionTestSupport::keptClause;
using SubsumptionTestSupport::RandomClauses;
using SubsumptionTestSupport::Rewriting;

namespace {

// Clauses made by kept are candidates for rewriting, while those made by clause serve only as
// premises.
class BackwardDemodulationTest : public AttachedEngineTest<BackwardDemodulation> {
protected:
  Clause* kept(std::initializer_list<Literal*> literals, int age = 0) { return keptClause(algorithm, literals, age); }

  std::vector<BwSimplificationRecord> records(Clause* premise) {
    return SubsumptionTestSupport::records(engine, premise);
  }

  // The cast is unchecked and relies on the manager holding this type of index under that key.
  Indexing::DemodulationSubtermIndex* index() {
    return static_cast<Indexing::DemodulationSubtermIndex*>(
        algorithm.getIndexManager()->get(Indexing::DEMODULATION_SUBTERM_INDEX));
  }
};

TEST_F(BackwardDemodulationTest, RewritingToATrivialEquationRemovesTheClause) {
  TermList a = app("a");
  TermList fa = app("f", {a});
  TermList X = var(0);
  useOrdering();
  // The redundancy check would keep f(a) = a: it is the maximal equation of
  // its clause and its larger side is rewritten.
  set("demodulation_redundancy_check", "off");
  Clause* d = kept({eq(true, fa, a)});
  unsigned taut = stats().backwardDemodulationsToEqTaut;
  unsigned rewrites = stats().backwardDemodulations;

  // With X bound to a, the kept f(a) = a becomes a = a, which holds trivially, so nothing has to
  // replace the clause.
  std::vector<BwSimplificationRecord> result = records(clause({eq(true, app("f", {X}), X)}, 0));

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  EXPECT_EQ(nullptr, result[0].replacement);
  EXPECT_EQ(taut + 1, stats().backwardDemodulationsToEqTaut);
  // A removal counts only as a tautology; the counter of ordinary rewrites must stay still.
  EXPECT_EQ(rewrites, stats().backwardDemodulations);
}

TEST_F(BackwardDemodulationTest, OneRecordPerClauseRewritingOnlyTheLiteralFoundFirst) {
  TermList a = app("a");
  TermList fa = app("f", {a});
  TermList X = var(0);
  useOrdering();
  // Both literals contain f(a), so two rewrites are possible but only one record may result. Age 4
  // shows below that the replacement takes its age from this clause.
  Clause* d = kept({lit(true, "p", {fa}), lit(true, "q", {fa})}, 4);
  Clause* premise = clause({eq(true, app("f", {X}), X)}, 0, 9, Kernel::Unit::CONJECTURE);
  unsigned rewrites = stats().backwardDemodulations;

  std::vector<BwSimplificationRecord> result = records(premise);

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(d, result[0].toRemove);
  Clause* r = result[0].replacement;
  ASSERT_EQ(2u, r->length());
  // Which literal the index offers first is not fixed here, so the test asks the index and derives
  // the expected replacement from its answer.
  Literal* first = index()->getInstances(app("f", {X}), false).next().literal;
  Literal* rewritten = first == (*d)[0] ? lit(true, "p", {a}) : lit(true, "q", {a});
  Literal* untouched = first == (*d)[0] ? (*d)[1] : (*d)[0];
  // The rewritten literal moves to the front, whatever its old position, and the other one follows
  // unchanged.
  EXPECT_EQ(rewritten, (*r)[0]);
  EXPECT_EQ(untouched, (*r)[1]);
  EXPECT_EQ(Kernel::Inference::BACKWARD_DEMODULATION, r->inference()->rule());
  EXPECT_EQ((std::vector<Clause*>{premise, d}), premisesOf(r));
  EXPECT_EQ(4, r->age());
  EXPECT_EQ(Kernel::Unit::CONJECTURE, r->inputType());
  EXPECT_EQ(nullptr, r->prop());
  EXPECT_EQ(rewrites + 1, stats().backwardDemodulations);
}

TEST_F(BackwardDemodulationTest, RecordsComeInTheOrderTheyWereFound) {
  TermList a = app("a");
  TermList b = app("b");
  TermList X = var(0);
  useOrdering();
  kept({lit(true, "p", {app("f", {a})})});
  // This clause holds two instances of f(X), namely f(f(b)) and f(b), so the index can offer it
  // more than once.
  kept({lit(true, "p", {app("f", {app("f", {b})})}), lit(true, "q")});
  kept({lit(true, "r", {app("f", {b}), a})});
  // Contains no f at all, so only three of the four clauses can be found.
  kept({lit(true, "p", {b})});
  TermList lhs = app("f", {X});

  std::vector<Clause*> expected;
  Indexing::TermQueryResultIterator instances = index()->getInstances(lhs, false);
  while (instances.hasNext()) {
    Clause* c = instances.next().clause;
    // Keeps the first appearance of each clause, matching the rule of one record per clause.
    if (std::find(expected.begin(), expected.end(), c) == expected.end()) {
      expected.push_back(c);
    }
  }
  ASSERT_EQ(3u, expected.size());

  std::vector<Clause*> found;
  for (const BwSimplificationRecord& r : records(clause({eq(true, lhs, X)}, 0))) {
    found.push_back(r.toRemove);
  }
  EXPECT_EQ(expected, found);
}

TEST_F(BackwardDemodulationTest, OnlyInstancesGreaterThanTheirRewriteAreRewritten) {
  TermList a = app("a");
  TermList b = app("b");
  TermList X = var(0);
  TermList Y = var(1);
  useOrdering();
  // f(X, Y) = f(Y, X) cannot be oriented; f(b, a) is greater than f(a, b).
  Clause* descending = kept({lit(true, "p", {app("f", {b, a})})});
  kept({lit(true, "p", {app("f", {a, b})})});

  // For the descending clause, X is b and Y is a, and f(b, a) becomes the smaller f(a, b). The
  // other clause would turn f(a, b) into the greater f(b, a), so it gets no record.
  std::vector<BwSimplificationRecord> result = records(clause({eq(true, app("f", {X, Y}), app("f", {Y, X}))}, 0));

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(descending, result[0].toRemove);
  ASSERT_EQ(1u, result[0].replacement->length());
  EXPECT_EQ(lit(true, "p", {app("f", {a, b})}), (*result[0].replacement)[0]);
}

TEST_F(BackwardDemodulationTest, RedundancyCheckSparesTheLargerSideOfAMaximalEquation) {
  TermList a = app("a");
  TermList b = app("b");
  TermList c = app("c");
  TermList d = app("d");
  TermList X = var(0);
  useOrdering(); // b < c < d
  Clause* refused = kept({eq(true, app("f", {a}), b)});
  Clause* smaller = kept({eq(true, app("f", {a}), d)});
  // On f(a) the premise reads f(a) = c. That is greater than f(a) = b, since c is greater than b,
  // so the first clause is spared; it is smaller than f(a) = d, so the second may become c = d.
  Clause* premise = clause({eq(true, app("f", {X}), c)}, 0);

  std::vector<BwSimplificationRecord> checked = records(premise);
  ASSERT_EQ(1u, checked.size());
  EXPECT_EQ(smaller, checked[0].toRemove);
  EXPECT_EQ(eq(true, c, d), (*checked[0].replacement)[0]);

  set("demodulation_redundancy_check", "off");
  // A set, because only the choice of clauses matters here, not their order.
  std::set<Clause*> unchecked;
  for (const BwSimplificationRecord& r : records(premise)) {
    unchecked.insert(r.toRemove);
  }
  EXPECT_EQ((std::set<Clause*>{refused, smaller}), unchecked);
}

TEST_F(BackwardDemodulationTest, PremisesThatAreNoUnitPositiveEquationAndThePremiseItself) {
  TermList a = app("a");
  TermList X = var(0);
  useOrdering();
  // Gives every premise below something with f to rewrite, so an empty result comes from the form
  // of the premise.
  kept({lit(true, "p", {app("f", {a})})});
  // This premise is itself kept and contains f(X), so it can meet its own subterm in the index and
  // must not be recorded for removal.
  Clause* premise = kept({eq(true, app("f", {X}), X)});
  Clause* cases[] = {
      clause({eq(false, app("f", {X}), X)}, 0),
      clause({eq(true, app("f", {X}), X), lit(true, "q")}, 0),
      clause({lit(true, "p", {X})}, 0),
      clause({}, 0),
  };
  for (Clause* c : cases) {
    EXPECT_TRUE(records(c).empty()) << c->toString();
  }
  for (const BwSimplificationRecord& r : records(premise)) {
    EXPECT_NE(premise, r.toRemove);
  }
}

TEST_F(BackwardDemodulationTest, LeftClausesAreNotRewrittenByRightPremises) {
  useColours();
  TermList X = var(0);
  TermList fX = app("f", {X});
  useOrdering();
  // Coloured symbols weigh much more than others: f(l) and f(rt) are both
  // greater than rt.
  kept({lit(true, "p", {app("f", {app("l")})})});
  Clause* rightClause = kept({lit(true, "p", {app("f", {app("rt")})})});

  // The premise contains rt, which makes it a right clause. By the ordering alone f(l) could be
  // rewritten to rt as well; only the colours rule it out.
  std::vector<BwSimplificationRecord> result = records(clause({eq(true, fX, app("rt"))}, 0));

  ASSERT_EQ(1u, result.size());
  EXPECT_EQ(rightClause, result[0].toRemove);
}

// Random kept clauses and random unit equations: every record rewrites one
// literal of a kept clause by an instance of the premise, or removes the
// clause when that literal becomes a trivial equation; with the
// redundancy check off, every clause that has such a rewrite gets exactly
// one record.
TEST_F(BackwardDemodulationTest, RandomizedSoundnessAndCompleteness) {
  RandomClauses::declareSymbols();
  useOrdering();
  set("demodulation_redundancy_check", "off");
  RandomClauses random(3);
  std::vector<Clause*> keptClauses = random.kept(algorithm, 80, 3);
  unsigned replaced = 0;
  unsigned removed = 0;
  for (unsigned round = 0; round < 300; round++) {
    Literal* equation = eq(true, random.term(2), random.term(1));
    Clause* premise = clause({equation}, 0);
    std::vector<TermList> sides;
    // The sides to rewrite from come from the same helper library the kernel offers, so this test
    // checks retrieval and rewriting, not the choice of sides.
    Lib::VirtualIterator<TermList> offered = Kernel::EqHelper::demodulationLhsSides(equation);
    while (offered.hasNext()) {
      sides.push_back(offered.next());
    }

    std::map<Clause*, BwSimplificationRecord> byClause;
    for (const BwSimplificationRecord& r : records(premise)) {
      // emplace reports false when the clause is already a key, which exposes a second record for
      // it.
      EXPECT_TRUE(byClause.emplace(r.toRemove, r).second) << "two records for " << r.toRemove->toString();
    }
    for (Clause* d : keptClauses) {
      // Every (position, rewritten literal) pair the premise allows.
      std::vector<std::pair<unsigned, Literal*>> possible;
      for (unsigned k = 0; k < d->length(); k++) {
        for (TermList lhs : sides) {
          TermList rhs = Kernel::EqHelper::otherSide(equation, lhs);
          for (Literal* l : Rewriting::rewrites((*d)[k], lhs, rhs)) {
            possible.emplace_back(k, l);
          }
        }
      }
      auto found = byClause.find(d);
      if (found == byClause.end()) {
        // Completeness: a clause without a record must have no possible rewrite.
        EXPECT_TRUE(possible.empty()) << d->toString() << " not rewritten by " << premise->toString();
        continue;
      }
      Clause* r = found->second.replacement;
      bool explained = false;
      for (const std::pair<unsigned, Literal*>& p : possible) {
        Literal* l = p.second;
        // Trivial means a positive equation whose two sides are the same term.
        bool trivial = l->isEquality() && l->polarity() && *l->nthArgument(0) == *l->nthArgument(1);
        if (!r) {
          explained = explained || trivial;
          continue;
        }
        // A replacement cannot be explained by a trivial rewrite, since that calls for removal;
        // otherwise the new literal must stand first and the length must be kept.
        if (trivial || r->length() != d->length() || (*r)[0] != l) {
          continue;
        }
        bool rest = true;
        for (unsigned i = 1, j = 0; i < r->length(); i++, j++) {
          // Skips the rewritten literal in the old clause. With three literals and position 1
          // rewritten, i = 1 compares with j = 0, then i = 2 finds j = 1, moves it to 2 and
          // compares there.
          j += j == p.first;
          rest = rest && (*r)[i] == (*d)[j];
        }
        explained = explained || rest;
      }
      EXPECT_TRUE(explained) << d->toString() << " by " << premise->toString();
      (r ? replaced : removed)++;
    }
  }
  // Both outcomes must occur often enough, or the checks above could pass without having tested
  // much.
  EXPECT_GT(replaced, 50u);
  EXPECT_GT(removed, 3u);
}

} // namespace
