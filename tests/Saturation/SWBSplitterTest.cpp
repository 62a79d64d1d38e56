#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Saturation/SWBSplitter.hpp"
#include "Saturation/SWBSplitterWithBDDs.hpp"
#include "Saturation/SWBSplitterWithoutBDDs.hpp"
#include "Shell/Statistics.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Saturation::SWBSplitter;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

Clause* input(std::initializer_list<Literal*> literals) {
  Clause* c = ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals));
  c->markInput();
  return c;
}

// Writes down the components it is handed: "{l1, l2}{l3}", "!" after a
// pinned first one.
class ComponentLog : public SWBSplitter {
public:
  std::string last;

protected:
  void buildComponents(Clause*, CompRec* components, unsigned count, bool firstIsPinned) override {
    last.clear();
    for (unsigned i = 0; i < count; i++) {
      last += "{";
      for (unsigned j = 0; j < components[i].length; j++) {
        last += (j ? ", " : "") + components[i].literals[j]->toString();
      }
      last += "}";
      if (i == 0 && firstIsPinned) {
        last += "!";
      }
    }
  }
};

class SWBSplitterTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  std::string split(std::initializer_list<Literal*> literals) {
    splitter.last = "not split";
    bool done = splitter.doSplitting(input(literals));
    EXPECT_EQ(done, splitter.last != "not split");
    return splitter.last;
  }
  ComponentLog splitter;
};

TEST_F(SWBSplitterTest, ComponentsInRootStackOrderFromTheTop) {
  uint32_t clauses = Lib::globalContext.statistics->splitClauses;
  uint32_t components = Lib::globalContext.statistics->splitComponents;
  TermList x = var(0), y = var(1), z = var(2);
  EXPECT_EQ("{r(X2)}{p(X0,X1), q(X1)}",
            split({lit(true, "p", {x, y}), lit(true, "q", {y}), lit(true, "r", {z})}));
  EXPECT_EQ(clauses + 1, Lib::globalContext.statistics->splitClauses);
  EXPECT_EQ(components + 2, Lib::globalContext.statistics->splitComponents);
  EXPECT_EQ("{r(b)}{q(a)}{p(a)}", split({lit(true, "p", {app("a")}), lit(true, "q", {app("a")}), lit(true, "r", {app("b")})}));
  EXPECT_EQ("not split", split({lit(true, "p", {x, y}), lit(false, "q", {y})}));
  EXPECT_EQ("not split", split({lit(true, "p", {x})}));
  EXPECT_EQ("not split", split({}));
}

TEST_F(SWBSplitterTest, OnlyClausesThatMayBeSplit) {
  Clause* derived = ClauseMatchingTestSupport::clauseOf({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  EXPECT_FALSE(splitter.doSplitting(derived));
  set("split_input_only", "off");
  EXPECT_TRUE(splitter.doSplitting(derived));
  set("split_goal_only", "on");
  EXPECT_FALSE(splitter.doSplitting(derived));
}

// Claimed literals share one component, passed first.
TEST_F(SWBSplitterTest, PinnedLiteralsStayTogetherAndComeFirst) {
  Literal* c1 = lit(true, "c1", {var(0)});
  Literal* c2 = lit(true, "c2", {var(1)});
  sig().getPredicate(c1->functor())->markClaim();
  sig().getPredicate(c2->functor())->markClaim();
  EXPECT_EQ("{c1(X0), c2(X1)}!{q(X2)}", split({c1, lit(true, "q", {var(2)}), c2}));
}

TEST_F(SWBSplitterTest, PositiveSplitting) {
  set("split_positive", "on");
  TermList x = var(0), y = var(1), z = var(2);
  EXPECT_EQ("not split", split({lit(false, "p", {x}), lit(false, "q", {y})}));
  EXPECT_EQ("{q(X1), ~r(X2)}{p(X0)}", split({lit(true, "p", {x}), lit(true, "q", {y}), lit(false, "r", {z})}));
}

// Splitting the same clauses again and again takes no more memory from the
// pool after the first round: the scratch storage is reused and whatever a
// call takes it gives back.
TEST_F(SWBSplitterTest, SteadyStateTakesNoMemory) {
  TermList x = var(0), y = var(1), z = var(2);
  Clause* one = input({lit(true, "p", {x, y}), lit(false, "q", {y}), lit(true, "r", {x, app("a")})});
  Clause* three = input({lit(true, "p", {x, y}), lit(true, "q", {y}), lit(true, "r", {z}), lit(true, "s", {app("a")})});
  auto round = [&]() {
    EXPECT_FALSE(splitter.doSplitting(one));
    EXPECT_TRUE(splitter.doSplitting(three));
  };
  SaturationTestSupport::expectSteadyState(round);
}

// An algorithm that only records the clauses handed to it.
class Recorder : public SaturationTestSupport::AlgorithmDouble {
public:
  void addNewClause(Clause* c) override {
    added.push_back(c->literalsToString());
    clauses.push_back(c);
  }
  std::vector<std::string> added;
  std::vector<Clause*> clauses;
};

class WithoutBDDsTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    algorithm = new Recorder();
    splitter = new Saturation::SWBSplitterWithoutBDDs();
    splitter->init(algorithm);
  }
  void TearDown() override {
    delete splitter;
    delete algorithm;
    FreshSignatureTest::TearDown();
  }
  // The clauses added for one split, with split names shown as s1, s2, ...
  std::string split(std::initializer_list<Literal*> literals) {
    algorithm->added.clear();
    algorithm->clauses.clear();
    if (!splitter->doSplitting(input(literals))) {
      return "not split";
    }
    std::string out;
    for (const std::string& c : algorithm->added) {
      out += "[" + c + "]";
    }
    return out;
  }
  Recorder* algorithm = nullptr;
  Saturation::SWBSplitterWithoutBDDs* splitter = nullptr;
};

TEST_F(WithoutBDDsTest, ComponentsGetNewPredicates) {
  uint32_t names = Lib::globalContext.statistics->splitNames;
  std::string out = split({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  ASSERT_EQ(names + 1, Lib::globalContext.statistics->splitNames);
  unsigned s = sig().predicates() - 1;
  EXPECT_TRUE(sig().getPredicate(s)->splitName());
  std::string name = sig().predicateName(s);
  EXPECT_EQ("[p(X0) | " + name + "][q(X1) | ~" + name + "]", out);
}

TEST_F(WithoutBDDsTest, GroundUnitComponentsAreReused) {
  Literal* pa = lit(true, "p", {app("a")});
  std::string first = split({pa, lit(true, "q", {var(0)})});
  unsigned s = sig().predicates() - 1;
  std::string name = sig().predicateName(s);
  EXPECT_EQ("[p(a) | " + name + "][q(X0) | ~" + name + "]", first);
  uint32_t names = Lib::globalContext.statistics->splitNames;
  // Met again: only the split clause is added.
  EXPECT_EQ("[r(X0) | ~" + name + "]", split({pa, lit(true, "r", {var(0)})}));
  // The complement: a new component with the other literal of the name.
  EXPECT_EQ("[~p(a) | ~" + name + "][r(X0) | " + name + "]", split({Literal::complementary(pa), lit(true, "r", {var(0)})}));
  EXPECT_EQ(names, Lib::globalContext.statistics->splitNames);
}

// A ground component met again may have been simplified away since (its
// part is then the constant true): the splitting step still rests on it as
// introduced, since it defines the name.
TEST_F(WithoutBDDsTest, ReusedComponentIsAPremiseAsIntroduced) {
  Literal* pa = lit(true, "p", {app("a")});
  split({pa, lit(true, "q", {var(0)})});
  Clause* component = algorithm->clauses.front();
  component->setProp(Kernel::BDDManager::instance()->trueNode());
  std::string name = sig().predicateName(sig().predicates() - 1);
  split({pa, lit(true, "r", {var(0)})});
  ASSERT_EQ(1u, algorithm->clauses.size());

  Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
  Clause* rest = algorithm->clauses.front();
  Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec> premises = store->parentsOf(store->getUnitSpec(rest));
  std::string text;
  while (premises.hasNext()) {
    Kernel::InferenceStore::UnitSpec premise = premises.next();
    text += "[" + static_cast<Clause*>(premise.unit)->literalsToString() +
            (Kernel::BDDManager::instance()->isTrue(premise.prop) ? " (redundant)" : "") + "]";
  }
  EXPECT_EQ("[p(a) | r(X0)][p(a) | " + name + "]", text);
}

// 0-ary literals join the component visited first.
TEST_F(WithoutBDDsTest, PropositionalLiteralsFormNoComponent) {
  EXPECT_EQ("not split", split({lit(true, "p"), lit(true, "q", {var(0)})}));
  std::string out = split({lit(true, "p"), lit(true, "r", {var(0)}), lit(true, "s", {var(1)})});
  std::string name = sig().predicateName(sig().predicates() - 1);
  EXPECT_EQ("[p | s(X1) | " + name + "][r(X0) | ~" + name + "]", out);
}

// While colours are in use no clause is split: a component's name would be
// a symbol neither part has, and coloured by the clause's side it would cut
// the component off from the other side's clauses.
TEST_F(WithoutBDDsTest, NothingIsSplitWhileColoursAreInUse) {
  Lib::globalContext.colorsUsed = true;
  sig().getPredicate(sig().addPredicate("wl", 1))->addColor(Kernel::COLOR_LEFT);
  sig().getPredicate(sig().addPredicate("wr", 1))->addColor(Kernel::COLOR_RIGHT);
  struct Case {
    const char* name;
    const char* first;
    // The side the clause was read in; COLOR_INVALID for none.
    Kernel::Color side;
  } cases[] = {
      {"a left literal", "wl", Kernel::COLOR_INVALID},
      {"a right literal", "wr", Kernel::COLOR_INVALID},
      {"shared literals read in a left formula", "ws", Kernel::COLOR_LEFT},
      {"shared literals read in neither formula", "ws", Kernel::COLOR_TRANSPARENT},
  };
  unsigned predicates = sig().predicates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clause* cl = input({lit(true, c.first, {var(0)}), lit(false, "wp", {var(1)}), lit(true, "wq", {app("wa")})});
    if (c.side != Kernel::COLOR_INVALID) {
      cl->setInheritedColor(c.side);
    }
    predicates = sig().predicates();
    EXPECT_FALSE(splitter->doSplitting(cl));
    EXPECT_EQ(predicates, sig().predicates());
  }
  // The same clause without colours.
  Lib::globalContext.colorsUsed = false;
  EXPECT_NE("not split", split({lit(true, "ws", {var(0)}), lit(false, "wp", {var(1)})}));
}

} // namespace

namespace {

// An algorithm that records the clauses handed to it with their parts.
class PartRecorder : public SaturationTestSupport::AlgorithmDouble {
public:
  void addNewClause(Clause* c) override {
    added.push_back(c);
    c->incRefCnt();
  }
  std::vector<Clause*> added;
};

class WithBDDsTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    algorithm = new PartRecorder();
    algorithm->getVariantMerger()->init(algorithm);
    splitter = new Saturation::SWBSplitterWithBDDs();
    splitter->init(algorithm);
  }
  void TearDown() override {
    delete splitter;
    delete algorithm;
    FreshSignatureTest::TearDown();
  }
  static Kernel::BDDManager& bdd() { return *Kernel::BDDManager::instance(); }
  // Splits the clause (with the given part) and returns what was added,
  // each as its literals and part.
  std::string split(std::initializer_list<Literal*> literals, Kernel::BDDNode* prop = nullptr) {
    algorithm->added.clear();
    Clause* c = input(literals);
    c->initProp(prop ? prop : bdd().falseNode());
    if (!splitter->doSplitting(c)) {
      return "not split";
    }
    std::string out;
    for (Clause* k : algorithm->added) {
      out += "[" + k->literalsToString() + " : " + bdd().toString(k->prop()) + "]";
    }
    return out;
  }
  // The variable of a one-variable part.
  static unsigned variableOf(Kernel::BDDNode* node) {
    unsigned v = 0;
    bool positive;
    EXPECT_TRUE(bdd().isLiteralNode(node, v, positive));
    return v;
  }
  PartRecorder* algorithm = nullptr;
  Saturation::SWBSplitterWithBDDs* splitter = nullptr;
};

// q(Y) is component 0, new, and reserved; p(X) gets a fresh name v.
TEST_F(WithBDDsTest, SplitNamesTheOtherComponents) {
  set("show_definitions", "on");
  uint32_t names = Lib::globalContext.statistics->splitNames;
  testing::internal::CaptureStdout();
  std::string out = split({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(2u, algorithm->added.size());
  Clause* component = algorithm->added[1];
  unsigned v = variableOf(component->prop());
  EXPECT_EQ(bdd().atomic(static_cast<int>(v), false), component->prop());
  EXPECT_EQ(bdd().atomic(static_cast<int>(v), true), algorithm->added[0]->prop());
  EXPECT_EQ("q(X1)", algorithm->added[0]->literalsToString());
  EXPECT_EQ("p(X0)", component->literalsToString());
  EXPECT_EQ(names + 1, Lib::globalContext.statistics->splitNames);
  EXPECT_EQ("Definition: " + bdd().variableName(v) + " <=> (p(X0))\n", printed);
}

// p(a) and later ~p(a) share one variable: v and -v; the second counts no
// name and prints no definition.
TEST_F(WithBDDsTest, ComplementaryGroundUnitsShareAName) {
  set("show_definitions", "on");
  split({lit(true, "p", {app("a")}), lit(true, "q", {var(0)})});
  unsigned v = variableOf(algorithm->added[1]->prop());
  uint32_t names = Lib::globalContext.statistics->splitNames;
  testing::internal::CaptureStdout();
  split({lit(false, "p", {app("a")}), lit(true, "r", {var(0)})});
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ(names, Lib::globalContext.statistics->splitNames);
  ASSERT_EQ(2u, algorithm->added.size());
  EXPECT_EQ("~p(a)", algorithm->added[1]->literalsToString());
  EXPECT_EQ(bdd().atomic(static_cast<int>(v), true), algorithm->added[1]->prop());
  EXPECT_EQ(bdd().atomic(static_cast<int>(v), false), algorithm->added[0]->prop());
}

// A split whose part meets the negation of a name is dropped; a component
// it named on the way still enters the search.
TEST_F(WithBDDsTest, SplitThatBecomesTrueStillAddsWhatItNamed) {
  split({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  unsigned v = variableOf(algorithm->added[1]->prop());
  std::string out = split({lit(true, "p", {var(2)}), lit(true, "r", {var(3)}), lit(true, "s", {var(4)})},
                          bdd().atomic(static_cast<int>(v), false));
  ASSERT_EQ(1u, algorithm->added.size()) << out;
  EXPECT_EQ("r(X3)", algorithm->added[0]->literalsToString());
  EXPECT_FALSE(bdd().isConstant(algorithm->added[0]->prop()));
}

// A component retired with the constant true keeps the part it had: the same
// split again does not bring it back, and naming it later strengthens that
// part instead of replacing it.
TEST_F(WithBDDsTest, RetiredComponentComesBackOnlyStronger) {
  split({lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  ASSERT_EQ(2u, algorithm->added.size());
  Clause* q = algorithm->added[0];
  ASSERT_EQ("q(X1)", q->literalsToString());
  Kernel::BDDNode* part = q->prop();
  q->setProp(bdd().trueNode());

  EXPECT_EQ("", split({lit(true, "p", {var(2)}), lit(true, "q", {var(3)})}));
  EXPECT_TRUE(bdd().isTrue(q->prop()));

  q->setProp(bdd().trueNode());
  split({lit(true, "q", {var(4)}), lit(true, "r", {var(5)})});
  Clause* back = nullptr;
  for (Clause* k : algorithm->added) {
    if (k == q) {
      back = k;
    }
  }
  ASSERT_NE(nullptr, back);
  EXPECT_NE(part, q->prop());
  EXPECT_TRUE(bdd().isImplied(part, q->prop())) << bdd().toString(q->prop());
}

} // namespace
