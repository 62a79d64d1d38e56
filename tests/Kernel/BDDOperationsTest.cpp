#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDTestSupport.hpp"
#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

using Kernel::BDDManager;
using Kernel::BDDManagerTestAccess;
using Kernel::BDDNode;

namespace {

// Functions over the variables 1..VARS as truth tables: bit i is the value
// under the assignment whose bit v-1 gives variable v.
constexpr unsigned VARS = 4;
constexpr unsigned ROWS = 1u << VARS;
constexpr uint32_t ALL = (1u << ROWS) - 1;

uint32_t variableTable(unsigned v) {
  uint32_t table = 0;
  for (unsigned row = 0; row < ROWS; row++) {
    if (row >> (v - 1) & 1) {
      table |= 1u << row;
    }
  }
  return table;
}

bool evaluate(BDDManager* m, const BDDNode* n, unsigned row) {
  while (!m->isConstant(n)) {
    n = (row >> (n->variable() - 1) & 1) ? n->thenChild() : n->elseChild();
  }
  return m->isTrue(n);
}

uint32_t tableOf(BDDManager* m, const BDDNode* n) {
  uint32_t table = 0;
  for (unsigned row = 0; row < ROWS; row++) {
    if (evaluate(m, n, row)) {
      table |= 1u << row;
    }
  }
  return table;
}

// Order and reduction below n: children differ and test smaller variables.
void expectOrderedAndReduced(BDDManager* m, const BDDNode* n) {
  if (m->isConstant(n)) {
    return;
  }
  ASSERT_NE(n->thenChild(), n->elseChild());
  ASSERT_LT(n->thenChild()->variable(), n->variable());
  ASSERT_LT(n->elseChild()->variable(), n->variable());
  expectOrderedAndReduced(m, n->thenChild());
  expectOrderedAndReduced(m, n->elseChild());
}

// A small deterministic generator, so failures repeat.
struct Lcg {
  uint32_t state;
  unsigned below(unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  }
};

} // namespace

// Random formulas over four variables, built by all three operations: every
// result has the truth table of its formula, is ordered and reduced, and one
// function is always one node.
TEST(BDDOperationsTest, RandomFormulasMatchTheirTruthTables) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  std::vector<std::pair<BDDNode*, uint32_t>> pool = {{m->trueNode(), ALL}, {m->falseNode(), 0}};
  for (unsigned v = 1; v <= VARS; v++) {
    pool.push_back({m->atomic(static_cast<int>(v), true), variableTable(v)});
    pool.push_back({m->atomic(static_cast<int>(v), false), ~variableTable(v) & ALL});
  }
  std::map<uint32_t, BDDNode*> nodeOfTable;
  Lcg random{12345};
  for (int round = 0; round < 3000; round++) {
    auto a = pool[random.below(static_cast<unsigned>(pool.size()))];
    auto b = pool[random.below(static_cast<unsigned>(pool.size()))];
    unsigned op = random.below(3);
    BDDNode* r;
    uint32_t expected;
    if (op == 0) {
      r = m->disjunction(a.first, b.first);
      expected = a.second | b.second;
    } else if (op == 1) {
      r = m->conjunction(a.first, b.first);
      expected = a.second & b.second;
    } else {
      r = m->xOrNonY(a.first, b.first);
      expected = (a.second | ~b.second) & ALL;
    }
    ASSERT_EQ(tableOf(m, r), expected) << "round " << round << " op " << op;
    expectOrderedAndReduced(m, r);
    auto known = nodeOfTable.emplace(expected, r);
    ASSERT_EQ(known.first->second, r) << "two nodes for one function, round " << round;
    bool implied = m->isImplied(a.first, b.first);
    ASSERT_EQ(implied, (b.second & ~a.second) == 0) << "round " << round;
    if (pool.size() < 200) {
      pool.push_back({r, expected});
    }
  }
}

TEST(BDDOperationsTest, ConstantsAndComplements) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* x = m->atomic(3, true);
  BDDNode* y = m->atomic(3, false);
  BDDNode* a = m->makeNode(4, x, f);

  EXPECT_EQ(m->disjunction(x, y), t);
  EXPECT_EQ(m->conjunction(x, y), f);
  EXPECT_EQ(m->xOrNonY(x, x), t);
  EXPECT_EQ(m->xOrNonY(f, x), y);
  EXPECT_EQ(m->xOrNonY(t, a), t);
  EXPECT_EQ(m->xOrNonY(a, t), a);

  unsigned before = BDDManagerTestAccess::count(m);
  for (int repeat = 0; repeat < 2; repeat++) {
    EXPECT_EQ(m->disjunction(a, f), a);
    EXPECT_EQ(m->disjunction(f, a), a);
    EXPECT_EQ(m->conjunction(a, t), a);
    EXPECT_EQ(m->conjunction(t, a), a);
    EXPECT_EQ(m->disjunction(a, t), t);
    EXPECT_EQ(m->conjunction(a, f), f);
  }
  EXPECT_EQ(BDDManagerTestAccess::count(m), before);
}

TEST(BDDOperationsTest, OperandOrderDoesNotMatterForTheSymmetricOperations) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* p = m->atomic(1, true);
  BDDNode* q = m->atomic(2, false);
  BDDNode* r = m->atomic(3, true);
  BDDNode* pq = m->disjunction(p, q);
  BDDNode* qr = m->conjunction(q, r);
  EXPECT_EQ(m->disjunction(pq, qr), m->disjunction(qr, pq));
  EXPECT_EQ(m->conjunction(pq, qr), m->conjunction(qr, pq));
  // x | ~y is not symmetric.
  EXPECT_NE(m->xOrNonY(p, q), m->xOrNonY(q, p));
}

TEST(BDDOperationsTest, ImplicationOnTwoVariables) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* p = m->atomic(1, true);
  BDDNode* q = m->atomic(2, true);
  BDDNode* pOrQ = m->disjunction(p, q);
  BDDNode* pAndQ = m->conjunction(p, q);

  EXPECT_TRUE(m->isImplied(pOrQ, p));
  EXPECT_FALSE(m->isImplied(p, pOrQ));
  EXPECT_TRUE(m->isImplied(p, pAndQ));
  EXPECT_FALSE(m->isImplied(pAndQ, q));
  for (BDDNode* x : {t, f, p, pOrQ, pAndQ}) {
    EXPECT_TRUE(m->isImplied(x, f));
    EXPECT_TRUE(m->isImplied(t, x));
    EXPECT_TRUE(m->isImplied(x, x));
    if (x != f) {
      EXPECT_FALSE(m->isImplied(f, x));
    }
  }
}

// Disjunction carries the mark from either operand, conjunction only from
// both, x | ~y never; a successful implication test marks the implied node.
TEST(BDDOperationsTest, MarkPropagation) {
  struct Case {
    const char* what;
    bool markA;
    bool markB;
    bool disjunctionMarked;
    bool conjunctionMarked;
  };
  const Case cases[] = {
      {"neither", false, false, false, false},
      {"first only", true, false, true, false},
      {"second only", false, true, true, false},
      {"both", true, true, true, true},
  };
  for (const Case& c : cases) {
    BDDManager* m = BDDManagerTestAccess::fresh();
    BDDNode* a = m->disjunction(m->atomic(1, true), m->atomic(2, true));
    BDDNode* b = m->conjunction(m->atomic(3, true), m->atomic(2, false));
    if (c.markA) {
      a->setMark();
    }
    if (c.markB) {
      b->setMark();
    }
    BDDNode* x = m->xOrNonY(a, b);
    EXPECT_FALSE(x->isMarked()) << c.what;
    BDDNode* d = m->disjunction(a, b);
    EXPECT_EQ(d->isMarked(), c.disjunctionMarked) << c.what;
    BDDNode* k = m->conjunction(a, b);
    EXPECT_EQ(k->isMarked(), c.conjunctionMarked) << c.what;
  }

  // Inside a disjunction, a pair with a marked operand marks its result,
  // even when the operation's own operands are unmarked.
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* p = m->atomic(1, true);
  BDDNode* q = m->atomic(2, true);
  BDDNode* notQ = m->atomic(2, false);
  BDDNode* top = m->makeNode(3, p, q);
  p->setMark();
  BDDNode* r = m->disjunction(top, notQ);
  ASSERT_FALSE(m->isConstant(r));
  EXPECT_FALSE(r->isMarked());
  EXPECT_TRUE(r->thenChild()->isMarked());
  EXPECT_EQ(r->thenChild(), m->disjunction(p, notQ));
  EXPECT_TRUE(m->isTrue(r->elseChild()));
  p = m->atomic(1, false);
  q = m->atomic(4, true);

  // Implication: true with y marked marks x; with y unmarked, or a false
  // answer, x stays as it was.
  BDDNode* pOrQ = m->disjunction(p, q);
  EXPECT_TRUE(m->isImplied(pOrQ, p));
  EXPECT_FALSE(pOrQ->isMarked());
  p->setMark();
  EXPECT_FALSE(m->isImplied(q, p));
  EXPECT_FALSE(q->isMarked());
  EXPECT_TRUE(m->isImplied(pOrQ, p));
  EXPECT_TRUE(pOrQ->isMarked());
}

// x1 <-> x(n+1), ..., xn <-> x(2n) under an order that keeps the pairs
// apart: the conjunction grows exponentially, so its apply takes far more
// than 50,000 steps.
BDDNode* pairedEquivalences(BDDManager* m, int n) {
  BDDNode* result = m->trueNode();
  for (int i = 1; i <= n; i++) {
    BDDNode* low = m->atomic(i, true);
    BDDNode* high = m->atomic(i + n, true);
    BDDNode* same = m->conjunction(m->xOrNonY(low, high), m->xOrNonY(high, low));
    result = m->conjunction(result, same);
  }
  return result;
}

TEST(BDDOperationsTest, TimeLimitIsPolledOnlyInLongComputations) {
  TestSupport::ChildProcess child([] {
    Lib::globalContext.options->setByLongName("time_limit", "1");  // 10 deciseconds
    Lib::MilliClock::ticks = Lib::MilliClock::ticks + 1000000;
    BDDManager* m = BDDManagerTestAccess::fresh();
    // Short computations never reach the first check.
    BDDNode* small = pairedEquivalences(m, 5);
    if (m->isImplied(small, m->falseNode()) != true) {
      return 10;
    }
    try {
      pairedEquivalences(m, 16);
    } catch (const Lib::TimeLimitExceededException& e) {
      if (e.message() != "The time limit exceeded") {
        return 11;
      }
      if (Lib::globalContext.statistics->terminationReason != Shell::Statistics::TIME_LIMIT) {
        return 12;
      }
      // Later operations start from clean scratch storage.
      Lib::globalContext.options->setByLongName("time_limit", "0");
      BDDNode* again = pairedEquivalences(m, 3);
      BDDNode* x1 = m->atomic(1, true);
      BDDNode* x4 = m->atomic(4, true);
      return m->isImplied(m->xOrNonY(x1, x4), again) ? 0 : 13;
    }
    return 14;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}
