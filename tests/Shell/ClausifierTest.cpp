/*
 * Compares the clauses made from formulas with their expected texts, which fixes both the order of
 * the clauses and the order of the literals in each. Each clause must also cite the formula unit
 * it came from. A second test uses formulas nested 100000 deep, where a walk that recursed once
 * per level could run out of stack.
 */
#include "Shell/Clausifier.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::Clausifier;

namespace {

class ClausifierTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(ClausifierTest, ClauseAndLiteralOrder) {
  Formula* a = atom("a");
  Formula* b = atom("b");
  Formula* c = atom("c");
  Formula* d = atom("d");
  Formula* p = atom("p", {var(0)});
  Formula* np = atom(lit(false, "p", {var(0)}));
  struct Case {
    Formula* input;
    std::vector<std::string> clauses;
  };
  // Literals come out in reverse: a | b | c gives "c | b | a". In (a & b) | (c & d) the choice
  // from the first conjunction changes fastest. Repeated literals and tautologies are kept, true
  // gives no clause and false gives the empty one.
  const Case cases[] = {
      {a, {"a"}},
      {disj({a, b, c}), {"c | b | a"}},
      {conj({disj({a, b}), c}), {"b | a", "c"}},
      {disj({conj({a, b}), conj({c, d})}), {"c | a", "c | b", "d | a", "d | b"}},
      {forall({0}, disj({p, p})), {"p(X0) | p(X0)"}},
      {forall({0}, disj({p, np})), {"~p(X0) | p(X0)"}},
      {disj({a, conj({b, disj({c, d})})}), {"b | a", "d | c | a"}},
      {constant(false), {"$false"}},
      {constant(true), {}},
  };
  // One object serves all cases, so anything left over from one formula would show in the next.
  Clausifier clausifier;
  for (const Case& k : cases) {
    FormulaUnit* u = formulaUnit(k.input, Unit::LEMMA);
    Lib::Stack<Clause*> output;
    clausifier.clausify(u, output);
    std::vector<std::string> texts;
    for (Clause* cl : output) {
      texts.push_back(cl->literalsToString());
      EXPECT_TRUE(derivedBy(cl, Inference::CNF_TRANSFORMATION, u));
    }
    EXPECT_EQ(k.clauses, texts) << k.input->toString();
  }
}

TEST_F(ClausifierTest, DeepFormulasNeedNoRecursion) {
  // a & (a & (a & ...)) and a | (a | (a | ...)), 100000 deep.
  const unsigned depth = 100000;
  Formula* conjunction = atom("deep_a");
  Formula* disjunction = atom("deep_a");
  for (unsigned i = 0; i < depth; i++) {
    conjunction = conj({atom("deep_a"), conjunction});
    disjunction = disj({atom("deep_a"), disjunction});
  }
  Clausifier clausifier;
  Lib::Stack<Clause*> output;
  clausifier.clausify(formulaUnit(conjunction), output);
  EXPECT_EQ(depth + 1, output.size());
  // Emptied so that the count below covers the disjunction alone.
  output.reset();
  clausifier.clausify(formulaUnit(disjunction), output);
  ASSERT_EQ(1u, output.size());
  EXPECT_EQ(depth + 1, output[0]->length());
}
