// The literal indexes as they follow a container: which literals of a
// clause each kind indexes, the best literal of the forward-subsumption
// index, and the rewrite rule index with its key comparison, its pairing of
// equivalences and the return of a clause to waiting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/ContainerDouble.hpp"
#include "Indexing/FwSubsSimplifyingLiteralIndex.hpp"
#include "Indexing/GeneratingLiteralIndex.hpp"
#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/LiteralIndex.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Indexing/RewriteRuleIndex.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Indexing/UnitClauseSimplifyingLiteralIndex.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::LiteralIndex;
using Indexing::RewriteRuleIndex;
using Indexing::SLQueryResult;
using Indexing::SLQueryResultIterator;
using IndexTestSupport::ContainerDouble;
using Kernel::Clause;

namespace {

// One update an index made in its structure.
struct Update {
  Literal* literal;
  Clause* clause;
  bool adding;
  bool operator==(const Update& o) const {
    return literal == o.literal && clause == o.clause && adding == o.adding;
  }
};

std::ostream& operator<<(std::ostream& out, const Update& u) {
  return out << (u.adding ? "+" : "-") << u.literal->toString();
}

// Records the updates (in a log that outlives it) and its own deletion.
class StructureDouble : public Indexing::LiteralIndexingStructure {
public:
  StructureDouble(std::vector<Update>& log, bool& deleted) : _log(&log), _deleted(&deleted) {}
  ~StructureDouble() override { *_deleted = true; }
  void insert(Literal* lit, Clause* cl) override { _log->push_back({lit, cl, true}); }
  void remove(Literal* lit, Clause* cl) override { _log->push_back({lit, cl, false}); }

private:
  std::vector<Update>* _log;
  bool* _deleted;
};

// Each test has a signature of its own and frees the clauses it makes.
class LiteralIndexTest : public ClauseOwningTest {};

using IndexFactory = std::function<LiteralIndex*(Indexing::LiteralIndexingStructure*)>;

template <class I>
IndexFactory factory() {
  return [](Indexing::LiteralIndexingStructure* is) { return new I(is); };
}

TEST_F(LiteralIndexTest, EachKindIndexesItsLiteralsWhileTheClauseIsInTheContainer) {
  Literal* pxy = lit(true, "p", {var(0), var(1)});
  Literal* qab = lit(true, "q", {a(), b()});
  Literal* notQx = lit(false, "q", {var(0), a()});
  Clause* empty = clause({});
  Clause* unit = clause({qab}, 1);
  Clause* pair = clause({pxy, qab}, 1);
  Clause* triple = clause({notQx, qab, pxy}, 2);
  Clause* unselected = clause({pxy, notQx}, 0);

  struct Case {
    const char* kind;
    IndexFactory make;
    Clause* clause;
    std::vector<Literal*> indexed;
  };
  const std::vector<Case> cases = {
      {"generating", factory<Indexing::GeneratingLiteralIndex>(), empty, {}},
      {"generating", factory<Indexing::GeneratingLiteralIndex>(), unit, {qab}},
      {"generating", factory<Indexing::GeneratingLiteralIndex>(), triple, {notQx, qab}},
      {"generating", factory<Indexing::GeneratingLiteralIndex>(), unselected, {}},
      {"simplifying", factory<Indexing::SimplifyingLiteralIndex>(), empty, {}},
      {"simplifying", factory<Indexing::SimplifyingLiteralIndex>(), triple, {notQx, qab, pxy}},
      {"unit", factory<Indexing::UnitClauseSimplifyingLiteralIndex>(), empty, {}},
      {"unit", factory<Indexing::UnitClauseSimplifyingLiteralIndex>(), unit, {qab}},
      {"unit", factory<Indexing::UnitClauseSimplifyingLiteralIndex>(), pair, {}},
      {"forward subsumption", factory<Indexing::FwSubsSimplifyingLiteralIndex>(), empty, {}},
      {"forward subsumption", factory<Indexing::FwSubsSimplifyingLiteralIndex>(), unit, {}},
      // Weight minus distinct variables: 3 - 2 for p(X, Y), 3 - 0 for q(a, b).
      {"forward subsumption", factory<Indexing::FwSubsSimplifyingLiteralIndex>(), pair, {qab}},
      {"forward subsumption", factory<Indexing::FwSubsSimplifyingLiteralIndex>(), triple, {qab}},
  };
  for (const Case& k : cases) {
    std::vector<Update> log;
    bool deleted = false;
    ContainerDouble container;
    std::unique_ptr<LiteralIndex> index(k.make(new StructureDouble(log, deleted)));
    index->attachContainer(&container);
    container.add(k.clause);
    container.remove(k.clause);
    std::vector<Update> expected;
    for (bool adding : {true, false}) {
      for (Literal* l : k.indexed) {
        expected.push_back({l, k.clause, adding});
      }
    }
    EXPECT_EQ(expected, log) << k.kind << " index, clause " << k.clause->length();
    index.reset();
    EXPECT_TRUE(deleted) << k.kind << " index keeps its structure";
  }
}

TEST_F(LiteralIndexTest, BestLiteralTieGoesToTheGreaterAddressInEitherClauseOrder) {
  Literal* pa = lit(true, "p", {a()});
  Literal* qb = lit(true, "q", {b()});
  Literal* later = reinterpret_cast<uintptr_t>(pa) > reinterpret_cast<uintptr_t>(qb) ? pa : qb;
  for (Clause* c : {clause({pa, qb}), clause({qb, pa})}) {
    std::vector<Update> log;
    bool deleted = false;
    ContainerDouble container;
    Indexing::FwSubsSimplifyingLiteralIndex index(new StructureDouble(log, deleted));
    index.attachContainer(&container);
    container.add(c);
    EXPECT_EQ((std::vector<Update>{{later, c, true}}), log);
  }
}

TEST_F(LiteralIndexTest, QueriesReachTheClausesOfTheContainer) {
  Literal* pa = lit(true, "p", {a()});
  Literal* notPx = lit(false, "p", {var(0)});
  Clause* c1 = clause({pa});
  Clause* c2 = clause({notPx, pa});
  ContainerDouble container;
  Indexing::SimplifyingLiteralIndex index(new Indexing::LiteralSubstitutionTree());
  index.attachContainer(&container);
  container.add(c1);
  container.add(c2);
  EXPECT_EQ(sorted({{pa, c1}, {pa, c2}}), sorted(drain(index.getInstances(lit(true, "p", {var(3)}), false, true))));
  EXPECT_EQ((LiteralEntries{{notPx, c2}}), drain(index.getGeneralizations(pa, true, false)));
  container.remove(c1);
  EXPECT_EQ(sorted({{notPx, c2}, {pa, c2}}), sorted(drain(index.getAll())));
  EXPECT_EQ((LiteralEntries{{pa, c2}}), drain(index.getUnifications(notPx, true, false)));
}

// ---------------------------------------------------------------- rewrite rules

TEST_F(LiteralIndexTest, CompareUpToRenamingIgnoresVariableNamesAndPolarity) {
  struct Case {
    Literal* a;
    Literal* b;
    int expected;
  };
  predicate("p", 1);
  predicate("q", 1);
  function("a", 0);
  function("b", 0);
  const Case cases[] = {
      {lit(true, "p", {var(0), var(1)}), lit(true, "p", {var(1), var(0)}), 0},
      {lit(true, "p", {var(0), var(0)}), lit(true, "p", {var(0), var(1)}), 1},
      {lit(true, "p", {var(0)}), lit(true, "p", {a()}), -1},
      {lit(true, "p", {var(0)}), lit(false, "p", {var(3)}), 0},
      // Weight first, then the predicate, then the first disagreement.
      {lit(true, "p", {app("f", {var(0)})}), lit(true, "p", {var(1)}), 1},
      {lit(true, "p", {var(0)}), lit(true, "q", {var(0)}), -1},
      {lit(true, "p", {a(), var(0)}), lit(true, "p", {b(), var(0)}), -1},
      {lit(true, "p", {var(0), var(1), var(0)}), lit(true, "p", {var(0), var(1), var(1)}), 1},
      // Equalities whatever order sharing gave their sides.
      {Literal::createEquality(true, var(0), app("f", {var(1)})),
       Literal::createEquality(false, app("f", {var(2)}), var(3)), 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.expected, RewriteRuleIndex::compareUpToRenaming(k.a, k.b)) << k.a->toString() << " vs "
                                                                           << k.b->toString();
    EXPECT_EQ(-k.expected, RewriteRuleIndex::compareUpToRenaming(k.b, k.a)) << k.b->toString() << " vs "
                                                                            << k.a->toString();
  }
}

class RewriteRuleIndexTest : public LiteralIndexTest {
protected:
  void SetUp() override {
    LiteralIndexTest::SetUp();
    index.reset(new RewriteRuleIndex(new Indexing::LiteralSubstitutionTree()));
    index->attachContainer(&container);
  }
  void TearDown() override {
    index.reset();
    LiteralIndexTest::TearDown();
  }

  // The rule structure's contents.
  LiteralEntries rules() { return sorted(drain(index->getAll())); }

  ContainerDouble container;
  std::unique_ptr<RewriteRuleIndex> index;
};

// Pairs c1 = l | ~r and c2 = ~l' | r' (variants with both literals
// complemented) under the global ordering; which rules they give depends
// on how the two atoms compare.
TEST_F(RewriteRuleIndexTest, PairedEquivalencesGiveTheirRulesAndUnpairingPutsThePartnerBack) {
  // Of predicates of one arity the one declared later is the greater, so
  // each case declares its own in the order it needs.
  predicate("p1", 1);
  predicate("q1", 1);
  predicate("q2", 1);
  predicate("p2", 1);
  predicate("p3", 3);
  predicate("q3", 3);
  predicate("p4", 1);
  predicate("q4", 1);
  Kernel::Ordering::createGlobal(false);

  // An atom over the variables x and y, with a polarity.
  using Atom = std::function<Literal*(bool polarity, unsigned x, unsigned y)>;
  struct Case {
    const char* name;
    // The pair is left | ~right and ~left | right.
    Atom left;
    Atom right;
    // Which literal of which clause becomes a rule: (clause 1 or 2, position).
    std::vector<std::pair<int, unsigned>> rules;
  };
  auto unary = [](const char* p) {
    return Atom([p](bool polarity, unsigned x, unsigned) { return lit(polarity, p, {var(x)}); });
  };
  auto unaryOnSecond = [](const char* p) {
    return Atom([p](bool polarity, unsigned, unsigned y) { return lit(polarity, p, {var(y)}); });
  };
  const std::vector<Case> cases = {
      {"q greater", unary("p1"), unary("q1"), {{2, 1}}},
      {"p greater", unary("p2"), unary("q2"), {{1, 0}}},
      // Incomparable, and each side has every variable of the other: both
      // directions are rules.
      {"incomparable, covering",
       [](bool polarity, unsigned x, unsigned y) { return lit(polarity, "p3", {var(x), var(x), var(y)}); },
       [](bool polarity, unsigned x, unsigned y) { return lit(polarity, "q3", {var(x), var(y), var(y)}); },
       {{1, 0}, {2, 1}}},
      {"incomparable, not covering", unary("p4"), unaryOnSecond("q4"), {}},
  };
  for (const Case& k : cases) {
    for (int removed : {1, 2}) {
      SCOPED_TRACE(std::string(k.name) + ", removing clause " + std::to_string(removed));
      Clause* c1 = clause({k.left(true, 0, 1), k.right(false, 0, 1)});
      Clause* c2 = clause({k.left(false, 2, 3), k.right(true, 2, 3)});
      container.add(c1);
      EXPECT_TRUE(rules().empty());
      EXPECT_EQ(nullptr, index->getPartner(c1));
      container.add(c2);
      EXPECT_EQ(c2, index->getPartner(c1));
      EXPECT_EQ(c1, index->getPartner(c2));
      LiteralEntries expected;
      for (auto [which, position] : k.rules) {
        Clause* c = which == 1 ? c1 : c2;
        expected.push_back({(*c)[position], c});
      }
      EXPECT_EQ(sorted(expected), rules());

      // The remaining clause waits again: a new variant of the removed one
      // pairs with it.
      Clause* gone = removed == 1 ? c1 : c2;
      Clause* stays = removed == 1 ? c2 : c1;
      container.remove(gone);
      EXPECT_TRUE(rules().empty());
      EXPECT_EQ(nullptr, index->getPartner(c1));
      EXPECT_EQ(nullptr, index->getPartner(c2));
      bool leftPositive = removed == 1;
      Clause* again = clause({k.left(leftPositive, 4, 5), k.right(!leftPositive, 4, 5)});
      container.add(again);
      EXPECT_EQ(stays, index->getPartner(again));
      EXPECT_EQ(again, index->getPartner(stays));
      EXPECT_EQ(k.rules.size(), rules().size());
      container.clear();
      EXPECT_TRUE(rules().empty());
    }
  }
}

TEST_F(RewriteRuleIndexTest, PairedClausesNoLongerWaitForAPartner) {
  Clause* c1 = clause({lit(true, "p", {var(0)}), lit(false, "q", {var(0)})});
  Clause* c2 = clause({lit(false, "p", {var(1)}), lit(true, "q", {var(1)})});
  Clause* c3 = clause({lit(false, "p", {var(2)}), lit(true, "q", {var(2)})});
  Clause* c4 = clause({lit(true, "p", {var(3)}), lit(false, "q", {var(3)})});
  Kernel::Ordering::createGlobal(false);
  container.add(c1);
  container.add(c2);
  container.add(c3);
  // c1 is taken; c3 waits.
  EXPECT_EQ(c2, index->getPartner(c1));
  EXPECT_EQ(nullptr, index->getPartner(c3));
  container.add(c4);
  EXPECT_EQ(c3, index->getPartner(c4));
  EXPECT_EQ(2u, rules().size());
  container.clear();
  EXPECT_TRUE(rules().empty());
}

TEST_F(RewriteRuleIndexTest, ClauseThatIsAnEquivalenceByItselfIsItsOwnPartner) {
  Literal* pxy = lit(true, "p", {var(0), var(1)});
  Clause* self = clause({lit(false, "p", {var(1), var(0)}), pxy});
  Kernel::Ordering::createGlobal(false);
  container.add(self);
  EXPECT_EQ(self, index->getPartner(self));
  EXPECT_EQ((LiteralEntries{{pxy, self}}), rules());
  container.remove(self);
  EXPECT_EQ(nullptr, index->getPartner(self));
  EXPECT_TRUE(rules().empty());
}

TEST_F(RewriteRuleIndexTest, ClausesThatStateNoEquivalenceGiveNoRule) {
  std::vector<Clause*> clauses = {
      // Variants of opposite polarity, but ~p(Y, Z) has a variable p(X, Y) lacks.
      clause({lit(true, "p", {var(0), var(1)}), lit(false, "p", {var(1), var(2)})}),
      // Waits for ~p(Y) | q(Y), which never comes; the next two do not fit.
      clause({lit(true, "p", {var(0)}), lit(false, "q", {var(0)})}),
      clause({lit(false, "p", {var(1)}), lit(true, "q", {a()})}),
      clause({lit(false, "p", {var(1)}), lit(false, "q", {var(1)})}),
      // Not two literals.
      clause({lit(true, "p", {var(0)})}),
      clause({lit(true, "p", {var(0)}), lit(false, "q", {var(0)}), lit(true, "r", {var(0)})}),
  };
  Kernel::Ordering::createGlobal(false);
  for (Clause* c : clauses) {
    container.add(c);
  }
  EXPECT_TRUE(rules().empty());
  for (Clause* c : clauses) {
    EXPECT_EQ(nullptr, index->getPartner(c));
  }
  container.clear();
  EXPECT_TRUE(rules().empty());
}

} // namespace
