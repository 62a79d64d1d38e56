/*
 * Checks two clause containers by the events they fire and the stores they leave on clauses: the
 * unprocessed stack, and the active container's reaction to changed limits. An EventLog subscribed
 * to an event gathers the announced clauses, so that both the choice and the order can be
 * compared. The limit tests build clauses of exact weight and age, activate them and then change
 * the limits, which makes the active container walk the generating literal index and remove what
 * the new limits rule out. The index has to be released before the algorithm that owns it is
 * deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Shell/Statistics.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Saturation::ActiveClauseContainer;
using Saturation::UnprocessedClauseContainer;
using SaturationTestSupport::AlgorithmDouble;
using TermTestSupport::app;
using TermTestSupport::lit;

namespace {

// Records the clauses an event announces, in order.
class EventLog {
public:
  void onClause(Clause* c) { clauses.push_back(c); }
  std::vector<Clause*> clauses;
};

// p(f^k(a)), a literal of weight k + 2.
Literal* heavy(unsigned k, const char* predicate = "p") {
  // Weight counts symbols: the predicate, the constant and k copies of f, so heavy(3) is
  // p(f(f(f(a)))) with weight 5.
  TermList t = app("a");
  for (unsigned i = 0; i < k; i++) {
    t = app("f", {t});
  }
  return lit(true, predicate, {t});
}

// Age and the number of selected literals are set by hand because the limit rule reads both.
Clause* clause(std::initializer_list<Literal*> literals, int age, unsigned selected = 1) {
  Clause* c = ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals), Kernel::Unit::CONJECTURE);
  c->setAge(age);
  c->setSelected(selected);
  return c;
}

class ClauseContainerTest : public OrderingTestSupport::FreshSignatureTest {};

TEST_F(ClauseContainerTest, UnprocessedIsLastInFirstOutAndFreesItsStoresWhenDestroyed) {
  Clause* c1 = clause({heavy(0)}, 0);
  Clause* c2 = clause({heavy(1)}, 0);
  Clause* c3 = clause({heavy(2)}, 0);
  EventLog added;
  EventLog selected;
  {
    // The inner scope ends the container's life while c1 and c2 are still in it, so the stores
    // checked afterwards show what its destructor did.
    UnprocessedClauseContainer unprocessed;
    unprocessed.addedEvent.subscribe(&added, &EventLog::onClause);
    unprocessed.selectedEvent.subscribe(&selected, &EventLog::onClause);
    for (Clause* c : {c1, c2, c3}) {
      c->setStore(Clause::UNPROCESSED);
      unprocessed.addClause(c);
    }
    // Popping announces the clause through selectedEvent but leaves its store alone, which is why
    // c3 is still UNPROCESSED at the end.
    EXPECT_EQ(c3, unprocessed.pop());
    EXPECT_FALSE(unprocessed.isEmpty());
  }
  EXPECT_EQ((std::vector<Clause*>{c1, c2, c3}), added.clauses);
  EXPECT_EQ((std::vector<Clause*>{c3}), selected.clauses);
  EXPECT_EQ(Clause::NONE, c1->store());
  EXPECT_EQ(Clause::NONE, c2->store());
  EXPECT_EQ(Clause::UNPROCESSED, c3->store());
}

// The active container's limit rule over the clauses of the generating
// literal index.
class ActiveLimitsTest : public ClauseContainerTest {
protected:
  void SetUp() override {
    ClauseContainerTest::SetUp();
    algorithm = new AlgorithmDouble();
    active()->removedEvent.subscribe(&removed, &EventLog::onClause);
  }
  void TearDown() override {
    // A test may have released the index itself, hence the check.
    if (algorithm->getIndexManager()->contains(Indexing::GENERATING_LITERAL_INDEX)) {
      algorithm->getIndexManager()->release(Indexing::GENERATING_LITERAL_INDEX);
    }
    delete algorithm;
    ClauseContainerTest::TearDown();
  }
  ActiveClauseContainer* active() { return algorithm->getActiveClauseContainer(); }
  void activate(Clause* c, Clause::Store store = Clause::ACTIVE) {
    c->setStore(store);
    active()->addClause(c);
  }
  void withIndex() { algorithm->getIndexManager()->request(Indexing::GENERATING_LITERAL_INDEX); }

  AlgorithmDouble* algorithm = nullptr;
  EventLog removed;
};

// Weight 12, its one selected literal of weight 5, at age 4.
TEST_F(ActiveLimitsTest, ClauseAtTheAgeLimitIsJudgedWithoutItsHeaviestSelectedLiteral) {
  withIndex();
  // The literals weigh 5, 4 and 3. At exactly the age limit the clause counts as 12 - 5 = 7: below
  // 8 it stays, but a limit of 7 removes it, so reaching the limit is enough here.
  Clause* c = clause({heavy(3), heavy(2, "q"), heavy(1, "r")}, 4);
  ASSERT_EQ(12u, c->weight());
  activate(c);
  algorithm->getLimits()->setLimits(4, 8);
  EXPECT_TRUE(removed.clauses.empty());
  algorithm->getLimits()->setLimits(4, 7);
  EXPECT_EQ((std::vector<Clause*>{c}), removed.clauses);
  EXPECT_EQ(Clause::NONE, c->store());
  EXPECT_EQ(0u, active()->size());
}

TEST_F(ActiveLimitsTest, WhatARuleChangeRemoves) {
  struct Case {
    const char* what;
    bool index;
    int age;
    unsigned weightK;  // weight k + 2
    // -1 stands for no limit; if either limit is missing, nothing is removed.
    int maxAge;
    int maxWeight;
    bool removedExpected;
  } cases[] = {
      {"older, at the weight limit", true, 5, 4, 3, 6, false},
      {"older, over the weight limit", true, 5, 5, 3, 6, true},
      {"younger, however heavy", true, 2, 30, 3, 1, false},
      {"no age limit", true, 5, 30, -1, 1, false},
      {"no weight limit", true, 5, 30, 3, -1, false},
      {"no generating index", false, 5, 30, 3, 1, false},
  };
  for (const Case& test : cases) {
    AlgorithmDouble* fresh = new AlgorithmDouble();
    // Each row gets an algorithm without earlier limits or clauses. The swap moves the one from
    // SetUp or the previous row into fresh, which is then deleted.
    std::swap(fresh, algorithm);
    delete fresh;
    removed.clauses.clear();
    // The earlier subscription belonged to the deleted algorithm's container, so the log is
    // attached again.
    active()->removedEvent.subscribe(&removed, &EventLog::onClause);
    if (test.index) {
      withIndex();
    }
    // With k = 4 the clause weighs 6 and passes a limit of 6; with k = 5 it weighs 7 and goes.
    // Past the age limit a clause must exceed the weight limit, not just reach it.
    Clause* c = clause({heavy(test.weightK)}, test.age);
    activate(c);
    algorithm->getLimits()->setLimits(test.maxAge, test.maxWeight);
    EXPECT_EQ(test.removedExpected, !removed.clauses.empty()) << test.what;
    if (test.index) {
      // TearDown sees only the last algorithm, and the next row deletes this one, so the release
      // happens here.
      algorithm->getIndexManager()->release(Indexing::GENERATING_LITERAL_INDEX);
    }
  }
}

// The clause enters after limits that condemn it were set; a loosening
// that still condemns it leaves it, a mixed change removes it.
TEST_F(ActiveLimitsTest, LooseningRemovesNothingAndMixedChangesDo) {
  withIndex();
  algorithm->getLimits()->setLimits(3, 5);
  Clause* c = clause({heavy(8)}, 5);
  activate(c);
  // Age 5 and weight 10 still exceed both limits, but raising both numbers is a loosening, and
  // that removes nothing.
  algorithm->getLimits()->setLimits(4, 6);
  EXPECT_TRUE(removed.clauses.empty());
  // The age limit falls from 4 to 2 while the weight limit rises from 6 to 7, so the change is
  // mixed and the clause is judged again.
  algorithm->getLimits()->setLimits(2, 7);
  EXPECT_EQ((std::vector<Clause*>{c}), removed.clauses);
}

// Clauses come once per selected literal from the index; each is judged
// and removed once, all after the walk, the last condemned first. A
// reactivated clause is not counted as discarded.
TEST_F(ActiveLimitsTest, RemovalsComeOncePerClauseInReverseOrder) {
  withIndex();
  Clause* triple = clause({heavy(9), heavy(9, "q"), heavy(9, "r")}, 5, 3);
  Clause* single = clause({heavy(12)}, 5);
  Clause* reactivated = clause({heavy(11)}, 5);
  activate(triple);
  activate(single);
  activate(reactivated, Clause::REACTIVATED);
  // The index need not yield clauses in the order of activation, so the expected order is read
  // from it, before the removals take the clauses out.
  std::vector<Clause*> walk;
  Kernel::ClauseIterator entries = algorithm->activeClauses();
  while (entries.hasNext()) {
    Clause* c = entries.next();
    if (std::find(walk.begin(), walk.end(), c) == walk.end()) {
      walk.push_back(c);
    }
  }
  ASSERT_EQ(3u, walk.size());
  uint32_t discarded = Lib::globalContext.statistics->discardedNonRedundantClauses;
  algorithm->getLimits()->setLimits(1, 5);
  EXPECT_EQ((std::vector<Clause*>{walk[2], walk[1], walk[0]}), removed.clauses);
  EXPECT_EQ(discarded + 2, Lib::globalContext.statistics->discardedNonRedundantClauses);
  // Leaving the active container sends a reactivated clause back to PASSIVE instead of NONE.
  EXPECT_EQ(Clause::PASSIVE, reactivated->store());
}

} // namespace
