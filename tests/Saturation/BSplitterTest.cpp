#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/List.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Saturation/BSplitter.hpp"
#include "Shell/Statistics.hpp"

using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::Literal;
using Kernel::SplitSet;
using Kernel::TermList;
using Saturation::BSplitter;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

Kernel::BDDManager& bdd() { return *Kernel::BDDManager::instance(); }
Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

// The premises of the step that made c's current version, as the proof
// printers see them: each premise's literals, with " (redundant)" for a
// version whose part is the constant true.
std::string premisesText(Clause* c) {
  Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
  Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec> premises = store->parentsOf(store->getUnitSpec(c));
  std::string out;
  while (premises.hasNext()) {
    Kernel::InferenceStore::UnitSpec premise = premises.next();
    out += (out.empty() ? "" : ", ") + static_cast<Clause*>(premise.unit)->literalsToString();
    if (bdd().isTrue(premise.prop)) {
      out += " (redundant)";
    }
  }
  return out;
}

std::string levelsOf(const SplitSet* s) {
  std::string out = "{";
  for (size_t i = 0; s && i < s->size(); i++) {
    out += (i ? "," : "") + std::to_string((*s)[i]);
  }
  return out + "}";
}

// Stands in for the loop: a new clause goes through the splitter's
// onNewClause and is listed; removals are listed.
class Loop : public SaturationTestSupport::AlgorithmDouble {
public:
  void addNewClause(Clause* c) override {
    getSplitter()->onNewClause(c);
    c->incRefCnt();
    added.push_back(c);
  }
  void removeActiveOrPassiveClause(Clause* c) override { removed.push_back(c); }

  // The added clauses as "literals {levels}", one after the other.
  std::string addedText(size_t from = 0) const {
    std::string out;
    for (size_t i = from; i < added.size(); i++) {
      out += "[" + added[i]->literalsToString() + " " + levelsOf(added[i]->splits()) + "]";
    }
    return out;
  }

  std::vector<Clause*> added;
  std::vector<Clause*> removed;
};

class BSplitterTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    set("split_input_only", "off");
  }
  void TearDown() override {
    delete loop;
    FreshSignatureTest::TearDown();
  }
  // Made on first use, so that options set by the test count.
  BSplitter& splitter() {
    if (!loop) {
      loop = new Loop();
      loop->setSplitter(new BSplitter());
      loop->getSplitter()->init(loop);
    }
    return *static_cast<BSplitter*>(loop->getSplitter());
  }

  // An input clause as the loop sees it: through onNewClause, with a part.
  Clause* input(std::initializer_list<Literal*> literals, BDDNode* prop = nullptr) {
    Clause* c = ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals));
    c->markInput();
    c->initProp(prop ? prop : bdd().falseNode());
    splitter().onNewClause(c);
    return c;
  }
  // A clause derived from the premises, through onNewClause.
  Clause* derived(std::initializer_list<Literal*> literals, std::initializer_list<Clause*> premises,
                  BDDNode* prop = nullptr) {
    Kernel::UnitList* list = nullptr;
    for (auto it = std::rbegin(premises); it != std::rend(premises); ++it) {
      Kernel::UnitList::push(*it, list);
    }
    Lib::Stack<Literal*> stack;
    for (Literal* l : literals) {
      stack.push(l);
    }
    Clause* c = Clause::fromStack(stack, Clause::AXIOM, new Kernel::InferenceMany(Kernel::Inference::RESOLUTION, list));
    c->initProp(prop ? prop : bdd().falseNode());
    splitter().onNewClause(c);
    return c;
  }
  // Splits c and returns the component.
  Clause* split(Clause* c) {
    size_t before = loop ? loop->added.size() : 0;
    EXPECT_TRUE(splitter().doSplitting(c)) << c->literalsToString();
    EXPECT_EQ(before + 1, loop->added.size());
    return loop->added.back();
  }
  // Hands the empty clause over and backtracks.
  void refute(std::initializer_list<Clause*> premises, BDDNode* prop = nullptr) {
    Clause* e = derived({}, premises, prop);
    EXPECT_TRUE(splitter().handleEmptyClause(e));
    splitter().onAllProcessed();
  }

  Loop* loop = nullptr;
};

TEST_F(BSplitterTest, ComponentChoice) {
  TermList x = var(0), y = var(1), z = var(2);
  const struct {
    bool positive;
    std::vector<Literal*> literals;
    std::string component;
  } rows[] = {
      {false, {lit(true, "p", {x}), lit(true, "q", {y}), lit(true, "r", {x})}, "q(X1)"},
      {false, {lit(true, "p", {x}), lit(false, "q", {x})}, ""},
      {false, {lit(true, "p", {x})}, ""},
      {false, {lit(true, "p", {app("a")}), lit(false, "q", {app("b")})}, "~q(b)"},
      {true, {lit(true, "p", {x}), lit(true, "q", {y})}, "q(X1)"},
      {true, {lit(true, "p", {x}), lit(false, "q", {y})}, ""},
      {true, {lit(true, "p", {x}), lit(false, "q", {y}), lit(false, "r", {z})}, ""},
      // The negative component is passed over for the next one.
      {true, {lit(true, "p", {x}), lit(true, "s", {y}), lit(false, "q", {z})}, "s(X1)"},
  };
  for (const auto& row : rows) {
    set("split_positive", row.positive ? "on" : "off");
    Clause* c = ClauseMatchingTestSupport::clauseOf(row.literals);
    Clause* k = splitter().chooseComponent(c);
    EXPECT_EQ(row.component, k ? k->literalsToString() : "") << c->literalsToString();
    if (k) {
      EXPECT_EQ(Kernel::Inference::BACKTRACKING_SPLITTING_COMPONENT, k->inference()->rule());
      EXPECT_TRUE(bdd().isFalse(k->prop()));
    }
  }
}

// Looking for a component in clauses that have one takes no memory from the
// pool after the first time; nor does uniting and subtracting stored sets.
TEST_F(BSplitterTest, SteadyStateTakesNoMemory) {
  TermList x = var(0), y = var(1);
  Clause* one = ClauseMatchingTestSupport::clauseOf({lit(true, "p", {x, y}), lit(false, "q", {y}), lit(true, "r", {x})});
  uint32_t l13[] = {1, 3}, l23[] = {2, 3};
  auto round = [&]() {
    EXPECT_EQ(nullptr, splitter().chooseComponent(one));
    SplitSet* u = SplitSet::getUnion(SplitSet::getFromArray(l13, 2), SplitSet::getFromArray(l23, 2));
    EXPECT_EQ(3u, u->size());
    EXPECT_EQ(1u, SplitSet::subtract(u, SplitSet::getFromArray(l13, 2))->size());
  };
  SaturationTestSupport::expectSteadyState(round);
}

TEST_F(BSplitterTest, LevelsFromOneAndSetsFromPremises) {
  uint32_t splits = stats().backtrackingSplits;
  TermList x = var(0), y = var(1);
  Clause* k1 = split(input({lit(true, "p", {x}), lit(true, "q", {y})}));
  EXPECT_EQ("[q(X1) {1}]", loop->addedText());
  EXPECT_EQ(splits + 1, stats().backtrackingSplits);
  Clause* k2 = split(input({lit(true, "r", {x}), lit(true, "s", {y})}));
  // A clause split under level 1 makes level 3 a child of 1.
  Clause* k3 = split(derived({lit(true, "t", {x}), lit(true, "u", {y})}, {k1}));
  EXPECT_EQ(3u, splitter().record(3)->component->splits()->last());
  ASSERT_EQ(1u, splitter().record(1)->children.size());
  EXPECT_EQ(3u, splitter().record(1)->children.top());
  Clause* d13 = derived({lit(true, "v", {x})}, {k1, k3});
  Clause* d23 = derived({lit(true, "w", {x})}, {k2, k3});
  Clause* d123 = derived({lit(true, "w", {x})}, {d13, d23});
  EXPECT_EQ("{1,2,3}", levelsOf(d123->splits()));
  uint32_t levels[] = {3, 1, 2};
  EXPECT_EQ(SplitSet::getFromArray(levels, 3), d123->splits());
  EXPECT_EQ(SplitSet::getEmpty(), input({lit(true, "p", {x})})->splits());
  EXPECT_EQ(4u, splitter().nextLevel());
}

// While colours are in use no clause is split, whatever its literals' colours:
// the component would be an assumption that the interpolant walk reads as
// holding outright. No level is made.
TEST_F(BSplitterTest, NothingIsSplitWhileColoursAreInUse) {
  TermList x = var(0), y = var(1);
  Lib::globalContext.colorsUsed = true;
  sig().getPredicate(sig().addPredicate("bl", 1))->addColor(Kernel::COLOR_LEFT);
  const struct {
    const char* name;
    const char* first;
  } rows[] = {
      {"shared literals", "bs"},
      {"a left literal", "bl"},
  };
  unsigned splits = stats().backtrackingSplits;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(splitter().doSplitting(input({lit(true, row.first, {x}), lit(true, "bq", {y})})));
  }
  EXPECT_TRUE(loop->added.empty());
  EXPECT_EQ(1u, splitter().nextLevel());
  EXPECT_EQ(splits, stats().backtrackingSplits);
  Lib::globalContext.colorsUsed = false;
  split(input({lit(true, "bs", {x}), lit(true, "bq", {y})}));
}

TEST_F(BSplitterTest, EmptyClauseWithoutLevelsIsLeftToTheLoop) {
  Clause* e = input({});
  EXPECT_FALSE(splitter().handleEmptyClause(e));
}

// Levels 1 and 2 from input clauses, 3 under 1, 4 under 3: an empty clause
// of {1, 3} undoes 3 and 4 with their clauses and brings back the rest of
// the clause split at 3, with the set {1}.
TEST_F(BSplitterTest, RefutingUndoesTheLatestLevelAndItsChildrenOnly) {
  TermList x = var(0), y = var(1);
  uint32_t refuted = stats().backtrackingSplitsRefuted;
  uint32_t zero = stats().backtrackingSplitsRefutedZeroLevel;
  Clause* k1 = split(input({lit(true, "p", {x}), lit(true, "q", {y})}));
  split(input({lit(true, "r", {x}), lit(true, "s", {y})}));
  Clause* b3 = derived({lit(true, "t", {x}), lit(true, "u", {y})}, {k1});
  Clause* k3 = split(b3);
  Clause* k4 = split(derived({lit(true, "t", {x}), lit(true, "v", {y})}, {k3}));
  Clause* under4 = derived({lit(true, "z", {x})}, {k4});
  Clause* under1 = derived({lit(true, "y", {x})}, {k1});
  under4->setStore(Clause::PASSIVE);
  k3->setStore(Clause::ACTIVE);
  size_t before = loop->added.size();

  refute({k1, k3});
  EXPECT_EQ(refuted + 1, stats().backtrackingSplitsRefuted);
  EXPECT_EQ(zero, stats().backtrackingSplitsRefutedZeroLevel);
  EXPECT_NE(nullptr, splitter().record(1));
  EXPECT_NE(nullptr, splitter().record(2));
  EXPECT_EQ(nullptr, splitter().record(3));
  EXPECT_EQ(nullptr, splitter().record(4));
  EXPECT_EQ(Clause::BACKTRACKED, under4->store());
  EXPECT_EQ(Clause::BACKTRACKED, k3->store());
  EXPECT_EQ(Clause::BACKTRACKED, k4->store());
  EXPECT_NE(Clause::BACKTRACKED, under1->store());
  // Only clauses in a container are taken out of it.
  std::vector<Clause*> out = {under4, k3};
  EXPECT_EQ(out.size(), loop->removed.size());
  for (Clause* c : out) {
    EXPECT_NE(loop->removed.end(), std::find(loop->removed.begin(), loop->removed.end(), c));
  }
  EXPECT_EQ("[t(X0) {1}]", loop->addedText(before));
  EXPECT_EQ(Kernel::Inference::BACKTRACKING_SPLIT_REFUTATION, loop->added.back()->inference()->rule());
  EXPECT_EQ(5u, splitter().nextLevel());
}

TEST_F(BSplitterTest, RefutedAtZeroLevel) {
  uint32_t refuted = stats().backtrackingSplitsRefuted;
  uint32_t zero = stats().backtrackingSplitsRefutedZeroLevel;
  Clause* k = split(input({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})}));
  size_t before = loop->added.size();
  refute({k});
  EXPECT_EQ(refuted + 1, stats().backtrackingSplitsRefuted);
  EXPECT_EQ(zero + 1, stats().backtrackingSplitsRefutedZeroLevel);
  EXPECT_EQ("[p(X0) {}]", loop->addedText(before));
}

// r(X) | p(a), split under level 1, splits off the ground p(a) at level 2;
// refuting it adds ~p(a) with the empty clause's levels less 2, while the
// remainder keeps the base's level.
TEST_F(BSplitterTest, GroundComponentsAddTheirNegations) {
  for (const char* option : {"on", "off"}) {
    set("split_add_ground_negation", option);
    delete loop;
    loop = nullptr;
    Clause* k1 = split(input({lit(true, "s", {var(0)}), lit(true, "t", {var(1)})}));
    Clause* base = derived({lit(true, "r", {var(0)}), lit(true, "p", {app("a")})}, {k1});
    Clause* k2 = split(base);
    EXPECT_EQ("p(a)", k2->literalsToString());
    size_t before = loop->added.size();
    refute({k2});
    std::string expected = option[1] == 'n' ? "[~p(a) {}][r(X0) {1}]" : "[r(X0) {1}]";
    EXPECT_EQ(expected, loop->addedText(before)) << option;
  }
}

// A component simplified away before its level is refuted (its part is
// then the constant true) is still a premise of the refutation steps, in
// the version it was introduced with: it stands for what the level
// assumed. With parts, the steps are recorded and must say the same.
TEST_F(BSplitterTest, RefutationStepsRestOnTheComponentAsIntroduced) {
  set("split_add_ground_negation", "on");
  for (BDDNode* part : {bdd().falseNode(), bdd().atomic(1004, true)}) {
    delete loop;
    loop = nullptr;
    Clause* k = split(input({lit(true, "r", {var(0)}), lit(true, "p", {app("a")})}, part));
    k->setProp(bdd().trueNode());
    size_t before = loop->added.size();
    refute({k});
    ASSERT_EQ(before + 2, loop->added.size());
    for (size_t i = before; i < loop->added.size(); i++) {
      EXPECT_EQ("r(X0) | p(a), p(a), $false", premisesText(loop->added[i]))
          << loop->added[i]->literalsToString() << " with part " << bdd().toString(part);
    }
  }
}

TEST_F(BSplitterTest, SecondEmptyClauseOfAnUndoneLevelIsDropped) {
  uint32_t refuted = stats().backtrackingSplitsRefuted;
  Clause* k1 = split(input({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})}));
  Clause* e1 = derived({}, {k1});
  Clause* e2 = derived({}, {k1});
  EXPECT_TRUE(splitter().handleEmptyClause(e1));
  EXPECT_TRUE(splitter().handleEmptyClause(e2));
  size_t before = loop->added.size();
  splitter().onAllProcessed();
  EXPECT_EQ(refuted + 1, stats().backtrackingSplitsRefuted);
  EXPECT_EQ("[p(X0) {}]", loop->addedText(before));
}

// Bookings: a clause simplified away by a clause of level 2 comes back when
// 2 is undone, unless it was booked again since; a clause that depends on
// the undone level itself never comes back.
TEST_F(BSplitterTest, ReducedClausesComeBackWhileTheirBookingHolds) {
  TermList x = var(0), y = var(1);
  Clause* k1 = split(input({lit(true, "p", {x}), lit(true, "q", {y})}));
  Clause* k2 = split(input({lit(true, "r", {x}), lit(true, "s", {y})}));
  Clause* kept = input({lit(true, "a1", {x})});
  Clause* rebooked = input({lit(true, "a2", {x})});
  Clause* dependent = derived({lit(true, "a3", {x})}, {k2});
  Clause* free = input({lit(true, "a4", {x})});

  // Premises of no level outside the clause's set: nothing booked.
  unsigned stamp = free->reductionTimestamp();
  splitter().onClauseReduction(free, input({lit(true, "b", {x})}), nullptr);
  EXPECT_EQ(stamp, free->reductionTimestamp());
  EXPECT_TRUE(splitter().record(2)->reduced.isEmpty());

  splitter().onClauseReduction(kept, k2, nullptr);
  splitter().onClauseReduction(rebooked, k2, nullptr);
  splitter().onClauseReduction(rebooked, k1, nullptr);
  splitter().onClauseReduction(dependent, k1, nullptr);
  // A replacement's levels count too.
  Clause* replaced = input({lit(true, "a5", {x})});
  splitter().onClauseReduction(replaced, input({lit(true, "b", {x})}), derived({lit(true, "a5", {y})}, {k2}));
  EXPECT_EQ(3u, splitter().record(2)->reduced.size());

  size_t before = loop->added.size();
  refute({k2});
  EXPECT_EQ("[a1(X0) {}][a5(X0) {}][r(X0) {}]", loop->addedText(before));
  EXPECT_EQ(Clause::BACKTRACKED, dependent->store());

  before = loop->added.size();
  refute({k1});
  EXPECT_EQ("[a2(X0) {}][p(X0) {}]", loop->addedText(before));
}

// Propositional parts survive backtracking: the remainder gets the base's
// part or the empty clause's, a ground negation the empty clause's, and a
// clause given back the part it had when it was simplified away.
TEST_F(BSplitterTest, BacktrackingKeepsPropositionalParts) {
  BDDNode* u = bdd().atomic(1001, true);
  BDDNode* v = bdd().atomic(1002, true);
  BDDNode* w = bdd().atomic(1003, true);
  Clause* base = input({lit(true, "r", {var(0)}), lit(true, "p", {app("a")})}, u);
  Clause* k = split(base);
  Clause* reduced = input({lit(true, "q", {var(0)})}, w);
  splitter().onClauseReduction(reduced, k, nullptr);
  reduced->setProp(bdd().trueNode());
  size_t before = loop->added.size();
  refute({k}, v);
  ASSERT_EQ(before + 3, loop->added.size());
  EXPECT_EQ("q(X0)", loop->added[before]->literalsToString());
  EXPECT_EQ(w, loop->added[before]->prop());
  EXPECT_EQ("~p(a)", loop->added[before + 1]->literalsToString());
  EXPECT_EQ(v, loop->added[before + 1]->prop());
  EXPECT_EQ("r(X0)", loop->added[before + 2]->literalsToString());
  EXPECT_EQ(bdd().disjunction(u, v), loop->added[before + 2]->prop());
}

} // namespace
