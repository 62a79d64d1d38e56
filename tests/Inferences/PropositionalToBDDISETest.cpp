/*
 * Checks how a simplifying engine moves argument-free literals of a clause into its BDD part. The
 * tests hand clauses to simplify, which answers with the same pointer when nothing moves, a new
 * clause when something does, or null when the part becomes true. Expected parts are rebuilt
 * through the shared BDD manager from the variable numbers the engine gives out, so the tests fix
 * no number themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/PropositionalToBDDISE.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/List.hpp"

using namespace InferenceTestSupport;
using Inferences::PropositionalToBDDISE;
using Kernel::BDDManager;
using Kernel::BDDNode;

namespace {

class PropositionalToBDDISETest : public EngineTest {
protected:
  static BDDManager& bdd() { return *BDDManager::instance(); }
  // Copies from head to tail, so the order can be compared too; a null list gives an empty vector.
  static std::vector<unsigned> listed(Lib::List<unsigned>* list) {
    std::vector<unsigned> result;
    for (; list; list = list->tail()) {
      result.push_back(list->head());
    }
    return result;
  }
  PropositionalToBDDISE engine;
};

TEST_F(PropositionalToBDDISETest, ClausesWithoutPropositionalLiteralsStay) {
  Clause* empty = clause({}, 0);
  Clause* firstOrder = clause({lit(true, "r", {var(0)}), lit(false, "s", {app("a")})}, 0);
  EXPECT_EQ(empty, engine.simplify(empty));
  EXPECT_EQ(firstOrder, engine.simplify(firstOrder));
}

// p | q | r(X) becomes r(X) with the part p | q, its variables listed in
// reverse literal order; the step is recorded.
TEST_F(PropositionalToBDDISETest, PropositionalLiteralsMoveIntoThePart) {
  Literal* rx = lit(true, "r", {var(0)});
  // The 4 is the age, which the result must keep rather than raise to 5.
  Clause* premise = clause({lit(true, "p"), lit(false, "q"), rx}, 3, 4, Kernel::Unit::CONJECTURE);
  Clause* result = engine.simplify(premise);
  ASSERT_NE(nullptr, result);
  ASSERT_NE(premise, result);
  ASSERT_EQ(1u, result->length());
  EXPECT_EQ(rx, (*result)[0]);
  EXPECT_EQ(4, result->age());
  EXPECT_EQ(Kernel::Unit::CONJECTURE, result->inputType());
  EXPECT_EQ(Kernel::Inference::BDDZATION, result->inference()->rule());
  int p = engine.bddVariableFor(lit(true, "p"));
  int q = engine.bddVariableFor(lit(true, "q"));
  EXPECT_NE(p, q);
  // Variables are looked up by the positive atom; the sign of ~q appears only in atomic(q, false),
  // so the part expected here is p | ~q.
  EXPECT_EQ(bdd().disjunction(bdd().atomic(p, true), bdd().atomic(q, false)), result->prop());
  EXPECT_EQ((std::vector<unsigned>{static_cast<unsigned>(q), static_cast<unsigned>(p)}),
            listed(Kernel::InferenceStore::instance()->getBddizedVariables(result)));

  // The same predicate keeps its variable; only atoms make an empty clause.
  Clause* onlyAtoms = engine.simplify(clause({lit(false, "p")}, 0));
  ASSERT_NE(nullptr, onlyAtoms);
  EXPECT_TRUE(onlyAtoms->isEmpty());
  EXPECT_EQ(bdd().atomic(p, false), onlyAtoms->prop());
}

TEST_F(PropositionalToBDDISETest, BothPolaritiesMakeTheClauseTrue) {
  // p | ~p holds whatever p is, so null is expected even though r(X) would be left over.
  EXPECT_EQ(nullptr, engine.simplify(clause({lit(true, "p"), lit(false, "p"), lit(true, "r", {var(0)})}, 0)));
}

TEST_F(PropositionalToBDDISETest, PinnedAtomsStayInTheLiterals) {
  Literal* claimed = lit(true, "c");
  sig().getPredicate(claimed->functor())->markClaim();
  sig().getPredicate(TermTestSupport::predicate("k", 0))->addColor(Kernel::COLOR_LEFT);
  // The flag is on only while the literal is built, after its symbol got the colour; simplify then
  // runs with it off.
  Lib::globalContext.colorsUsed = true;
  Literal* colouredAtom = lit(true, "k");
  Lib::globalContext.colorsUsed = false;
  for (Literal* pinned : {claimed, colouredAtom}) {
    Clause* c = clause({pinned}, 0);
    EXPECT_EQ(c, engine.simplify(c)) << pinned->toString();
  }
}

} // namespace
