/*
 * Checks the removal of equations that define a function, either by unfolding them into the
 * clauses that use them or, in the static unused mode, by dropping only those that nothing needs.
 * Each test builds a list, runs the eliminator, which changes the list in place, and compares what
 * is left. Where clauses are rewritten, the tests also look at premises, age or input type.
 * Function symbols differ from test to test, so definitions in one test do not touch those of
 * another in the global signature.
 */
#include "Shell/FunctionDefinitionEliminator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/Statistics.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::FunctionDefinitionEliminator;

namespace {

class FunctionDefinitionEliminatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ensureGlobals();
    // The eliminator counts the definitions it uses in the global statistics, so an object must
    // exist. It is shared between tests, which is why they compare with a count taken beforehand.
    if (!Lib::globalContext.statistics) {
      Lib::globalContext.statistics = new Shell::Statistics();
    }
  }
};

// Sharing may store the sides in either order, so the order of a and b does not decide which side
// is taken as the defined one.
Clause* eq(TermList a, TermList b, Unit::InputType type = Unit::AXIOM) {
  return clause({Literal::createEquality(true, a, b)}, nullptr, type);
}

std::vector<Unit*> listed(PreprocessingTestSupport::UnitList* us) {
  std::vector<Unit*> result;
  for (; us; us = us->tail()) {
    result.push_back(us->head());
  }
  return result;
}

// The cast is unchecked, so u must be a clause.
std::string text(Unit* u) { return static_cast<Clause*>(u)->literalsToString(); }

} // namespace

TEST_F(FunctionDefinitionEliminatorTest, Unfolding) {
  TermList x = var(0), y = var(1), a = app("fe_a"), b = app("fe_b"), c = app("fe_c");
  struct Case {
    std::vector<Clause*> definitions;
    Clause* input;
    const char* result;
    // Indexes into definitions, in order of application.
    std::vector<int> premises;
  };
  Clause* f1 = eq(app("fe_f1", {x}), app("fe_h", {x, x}));
  Clause* g1 = eq(app("fe_g1", {y}), b);
  Clause* f2 = eq(app("fe_f2", {x}), a);
  Clause* f3 = eq(app("fe_f3", {x, y}), app("fe_g3", {x}));
  // In the first case fe_f1 is unfolded first and copies its argument, yet the definition of fe_g1
  // is cited once. In the second fe_f2 occurs twice and is cited twice. In the third the outer
  // step drops the argument that holds the inner fe_f3, so one citation remains.
  const Case cases[] = {
      {{f1, g1}, clause({lit(true, "fe_p", {app("fe_f1", {app("fe_g1", {a})})})}), "fe_p(fe_h(fe_b,fe_b))", {0, 1}},
      {{f2}, clause({lit(true, "fe_q", {app("fe_f2", {b}), app("fe_f2", {c})})}), "fe_q(fe_a,fe_a)", {0, 0}},
      {{f3}, clause({lit(true, "fe_p", {app("fe_f3", {a, app("fe_f3", {b, c})})})}), "fe_p(fe_g3(fe_a))", {0}},
  };
  for (const Case& k : cases) {
    FunctionDefinitionEliminator eliminator;
    std::vector<Unit*> all(k.definitions.begin(), k.definitions.end());
    all.push_back(k.input);
    UnitList* list = nullptr;
    // Pushing adds at the front, so the vector is walked backwards to put the definitions ahead of
    // the input.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      UnitList::push(*it, list);
    }
    k.input->setAge(9);
    eliminator.eliminateAll(list);
    std::vector<Unit*> out = listed(list);
    // Only the rewritten input is left; the definitions are gone from the list.
    ASSERT_EQ(1u, out.size()) << k.result;
    EXPECT_EQ(k.result, text(out[0]));
    EXPECT_EQ(9, static_cast<Clause*>(out[0])->age());
    std::vector<Unit*> ps = premises(out[0]);
    // One more than the definitions, since the clause that was unfolded comes first among the
    // premises.
    ASSERT_EQ(k.premises.size() + 1, ps.size()) << k.result;
    EXPECT_EQ(k.input, ps[0]);
    for (size_t i = 0; i < k.premises.size(); i++) {
      EXPECT_EQ(k.definitions[k.premises[i]], ps[i + 1]) << k.result << " premise " << i;
    }
    EXPECT_EQ(Inference::DEFINITION_UNFOLDING, out[0]->inference()->rule());
  }
}

TEST_F(FunctionDefinitionEliminatorTest, DefinitionsInOneAnother) {
  TermList x = var(0), a = app("fd_a"), b = app("fd_b");
  // Two definitions of one symbol: the first is used, the second becomes
  // a = b. A conjecture definition makes its users conjecture clauses.
  Clause* first = eq(app("fd_f", {x}), a, Unit::CONJECTURE);
  Clause* second = eq(app("fd_f", {x}), b);
  Clause* user = clause({lit(true, "fd_p", {app("fd_f", {b})})});
  UnitList* list = units({first, second, user});
  uint32_t before = Lib::globalContext.statistics->functionDefinitions;
  FunctionDefinitionEliminator eliminator;
  eliminator.eliminateAll(list);
  std::vector<Unit*> out = listed(list);
  ASSERT_EQ(2u, out.size());
  // The second equation had its fd_f(X0) replaced by fd_a, and sharing may store the result either
  // way round.
  EXPECT_TRUE(text(out[0]) == "fd_a = fd_b" || text(out[0]) == "fd_b = fd_a") << text(out[0]);
  EXPECT_EQ("fd_p(fd_a)", text(out[1]));
  EXPECT_EQ(Unit::CONJECTURE, out[1]->inputType());
  // The second equation was rewritten as an ordinary clause, so only the first is counted as a
  // definition.
  EXPECT_EQ(before + 1, Lib::globalContext.statistics->functionDefinitions);

  // A chain: g defined through f; both unfold to the end.
  Clause* g = eq(app("fd_g", {x}), app("fd_h", {app("fd_k", {x})}));
  Clause* k = eq(app("fd_k", {x}), app("fd_m", {x, a}));
  Clause* use = clause({lit(false, "fd_p", {app("fd_g", {b})})});
  // The user stands before the definition of fd_k, so the result may not depend on list order:
  // fd_g(fd_b) becomes fd_h(fd_k(fd_b)) and then fd_h(fd_m(fd_b,fd_a)).
  list = units({g, use, k});
  FunctionDefinitionEliminator chain;
  chain.eliminateAll(list);
  out = listed(list);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ("~fd_p(fd_h(fd_m(fd_b,fd_a)))", text(out[0]));
}

TEST_F(FunctionDefinitionEliminatorTest, CycleBlocksOne) {
  TermList x = var(0);
  TermList y = var(1), a = app("fc_a"), b = app("fc_b");
  // f through g and g through f; each side qualifies in one orientation
  // only, so sharing's order of the sides does not matter.
  Clause* f = eq(app("fc_f", {x}), app("fc_g", {x, a}));
  // Here fc_f(X0) cannot be the defined side, because it lacks the X1 that occurs on the other.
  Clause* g = eq(app("fc_g", {x, y}), app("fc_f", {x}));
  Clause* user = clause({lit(true, "fc_p", {app("fc_f", {a}), app("fc_g", {b, b})})});
  UnitList* list = units({f, g, user});
  uint32_t before = Lib::globalContext.statistics->functionDefinitions;
  FunctionDefinitionEliminator eliminator;
  eliminator.eliminateAll(list);
  std::vector<Unit*> out = listed(list);
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(before + 1, Lib::globalContext.statistics->functionDefinitions);
  // The walk starts at one of them; the other closes the cycle and is
  // blocked: it stands at the front with the first one unfolded in it, and
  // the user mentions only the blocked symbol.
  std::string blocked = text(out[0]);
  std::string usedText = text(out[1]);
  // Which symbol is blocked is left open. If fc_f is gone from the first clause, it was unfolded:
  // fc_f(fc_a) became fc_g(fc_a,fc_a) in the user. Otherwise fc_g was unfolded and fc_g(fc_b,fc_b)
  // became fc_f(fc_b).
  bool gBlocked = blocked.find("fc_f") == std::string::npos;
  if (gBlocked) {
    EXPECT_TRUE(blocked == "fc_g(X0,X1) = fc_g(X0,fc_a)" || blocked == "fc_g(X0,fc_a) = fc_g(X0,X1)")
        << blocked;
    EXPECT_EQ("fc_p(fc_g(fc_a,fc_a),fc_g(fc_b,fc_b))", usedText);
  } else {
    EXPECT_TRUE(blocked == "fc_f(X0) = fc_f(X0)") << blocked;
    EXPECT_EQ("fc_p(fc_f(fc_a),fc_f(fc_b))", usedText);
  }
}

TEST_F(FunctionDefinitionEliminatorTest, UnusedMode) {
  TermList x = var(0), a = app("fu_a");
  TermList y = var(1);
  // f(X) = g(X, a) and g(X, Y) = a: one orientation each.
  Clause* f = eq(app("fu_f", {x}), app("fu_g", {x, a}));
  Clause* g = eq(app("fu_g", {x, y}), a);
  Clause* other = clause({lit(true, "fu_p", {a})});
  UnitList* list = units({f, other, g});
  FunctionDefinitionEliminator::removeUnusedDefinitions(list);
  // fu_g is mentioned outside its own definition only by that of fu_f. Once the unused fu_f is
  // dropped, fu_g is unused as well, so both go.
  EXPECT_EQ((std::vector<Unit*>{other}), listed(list));

  // Now fu_f is used and its definition needs fu_g, so both definitions stay. This mode unfolds
  // nothing, and the using clause remains the same object.
  Clause* use = clause({lit(true, "fu_p", {app("fu_f", {a})})});
  list = units({f, use, g});
  FunctionDefinitionEliminator::removeUnusedDefinitions(list);
  // Kept definitions come back at the front in the order they were found.
  EXPECT_EQ((std::vector<Unit*>{f, g, use}), listed(list));
}

TEST_F(FunctionDefinitionEliminatorTest, NothingToDo) {
  TermList x = var(0);
  // The equation shares its clause with another literal, so it holds only conditionally and cannot
  // be a definition.
  Clause* c = clause({lit(true, "fn_p", {x}), Literal::createEquality(true, app("fn_f", {x}), x)});
  // Both sides have fn_f at the top, so neither can define it.
  Clause* d = eq(app("fn_f", {x}), app("fn_f", {app("fn_a")}));
  UnitList* list = units({c, d});
  FunctionDefinitionEliminator eliminator;
  eliminator.eliminateAll(list);
  // Pointers are compared, so the clauses must be neither rebuilt nor reordered.
  EXPECT_EQ((std::vector<Unit*>{c, d}), listed(list));
  FunctionDefinitionEliminator::removeUnusedDefinitions(list);
  EXPECT_EQ((std::vector<Unit*>{c, d}), listed(list));
}
