/*
 * Turns BDD nodes into clauses under the four combinations of resolution and naming and compares
 * the clauses with the nodes. The helper clausify runs a BDDToCNF, copies its clauses into plain
 * literal words and frees them; expectEquivalent then tries all 64 assignments of six BDD
 * variables on both sides. With naming on, SAT variables need not equal BDD variables and extra
 * ones stand for nodes, so the check reads the clausifier's maps and searches for suitable values
 * of the extra ones. Other tests pin down exact clauses, variable counts and which nodes get
 * names.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDToCNF.hpp"
#include "Lib/Stack.hpp"
#include "SAT/SATClause.hpp"

namespace Kernel {

// Reads the clausifier's own maps, so that tests can tell SAT variables of BDD variables from
// those that name nodes.
class BDDToCNFTestAccess {
public:
  // The SAT variable of a BDD variable, or 0 when it has none.
  static unsigned satVariableOf(const BDDToCNF& c, unsigned bddVariable) {
    // The result of find is ignored: a miss shows as this initial 0, which the tests take to mean
    // "no variable".
    unsigned var = 0;
    c.satVariableOf.find(bddVariable, var);
    return var;
  }
  static unsigned nameOf(const BDDToCNF& c, BDDNode* node) {
    unsigned name = 0;
    c.nodeNameMap.find(node, name);
    return name;
  }
  static unsigned nameCount(const BDDToCNF& c) { return c.nodeNameMap.size(); }
};

} // namespace Kernel

namespace {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::BDDToCNF;
using Kernel::BDDToCNFTestAccess;
using SAT::SATClause;
using SAT::SATLiteral;

// One inner vector per clause, in output order. Comparing two of these is therefore sensitive to
// the order of clauses and of the literals within them.
typedef std::vector<std::vector<unsigned>> Clauses;

// Literal words of the clauses, freeing them.
Clauses take(Lib::Stack<SATClause*>& out) {
  Clauses result;
  for (SATClause* c : out) {
    std::vector<unsigned> lits;
    for (unsigned i = 0; i < c->length(); i++) {
      // The words are copied out first, since the clause is destroyed at the end of this round.
      lits.push_back((*c)[i].content());
    }
    result.push_back(lits);
    SATClause::destroy(c);
  }
  // The stack still holds pointers to destroyed clauses, so it is emptied before the caller can
  // see them.
  out.reset();
  return result;
}

Clauses clausify(BDDToCNF& cnf, BDDNode* node) {
  Lib::Stack<SATClause*> out;
  cnf.clausify(node, out);
  return take(out);
}

// A literal word is twice the variable plus 1 when positive: variable 3 gives 7, its negation 6.
unsigned pos(unsigned v) { return 2 * v + 1; }
unsigned neg(unsigned v) { return 2 * v; }

// The node's value under an assignment indexed by BDD variable.
bool evaluate(BDDNode* n, const std::vector<bool>& asg) {
  BDDManager* m = BDDManager::instance();
  while (!m->isConstant(n)) {
    n = asg[n->variable()] ? n->thenChild() : n->elseChild();
  }
  return m->isTrue(n);
}

// Whether every clause has a true literal; asg is indexed by SAT variable.
bool satisfies(const Clauses& clauses, const std::vector<bool>& asg) {
  // An empty clause has no true literal and fails the whole set; an empty set of clauses holds.
  for (const auto& c : clauses) {
    bool sat = false;
    for (unsigned lit : c) {
      sat = sat || asg[lit / 2] == ((lit & 1) == 1);
    }
    if (!sat) {
      return false;
    }
  }
  return true;
}

const unsigned VARS = 6;

// Random functions over BDD variables 1..VARS, combined from literals.
class RandomBDDs {
public:
  explicit RandomBDDs(unsigned seed) : _gen(seed) {}
  // Combines two smaller functions, down to a literal at depth 0 or by a one in four chance
  // earlier, so at most 16 literals meet in one result. The result can still be constant, for
  // instance v & ~v, and callers have to skip that.
  BDDNode* next(int depth = 4) {
    BDDManager* m = BDDManager::instance();
    if (depth == 0 || _gen() % 4 == 0) {
      return m->atomic(static_cast<int>(1 + _gen() % VARS), _gen() % 2 == 0);
    }
    BDDNode* a = next(depth - 1);
    BDDNode* b = next(depth - 1);
    switch (_gen() % 3) {
    case 0:
      return m->conjunction(a, b);
    case 1:
      return m->disjunction(a, b);
    default:
      return m->xOrNonY(a, b);
    }
  }

private:
  std::mt19937 _gen;
};

struct Mode {
  bool resolution;
  bool naming;
};
const Mode MODES[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Checks that, for every assignment of the BDD variables, the conjunction
// of nodes holds exactly when some values of the name variables satisfy
// the clauses (without naming: when the clauses hold).
void expectEquivalent(const BDDToCNF& cnf, const Mode& mode, const std::vector<BDDNode*>& nodes,
                      const Clauses& clauses) {
  unsigned satVars = cnf.varCount();
  ASSERT_TRUE(mode.naming || satVars <= VARS + 1);
  // Without naming a variable the node does not test may lie beyond the count.
  std::vector<bool> isBddVar(satVars, false);
  // Maps a BDD variable to its SAT variable: the same number without naming, the clausifier's
  // choice with it. A 0 means no clause depends on the variable, so it gets no value below.
  std::vector<unsigned> satOf(VARS + 1, 0);
  for (unsigned v = 1; v <= VARS; v++) {
    satOf[v] = mode.naming ? BDDToCNFTestAccess::satVariableOf(cnf, v) : v;
    if (mode.naming && satOf[v]) {
      ASSERT_LT(satOf[v], satVars);
      isBddVar[satOf[v]] = true;
    }
  }
  // Without naming the size is fixed, because the loop below writes all six variables even if, for
  // a node over variables 1 and 2, the count is only 3.
  std::vector<bool> satAsg(mode.naming ? satVars : VARS + 1, false);
  // Checked before any evaluation, as satisfies indexes the assignment with these variables
  // unchecked.
  for (const auto& c : clauses) {
    ASSERT_FALSE(c.empty());
    for (unsigned lit : c) {
      ASSERT_LT(lit / 2, satVars);
      ASSERT_LT(lit / 2, satAsg.size());
    }
  }
  // With naming, each SAT variable from 1 up that belongs to no BDD variable counts as a name,
  // whose value the clauses may choose freely.
  std::vector<unsigned> names;
  if (mode.naming) {
    for (unsigned v = 1; v < satVars; v++) {
      if (!isBddVar[v]) {
        names.push_back(v);
      }
    }
  }
  // Bounds the search below to 65536 name values for each of the 64 assignments.
  ASSERT_LE(names.size(), 16u);
  for (unsigned bits = 0; bits < (1u << VARS); bits++) {
    std::vector<bool> asg(VARS + 1, false);
    for (unsigned v = 1; v <= VARS; v++) {
      // Bit v - 1 gives variable v: bits 5 makes variables 1 and 3 true.
      asg[v] = (bits >> (v - 1)) & 1;
      if (satOf[v]) {
        satAsg[satOf[v]] = asg[v];
      }
    }
    bool expected = true;
    for (BDDNode* n : nodes) {
      expected = expected && evaluate(n, asg);
    }
    bool found = false;
    // Stops at the first values that work. Without names it runs exactly once, which is a plain
    // evaluation of the clauses.
    for (unsigned nb = 0; nb < (1u << names.size()) && !found; nb++) {
      for (size_t i = 0; i < names.size(); i++) {
        satAsg[names[i]] = (nb >> i) & 1;
      }
      found = satisfies(clauses, satAsg);
    }
    ASSERT_EQ(expected, found) << "assignment " << bits << " resolution " << mode.resolution << " naming "
                               << mode.naming;
  }
}

TEST(BDDToCNFTest, SmallNodesGivePathClauses) {
  BDDManager* m = BDDManager::instance();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* y = m->makeNode(1, t, f);
  BDDNode* xAndY = m->makeNode(2, y, f);
  BDDNode* xOrY = m->makeNode(2, t, y);

  struct Case {
    BDDNode* node;
    bool resolution;
    Clauses expected;
  };
  // Each clause excludes one path to false, with the root's literal last. For v2 & v1 the paths
  // are "v2 false" and "v2 true, v1 false", giving {2} and {1, ~2}; resolution drops ~2 from the
  // second by means of the first.
  const Case cases[] = {
      {m->atomic(3, true), false, {{7}}},
      {m->atomic(3, false), false, {{6}}},
      {m->atomic(3, false), true, {{6}}},
      {xAndY, false, {{pos(2)}, {pos(1), neg(2)}}},
      {xAndY, true, {{pos(2)}, {pos(1)}}},
      {xOrY, false, {{pos(1), pos(2)}}},
      {xOrY, true, {{pos(1), pos(2)}}},
  };
  for (const Case& c : cases) {
    BDDToCNF cnf(c.resolution, false);
    EXPECT_EQ(c.expected, clausify(cnf, c.node)) << "resolution " << c.resolution;
  }
}

// The count is one past the largest variable met, starting from 2; a smaller variable afterwards
// does not lower it.
TEST(BDDToCNFTest, VarCountWithoutNamingFollowsLargestVariable) {
  BDDToCNF cnf(false, false);
  EXPECT_EQ(2u, cnf.varCount());
  clausify(cnf, BDDManager::instance()->atomic(5, true));
  EXPECT_EQ(6u, cnf.varCount());
  clausify(cnf, BDDManager::instance()->atomic(2, true));
  EXPECT_EQ(6u, cnf.varCount());
}

TEST(BDDToCNFTest, RandomNodesAreClausifiedFaithfullyInEveryMode) {
  for (const Mode& mode : MODES) {
    // Seeded anew for each mode, so that all four see the same nodes.
    RandomBDDs random(12345);
    for (int i = 0; i < 60; i++) {
      BDDNode* n = random.next();
      if (BDDManager::instance()->isConstant(n)) {
        continue;
      }
      BDDToCNF cnf(mode.resolution, mode.naming);
      // The clauses are made before expectEquivalent starts, so the count and maps it reads from
      // cnf already include this node.
      expectEquivalent(cnf, mode, {n}, clausify(cnf, n));
    }
  }
}

// One clausifier kept across calls, as its owners do: later clauses may
// stop at names defined by earlier calls.
TEST(BDDToCNFTest, ClausesOfSeveralCallsGiveTheConjunction) {
  for (const Mode& mode : MODES) {
    RandomBDDs random(777);
    BDDToCNF cnf(mode.resolution, mode.naming);
    std::vector<BDDNode*> nodes;
    Clauses all;
    for (int i = 0; i < 5; i++) {
      BDDNode* n = random.next();
      if (BDDManager::instance()->isConstant(n)) {
        continue;
      }
      nodes.push_back(n);
      Clauses more = clausify(cnf, n);
      all.insert(all.end(), more.begin(), more.end());
      // All clauses so far are checked against all nodes so far, since a new clause may mention a
      // name whose definition came from an earlier call.
      expectEquivalent(cnf, mode, nodes, all);
    }
  }
}

TEST(BDDToCNFTest, NamingDefinesASharedNodeOnce) {
  BDDManager* m = BDDManager::instance();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  // shared = v2 & v1, reached from two nodes over v4.
  BDDNode* shared = m->makeNode(2, m->makeNode(1, t, f), f);
  BDDNode* left = m->makeNode(4, shared, f);
  BDDNode* right = m->makeNode(4, f, shared);
  BDDNode* root = m->makeNode(6, left, m->makeNode(5, right, f));

  for (bool resolution : {false, true}) {
    BDDToCNF cnf(resolution, true);
    Clauses clauses = clausify(cnf, root);
    EXPECT_EQ(1u, BDDToCNFTestAccess::nameCount(cnf));
    unsigned name = BDDToCNFTestAccess::nameOf(cnf, shared);
    ASSERT_NE(0u, name);
    unsigned v1 = BDDToCNFTestAccess::satVariableOf(cnf, 1);
    // Definitions come first and end with ~name; they alone walk the
    // shared node, and the rest stop at the name.
    bool inDefinitions = true;
    unsigned stoppingAtName = 0;
    for (const auto& c : clauses) {
      bool defines = c.back() == neg(name);
      EXPECT_FALSE(defines && !inDefinitions);
      // Once a clause that defines nothing has been seen, this stays false for the next one, and a
      // definition after it fails the check above.
      inDefinitions = defines;
      for (size_t i = 0; i + 1 < c.size(); i++) {
        EXPECT_NE(neg(name), c[i]);
      }
      for (unsigned lit : c) {
        EXPECT_TRUE(defines || lit / 2 != v1);
      }
      if (!defines && c.back() == pos(name)) {
        stoppingAtName++;
      }
    }
    // One clause for each of the two paths that reach shared, through left and through right.
    EXPECT_EQ(2u, stoppingAtName);
    expectEquivalent(cnf, {resolution, true}, {root}, clauses);

    // The named node itself is now the unit clause of its name.
    Clauses again = clausify(cnf, shared);
    EXPECT_EQ(Clauses({{pos(name)}}), again);
  }
}

TEST(BDDToCNFTest, NodesWithATrueChildOrAnOddVariableAreNeverNamed) {
  BDDManager* m = BDDManager::instance();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* y = m->makeNode(1, t, f);
  BDDNode* oddShared = m->makeNode(3, y, f);
  BDDNode* orShared = m->makeNode(2, t, y);
  // Both nodes have two parents, so sharing alone would qualify them. What rules them out is
  // variable 3 in the first and the true child in the second.
  for (BDDNode* shared : {oddShared, orShared}) {
    BDDNode* root = m->makeNode(6, m->makeNode(4, shared, f), m->makeNode(4, f, shared));
    BDDToCNF cnf(false, true);
    Clauses clauses = clausify(cnf, root);
    EXPECT_EQ(0u, BDDToCNFTestAccess::nameCount(cnf));
    expectEquivalent(cnf, {false, true}, {root}, clauses);
  }
}

} // namespace
