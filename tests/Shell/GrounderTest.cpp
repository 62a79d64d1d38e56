/*
 * Checks that Grounder replaces the variables of a clause by the constants of the signature in
 * every combination, and that getEqualityAxioms derives its axioms from the registered predicates.
 * Building a term or literal registers its symbols, so the order of those calls in a test decides
 * the order of the expected results. Lists are compared as text, order included.
 */
#include "Shell/Grounder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::Grounder;

namespace {

std::vector<std::string> texts(Grounder::ClauseList* cs) {
  std::vector<std::string> result;
  for (; cs; cs = cs->tail()) {
    result.push_back(cs->head()->literalsToString());
  }
  return result;
}

// Grounding and the axioms read the whole signature: each test runs on a
// signature of its own.
class GrounderTest : public ::testing::Test {
protected:
  // ensureGlobals comes before the swap, so that _saved holds the signature to be put back in
  // TearDown.
  void SetUp() override {
    ensureGlobals();
    _saved = Lib::globalContext.signature;
    Lib::globalContext.signature = new Kernel::Signature();
  }
  void TearDown() override {
    delete Lib::globalContext.signature;
    Lib::globalContext.signature = _saved;
  }
  Kernel::Signature* _saved = nullptr;
};

} // namespace

TEST_F(GrounderTest, InstancesInOdometerOrderLastFirst) {
  TermList x = var(3), y = var(1);
  // Called only to register the constants, a before b. The unary f between them must not become a
  // value for a variable.
  app("a");
  function("f", 1);
  app("b");
  Clause* c = clause({lit(true, "p", {x}), lit(false, "q", {x, app("f", {y})})});
  c->setAge(4);
  Grounder grounder;
  Grounder::ClauseList* instances = grounder.ground(c);
  // Two variables over two constants give 2 * 2 = 4 instances. They are made as (x,y) = (a,a),
  // (a,b), (b,a), (b,b), with y changing fastest, and the list holds the newest first.
  EXPECT_EQ(texts(instances),
            std::vector<std::string>({"p(b) | ~q(b,f(b))", "p(b) | ~q(b,f(a))",
                                      "p(a) | ~q(a,f(b))", "p(a) | ~q(a,f(a))"}));
  for (Grounder::ClauseList* l = instances; l; l = l->tail()) {
    EXPECT_TRUE(derivedBy(l->head(), Inference::GROUNDING, c));
    EXPECT_EQ(l->head()->age(), 4);
  }
}

TEST_F(GrounderTest, GroundClausesAndEmptyDomains) {
  Clause* withVariable = clause({lit(true, "p", {var(0)})});
  {
    // No constants yet: no instance of a clause with a variable.
    Grounder grounder;
    EXPECT_EQ(grounder.ground(withVariable), nullptr);
  }
  // Building this clause registers a, the first constant. Without variables there is just one
  // instance, and it is a new clause, not the input itself.
  Clause* ground = clause({lit(true, "p", {app("a")}), lit(false, "r")}, nullptr, Unit::CONJECTURE);
  Grounder grounder;
  Grounder::ClauseList* copies = grounder.ground(ground);
  ASSERT_EQ(Grounder::ClauseList::length(copies), 1u);
  EXPECT_NE(copies->head(), ground);
  EXPECT_EQ(copies->head()->literalsToString(), ground->literalsToString());
  EXPECT_TRUE(derivedBy(copies->head(), Inference::GROUNDING, ground));
}

TEST_F(GrounderTest, EqualityAxioms) {
  predicate("p", 2);
  predicate("z", 0);
  predicate("q", 1);
  // Without the flag only reflexivity is made, although three predicates are registered.
  EXPECT_EQ(texts(Grounder::getEqualityAxioms(false)), std::vector<std::string>({"X0 = X0"}));
  Grounder::ClauseList* axioms = Grounder::getEqualityAxioms(true);
  // Each argument position of a predicate gets one axiom, so p has two, q one and z none. In those
  // of p, the position left alone holds the variable numbered two above it: X2 for position 0, X3
  // for position 1. Equality gets a single axiom, for its first argument.
  EXPECT_EQ(texts(axioms), std::vector<std::string>({
                               "X0 != X1 | ~q(X0) | q(X1)",
                               "X0 != X1 | ~p(X2,X0) | p(X2,X1)",
                               "X0 != X1 | ~p(X0,X3) | p(X1,X3)",
                               // X2 = X1, as equality is stored.
                               "X0 != X1 | X0 != X2 | X1 = X2",
                               "X0 = X0",
                           }));
  for (Grounder::ClauseList* l = axioms; l; l = l->tail()) {
    EXPECT_EQ(l->head()->inference()->rule(), Inference::EQUALITY_AXIOM);
    EXPECT_TRUE(premises(l->head()).empty());
    EXPECT_EQ(l->head()->inputType(), Unit::AXIOM);
  }
}
