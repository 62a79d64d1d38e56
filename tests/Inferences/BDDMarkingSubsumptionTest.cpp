#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/BDDMarkingSubsumption.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/ProxyIterator.hpp"

using namespace InferenceTestSupport;
using Inferences::BDDMarkingSubsumption;
using Kernel::BDDManager;
using Kernel::BDDNode;

namespace {

// An algorithm whose containers are two plain lists (the algorithm is the
// containers view the marking pass reads). The active list stands
// for the generating literal index, so a clause may stand in it several
// times. Removal takes every occurrence out and leaves the clause without a
// store, as leaving a container does; records how often each list was
// walked and what was removed, in order.
class Containers : public AlgorithmDouble {
public:
  unsigned activeClauseCount() override { return static_cast<unsigned>(active.size()); }
  unsigned passiveClauseCount() override { return static_cast<unsigned>(passive.size()); }
  Kernel::ClauseIterator activeClauses() override {
    activeWalks++;
    return iterate(active);
  }
  Kernel::ClauseIterator passiveClauses() override {
    passiveWalks++;
    return iterate(passive);
  }
  void removeActiveOrPassiveClause(Clause* c) override {
    removed.push_back(c);
    erase(active, c);
    erase(passive, c);
    c->setStore(Clause::NONE);
  }

  std::vector<Clause*> active;
  std::vector<Clause*> passive;
  std::vector<Clause*> removed;
  unsigned activeWalks = 0;
  unsigned passiveWalks = 0;

private:
  // A copy of the list, so that removals during a walk do not disturb it.
  static Kernel::ClauseIterator iterate(const std::vector<Clause*>& clauses) {
    return Lib::makeVirtual<Clause*>(Walk{clauses, 0});
  }
  struct Walk {
    std::vector<Clause*> clauses;
    size_t position;
    bool hasNext() const { return position < clauses.size(); }
    Clause* next() { return clauses[position++]; }
  };
  static void erase(std::vector<Clause*>& clauses, Clause* c) {
    std::vector<Clause*> kept;
    for (Clause* d : clauses) {
      if (d != c) {
        kept.push_back(d);
      }
    }
    clauses.swap(kept);
  }
};

class BDDMarkingSubsumptionTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    marking.init(&containers);
    // The call counters are shared by every instance and persist; a pass
    // over two empty containers runs both parts and so restarts them.
    marking.runPass();
    containers.activeWalks = 0;
    containers.passiveWalks = 0;
  }

  // A node of its own, so that marks from other tests do not meet it.
  static BDDNode* freshNode() {
    BDDManager* bdd = BDDManager::instance();
    return bdd->atomic(static_cast<int>(bdd->freshVariable()), true);
  }

  static Clause* withProp(std::initializer_list<Literal*> literals, BDDNode* prop,
                          Clause::Store store = Clause::PASSIVE) {
    Clause* c = clause(literals, 0);
    c->initProp(prop);
    c->setStore(store);
    return c;
  }

  Containers containers;
  BDDMarkingSubsumption marking;
};

TEST_F(BDDMarkingSubsumptionTest, OnlyClausesWithoutLiteralsMark) {
  BDDManager* bdd = BDDManager::instance();
  BDDNode* derived = freshNode();
  BDDNode* other = freshNode();
  Clause* withLiteral = withProp({lit(true, "p")}, other, Clause::NONE);

  marking.markClause(withLiteral);
  marking.markClause(withProp({}, bdd->falseNode(), Clause::NONE));
  EXPECT_FALSE(other->isMarked());
  EXPECT_FALSE(bdd->falseNode()->isMarked());

  marking.markClause(withProp({}, derived, Clause::NONE));
  EXPECT_TRUE(derived->isMarked());
}

TEST_F(BDDMarkingSubsumptionTest, IsMarkedCountsEachPositiveAnswer) {
  BDDNode* b = freshNode();
  Clause* c = withProp({lit(true, "p")}, b, Clause::NONE);
  Clause* fresh = clause({lit(true, "p")}, 0);
  unsigned before = stats().subsumedByMarking;

  EXPECT_FALSE(marking.isMarked(c));
  EXPECT_FALSE(marking.isMarked(fresh));
  EXPECT_EQ(before, stats().subsumedByMarking);

  marking.markClause(withProp({}, b, Clause::NONE));
  EXPECT_TRUE(marking.isMarked(c));
  EXPECT_TRUE(marking.isMarked(c));
  EXPECT_EQ(before + 2, stats().subsumedByMarking);
}

// A container of s clauses is walked every floor(sqrt(s)) + 1 calls, an
// empty one on every call; the two parts keep separate counts.
TEST_F(BDDMarkingSubsumptionTest, WalksComeEveryRootPlusOneCalls) {
  struct Case {
    unsigned active;
    unsigned passive;
    std::vector<unsigned> activeWalks;
    std::vector<unsigned> passiveWalks;
  };
  std::vector<Case> cases = {
      {9, 0, {4, 8, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {1, 4, {2, 4, 6, 8, 10, 12}, {3, 6, 9, 12}},
      {10, 16, {4, 8, 12}, {5, 10}},
      {15, 3, {4, 8, 12}, {2, 4, 6, 8, 10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + " active, " + std::to_string(c.passive) + " passive");
    containers.active.clear();
    containers.passive.clear();
    marking.runPass();
    containers.active.assign(c.active, withProp({lit(true, "p")}, freshNode(), Clause::ACTIVE));
    containers.passive.assign(c.passive, withProp({lit(true, "p")}, freshNode()));
    std::vector<unsigned> activeWalks;
    std::vector<unsigned> passiveWalks;
    for (unsigned call = 1; call <= 12; call++) {
      containers.activeWalks = 0;
      containers.passiveWalks = 0;
      marking.runPass();
      if (containers.activeWalks) {
        activeWalks.push_back(call);
      }
      if (containers.passiveWalks) {
        passiveWalks.push_back(call);
      }
    }
    EXPECT_EQ(c.activeWalks, activeWalks);
    EXPECT_EQ(c.passiveWalks, passiveWalks);
  }
}

// Marked clauses are retired once each, the last one found first: active
// ones however often the index lists them, passive ones only while their
// store is PASSIVE. Unmarked clauses stay.
TEST_F(BDDMarkingSubsumptionTest, PassRetiresMarkedClauses) {
  BDDManager* bdd = BDDManager::instance();
  BDDNode* b = freshNode();
  Clause* activeMarked = withProp({lit(true, "p")}, b, Clause::ACTIVE);
  Clause* activeOther = withProp({lit(true, "q")}, freshNode(), Clause::ACTIVE);
  Clause* passiveMarked = withProp({lit(true, "r")}, b);
  Clause* reactivated = withProp({lit(true, "s")}, b, Clause::REACTIVATED);
  Clause* passiveOther = withProp({lit(true, "s")}, freshNode());
  containers.active = {activeMarked, activeOther, activeMarked, activeMarked};
  containers.passive = {passiveOther, passiveMarked, reactivated};
  marking.markClause(withProp({}, b, Clause::NONE));
  unsigned before = stats().subsumedByMarking;

  // Four calls: the active part (4 entries) runs on the third, the passive
  // part (3 clauses) on the second and the fourth.
  std::vector<std::vector<Clause*>> removedByCall;
  for (unsigned call = 1; call <= 4; call++) {
    containers.removed.clear();
    marking.runPass();
    removedByCall.push_back(containers.removed);
  }

  std::vector<std::vector<Clause*>> expected = {{}, {passiveMarked}, {activeMarked}, {}};
  EXPECT_EQ(expected, removedByCall);
  EXPECT_EQ(bdd->trueNode(), activeMarked->prop());
  EXPECT_EQ(bdd->trueNode(), passiveMarked->prop());
  EXPECT_EQ(b, reactivated->prop());
  EXPECT_NE(bdd->trueNode(), activeOther->prop());
  EXPECT_NE(bdd->trueNode(), passiveOther->prop());
  EXPECT_EQ(before + 2, stats().subsumedByMarking);
}

// When both parts find marked clauses in one call, the passive ones (found
// last) are removed first.
TEST_F(BDDMarkingSubsumptionTest, LastFoundIsRemovedFirst) {
  BDDNode* b = freshNode();
  Clause* first = withProp({lit(true, "p")}, b, Clause::ACTIVE);
  Clause* second = withProp({lit(true, "q")}, b, Clause::ACTIVE);
  Clause* third = withProp({lit(true, "r")}, b);
  containers.active = {first, second};
  containers.passive = {third};
  marking.markClause(withProp({}, b, Clause::NONE));

  marking.runPass();
  marking.runPass();

  EXPECT_EQ((std::vector<Clause*>{third, second, first}), containers.removed);
}

// A clause that nothing else holds is freed once it leaves its container;
// the pass must still be able to give it the true node first (the
// sanitizer build sees the freed block).
TEST_F(BDDMarkingSubsumptionTest, UnreferencedClauseSurvivesItsRemoval) {
  BDDNode* b = freshNode();
  marking.markClause(withProp({}, b, Clause::NONE));
  unsigned savedEnd = Kernel::Unit::preprocessingEndNumber;
  Kernel::Unit::preprocessingEndNumber = Kernel::Unit::lastNumber;
  containers.passive = {withProp({lit(true, "p")}, b)};
  unsigned before = stats().subsumedByMarking;

  marking.runPass();
  marking.runPass();

  Kernel::Unit::preprocessingEndNumber = savedEnd;
  EXPECT_EQ(1u, containers.removed.size());
  EXPECT_EQ(before + 1, stats().subsumedByMarking);
}

} // namespace
