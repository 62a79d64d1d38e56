#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

// Fresh managers for tests that need one untouched by other tests, and a
// view of the unique table and the spare node.
class BDDManagerTestAccess {
public:
  // Like the process-wide one, a test manager is never destroyed: its nodes
  // may be held by whatever a test still inspects.
  static BDDManager* fresh() { return new BDDManager(); }
  static unsigned capacity(const BDDManager* m) { return m->_uniqueTable.capacity; }
  static unsigned count(const BDDManager* m) { return m->_uniqueTable.count; }
  static unsigned threshold(const BDDManager* m) { return m->_uniqueTable.threshold; }
  static const BDDNode* spare() { return BDDManager::s_spareNode; }
};

} // namespace Kernel

using Kernel::BDDManager;
using Kernel::BDDManagerTestAccess;
using Kernel::BDDNode;

namespace {

uint32_t firstWord(const BDDNode* node) {
  uint32_t word;
  std::memcpy(&word, node, sizeof(word));
  return word;
}

template <typename T>
T fieldAt(const BDDNode* node, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(node) + offset, sizeof(value));
  return value;
}

// Installs options and a signature of its own in the global context for
// the test's duration (the names of variables read both).
class BDDWithGlobals : public ::testing::Test {
protected:
  void SetUp() override {
    _savedOptions = Lib::globalContext.options;
    _savedSignature = Lib::globalContext.signature;
    Lib::globalContext.options = &options;
    signature = new Kernel::Signature();
    Lib::globalContext.signature = signature;
  }
  void TearDown() override {
    Lib::globalContext.options = _savedOptions;
    Lib::globalContext.signature = _savedSignature;
    delete signature;
  }

  Shell::Options options;
  Kernel::Signature* signature = nullptr;
  BDDManager* m = BDDManagerTestAccess::fresh();

private:
  Shell::Options* _savedOptions = nullptr;
  Kernel::Signature* _savedSignature = nullptr;
};

} // namespace

TEST(BDDNodeTest, LayoutIsFlagWordDepthAndTwoChildPointers) {
  EXPECT_EQ(sizeof(BDDNode), 2 * sizeof(uint32_t) + 2 * sizeof(void*));

  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* leaf = m->atomic(5, false);
  // The largest 31-bit variable fills bits 1-31 of the first word.
  BDDNode* top = m->makeNode(0x7fffffffu, leaf, m->trueNode());
  ASSERT_EQ(top->variable(), 0x7fffffffu);

  EXPECT_EQ(firstWord(leaf), 5u << 1);
  EXPECT_EQ(firstWord(top), 0xfffffffeu);
  top->setMark();
  EXPECT_EQ(firstWord(top), 0xffffffffu);
  EXPECT_EQ(top->variable(), 0x7fffffffu);

  EXPECT_EQ(fieldAt<uint32_t>(top, 4), 2u);
  EXPECT_EQ(fieldAt<BDDNode*>(top, 8), leaf);
  EXPECT_EQ(fieldAt<BDDNode*>(top, 8 + sizeof(void*)), m->trueNode());
  EXPECT_EQ(fieldAt<BDDNode*>(leaf, 8), m->falseNode());
  EXPECT_EQ(fieldAt<BDDNode*>(leaf, 8 + sizeof(void*)), m->trueNode());
}

TEST(BDDManagerTest, ConstantsAreTheFirstTwoMembers) {
  BDDManager* m = BDDManager::instance();
  EXPECT_EQ(BDDManager::instance(), m);
  EXPECT_EQ(static_cast<void*>(m->trueNode()), static_cast<void*>(m));
  EXPECT_EQ(m->falseNode(), m->trueNode() + 1);

  for (BDDNode* constant : {m->trueNode(), m->falseNode()}) {
    EXPECT_EQ(firstWord(constant) & ~1u, 0u);
    EXPECT_EQ(constant->depth(), 0u);
    EXPECT_EQ(constant->thenChild(), nullptr);
    EXPECT_EQ(constant->elseChild(), nullptr);
    EXPECT_TRUE(m->isConstant(constant));
  }
  EXPECT_TRUE(m->isTrue(m->trueNode()));
  EXPECT_FALSE(m->isTrue(m->falseNode()));
  EXPECT_TRUE(m->isFalse(m->falseNode()));
  EXPECT_FALSE(m->isFalse(m->trueNode()));
  EXPECT_FALSE(m->isConstant(m->atomic(1, true)));
}

TEST(BDDManagerTest, NodesAreUniquePerTripleAndIgnoreTheMark) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();

  BDDNode* p = m->atomic(5, true);
  EXPECT_EQ(m->atomic(5, true), p);
  EXPECT_EQ(m->makeNode(5, t, f), p);
  EXPECT_FALSE(p->isMarked());

  BDDNode* notP = m->atomic(5, false);
  EXPECT_NE(notP, p);
  EXPECT_EQ(notP->thenChild(), f);
  EXPECT_EQ(notP->elseChild(), t);

  // Same children under another variable, and the same variable over other
  // children, are other nodes.
  BDDNode* q = m->makeNode(6, t, f);
  BDDNode* r = m->makeNode(6, p, f);
  BDDNode* s = m->makeNode(6, f, p);
  EXPECT_NE(q, p);
  EXPECT_NE(r, q);
  EXPECT_NE(s, r);

  r->setMark();
  EXPECT_EQ(m->makeNode(6, p, f), r);
  EXPECT_TRUE(r->isMarked());
  EXPECT_EQ(BDDManagerTestAccess::count(m), 5u);

  // Another manager has its own table.
  BDDManager* other = BDDManagerTestAccess::fresh();
  EXPECT_NE(other->atomic(5, true), p);
}

TEST(BDDManagerTest, TableGrowsBeforeTheSearchAndKeepsEveryNode) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  std::vector<BDDNode*> made;
  auto node = [&](size_t i) {
    unsigned variable = static_cast<unsigned>(i / 2 + 1);
    return i % 2 ? m->makeNode(variable, f, t) : m->makeNode(variable, t, f);
  };

  for (size_t i = 0; i < 24; i++) {
    made.push_back(node(i));
  }
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 31u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 24u);
  EXPECT_EQ(BDDManagerTestAccess::count(m), 24u);

  // A search that finds an existing node grows the table first, too.
  EXPECT_EQ(node(0), made[0]);
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 62u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 49u);
  EXPECT_EQ(BDDManagerTestAccess::count(m), 24u);

  for (size_t i = 24; i < 500; i++) {
    made.push_back(node(i));
  }
  EXPECT_EQ(BDDManagerTestAccess::count(m), 500u);
  // 31 -> 62 (49) -> 124 (99) -> 248 (198) -> 496 (396) -> 992 (793).
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 992u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 793u);

  for (size_t i = 0; i < made.size(); i++) {
    ASSERT_EQ(node(i), made[i]) << "node " << i;
  }
  EXPECT_EQ(BDDManagerTestAccess::count(m), 500u);
}

TEST(BDDManagerTest, OnlyANewNodeUsesUpTheSpareRecord) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* p = m->atomic(3, true);
  EXPECT_EQ(BDDManagerTestAccess::spare(), nullptr);

  EXPECT_EQ(m->atomic(3, true), p);
  const BDDNode* spare = BDDManagerTestAccess::spare();
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(m->atomic(3, true), p);
  EXPECT_EQ(BDDManagerTestAccess::spare(), spare);

  // The held record becomes the next new node, unmarked and with its depth.
  BDDNode* q = m->atomic(3, false);
  EXPECT_EQ(q, spare);
  EXPECT_FALSE(q->isMarked());
  EXPECT_EQ(q->depth(), 1u);
  EXPECT_EQ(BDDManagerTestAccess::spare(), nullptr);
}

TEST(BDDManagerTest, DepthIsOneAboveTheDeeperChild) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* a = m->atomic(1, true);        // depth 1
  BDDNode* b = m->makeNode(2, a, f);      // then deeper: 2
  BDDNode* c = m->makeNode(3, t, b);      // else deeper: 3
  BDDNode* d = m->makeNode(4, c, a);      // 3 against 1: 4
  BDDNode* e = m->makeNode(5, b, m->atomic(1, false));  // 2 against 1: 3

  EXPECT_EQ(a->depth(), 1u);
  EXPECT_EQ(b->depth(), 2u);
  EXPECT_EQ(c->depth(), 3u);
  EXPECT_EQ(d->depth(), 4u);
  EXPECT_EQ(e->depth(), 3u);
}

TEST(BDDManagerTest, IsLiteralNodeOnlyForOneVariableOverTheConstants) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* p = m->atomic(3, true);
  BDDNode* notP = m->atomic(3, false);

  struct Case {
    const char* what;
    BDDNode* node;
    bool literal;
    bool positive;
  };
  const Case cases[] = {
      {"true", t, false, false},
      {"false", f, false, false},
      {"positive", p, true, true},
      {"negative", notP, true, false},
      {"else-child not constant", m->makeNode(4, t, p), false, false},
      {"then-child not constant", m->makeNode(4, notP, f), false, false},
  };
  for (const Case& c : cases) {
    unsigned variable = 99;
    bool positive = !c.positive;
    ASSERT_EQ(m->isLiteralNode(c.node, variable, positive), c.literal) << c.what;
    if (c.literal) {
      EXPECT_EQ(variable, 3u) << c.what;
      EXPECT_EQ(positive, c.positive) << c.what;
    } else {
      EXPECT_EQ(variable, 99u) << c.what;
      EXPECT_EQ(positive, !c.positive) << c.what;
    }
  }
}

TEST_F(BDDWithGlobals, VariablesAreNumberedFromOneAndPastAtomicOnes) {
  EXPECT_EQ(m->freshVariable(), 1u);
  EXPECT_EQ(m->freshVariable(), 2u);
  m->atomic(9, true);
  EXPECT_EQ(m->newVariable(signature->addPredicate("p", 0)), 10u);
  // A variable below the counter leaves it alone.
  m->atomic(4, false);
  EXPECT_EQ(m->freshVariable(), 11u);
  m->atomic(11, true);
  EXPECT_EQ(m->freshVariable(), 12u);
}

TEST_F(BDDWithGlobals, VariableNamesComeFromBoundPredicatesOrThePrefix) {
  unsigned p = signature->addPredicate("Big", 0);
  unsigned q = signature->addPredicate("q", 0);
  EXPECT_EQ(m->newVariable(p), 1u);
  EXPECT_EQ(m->freshVariable(), 2u);
  EXPECT_EQ(m->newVariable(q), 3u);

  std::string out = "untouched";
  EXPECT_TRUE(m->getVariableName(1, out));
  EXPECT_EQ(out, signature->predicateName(p));
  EXPECT_TRUE(m->getVariableName(3, out));
  EXPECT_EQ(out, "q");
  out = "untouched";
  EXPECT_FALSE(m->getVariableName(2, out));
  EXPECT_FALSE(m->getVariableName(7, out));
  EXPECT_EQ(out, "untouched");

  EXPECT_EQ(m->variableName(1), signature->predicateName(p));
  EXPECT_EQ(m->variableName(7), "$bdd7");
  EXPECT_EQ(m->variableName(2147483647u), "$bdd2147483647");
  options.setByLongName("name_prefix", "x");
  EXPECT_EQ(m->variableName(2), "$bddx2");
  EXPECT_EQ(m->variableName(3), "q");
}
