/*
 * Checks that a problem's units and literals are put into an order that does not depend on how
 * they arrived. Small clauses and formulas are built, chained into a unit list, passed to
 * normalizeUnits and read back as a vector. The same normalizer is then asked to compare literals
 * or units, which rests on the symbol occurrence counts taken from the units it normalised. Fixed
 * cases pin the criteria for literals and units, and random problems are compared with shuffled
 * twins.
 */
#include "Shell/ProblemNormalizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::ProblemNormalizer;

namespace {

class ProblemNormalizerTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Keeps the order of the list; a null list gives an empty vector.
std::vector<Unit*> listed(ProblemNormalizer::UnitList* us) {
  std::vector<Unit*> result;
  for (; us; us = us->tail()) {
    result.push_back(us->head());
  }
  return result;
}

// push adds at the front, so the vector is walked backwards: {a, b} pushes b, then a, and the list
// reads a, b.
ProblemNormalizer::UnitList* listOf(const std::vector<Unit*>& us) {
  ProblemNormalizer::UnitList* result = nullptr;
  for (auto it = us.rbegin(); it != us.rend(); ++it) {
    ProblemNormalizer::UnitList::push(*it, result);
  }
  return result;
}

} // namespace

TEST_F(ProblemNormalizerTest, LiteralOrder) {
  TermList x = var(0), y = var(1), a = app("pn_a"), b = app("pn_b");
  // Occurrences: pn_p twice positive, pn_q once positive, pn_r once negative.
  Unit* counted = clause({lit(true, "pn_p", {a}), lit(true, "pn_p", {b}), lit(true, "pn_q", {a}),
                          lit(false, "pn_r", {a})});
  struct Case {
    Literal* smaller;
    Literal* greater;
  };
  // Each pair ties on the criteria tested before it, so the one named decides. p(X) has 2 symbols
  // and X != a has 3, so weight wins there although sign alone would put the positive literal
  // higher.
  const Case cases[] = {
      // Weight first.
      {lit(true, "pn_p", {x}), Literal::createEquality(false, x, a)},
      // Sign: positive greater.
      {lit(false, "pn_p", {a}), lit(true, "pn_p", {b})},
      // A non-equality is greater than an equality.
      {Literal::createEquality(true, x, y), lit(true, "pn_s", {a, b})},
      // Different predicates: arity, then variable occurrences.
      {lit(true, "pn_t", {app("pn_f", {a})}), lit(true, "pn_s", {a, b})},
      {lit(true, "pn_s", {a, b}), lit(true, "pn_u", {x, y})},
      // Then the occurrence counts: positive, negative.
      {lit(true, "pn_q", {a}), lit(true, "pn_p", {a})},
      {lit(true, "pn_v", {a}), lit(true, "pn_r", {a})},
      // One predicate: variable occurrences, then the arguments, where a
      // non-variable is greater than a variable.
      {lit(true, "pn_s", {app("pn_f", {a}), b}), lit(true, "pn_s", {app("pn_f", {x}), y})},
      {lit(true, "pn_s", {x, app("pn_f", {a})}), lit(true, "pn_s", {a, app("pn_f", {x})})},
  };
  // Every symbol exists before the counter is built.
  ProblemNormalizer normalizer;
  // Run for the occurrence counts it leaves in the normalizer; the returned list is not needed.
  // pn_q then has 1 positive occurrence against 2 for pn_p, while pn_v and pn_r tie at 0 positive
  // and differ by 0 against 1 negative.
  normalizer.normalizeUnits(units({counted}));
  for (const Case& c : cases) {
    // Asked in both directions, so that a comparison favouring one argument position is caught.
    EXPECT_EQ(Lib::LESS, normalizer.compare(c.smaller, c.greater)) << c.smaller->toString();
    EXPECT_EQ(Lib::GREATER, normalizer.compare(c.greater, c.smaller)) << c.smaller->toString();
  }
  // Same shape, different variables and constants: equal.
  EXPECT_EQ(Lib::EQUAL,
            normalizer.compare(lit(true, "pn_s", {x, a}), lit(true, "pn_s", {y, b})));
}

TEST_F(ProblemNormalizerTest, ClauseSortAndUnitOrder) {
  TermList x = var(0), y = var(1), a = app("pn_a"), b = app("pn_b");
  Clause* c = clause({lit(true, "pn_p", {x}), lit(true, "pn_w", {a, b}),
                      Literal::createEquality(true, x, y)});
  ProblemNormalizer normalizer;
  std::vector<Unit*> single = listed(normalizer.normalizeUnits(units({c})));
  ASSERT_EQ(1u, single.size());
  // The clause is sorted in place: the same object comes back, with its literals in ascending
  // order. The equality and pn_w both have weight 3, and the equality goes first.
  EXPECT_EQ(c, single[0]);
  EXPECT_EQ("pn_p(X0) | X0 = X1 | pn_w(pn_a,pn_b)", c->literalsToString());

  Unit* axiomFormula = formulaUnit(atom("pn_p", {a}));
  Unit* axiomLong = clause({lit(true, "pn_p", {a}), lit(true, "pn_q", {a})});
  Unit* axiomShort = clause({lit(true, "pn_p", {a})});
  Unit* conjectureFormula = formulaUnit(neg(atom("pn_p", {a})), Unit::CONJECTURE);
  Unit* conjectureClause = clause({lit(false, "pn_q", {b}), lit(true, "pn_q", {b})}, nullptr,
                                  Unit::CONJECTURE);
  Unit* biggerFormula = formulaUnit(forall({0, 1}, atom("pn_s", {x, y})));
  Unit* hypothesis = clause({lit(true, "pn_q", {a})}, nullptr, Unit::HYPOTHESIS);
  ProblemNormalizer second;
  std::vector<Unit*> sorted = listed(second.normalizeUnits(units(
      {axiomFormula, biggerFormula, axiomLong, hypothesis, conjectureFormula, axiomShort,
       conjectureClause})));
  // Input type decides first: the conjecture clause with 2 literals precedes the hypothesis with
  // 1. Within a type clauses precede formulas, so axiomLong comes before the single-atom
  // axiomFormula, and shorter clauses precede longer ones.
  EXPECT_EQ((std::vector<Unit*>{conjectureClause, conjectureFormula, hypothesis, axiomShort,
                                axiomLong, axiomFormula, biggerFormula}),
            sorted);
  EXPECT_TRUE(listed(second.normalizeUnits(nullptr)).empty());
}

// Shuffling the units and every clause's literals, then normalising, gives
// what normalising the original gives, position by position up to ties.
TEST_F(ProblemNormalizerTest, InvariantUnderShuffling) {
  // The fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
  std::mt19937 random(20261215);
  const char* predicates[] = {"pi_p", "pi_q", "pi_r"};
  const char* constants[] = {"pi_a", "pi_b"};
  // Picks one of three variables or one of two constants, then wraps it in pi_f depth times.
  auto term = [&](int depth) {
    TermList t = random() % 2 ? var(random() % 3) : app(constants[random() % 2]);
    for (int i = 0; i < depth; i++) {
      t = app("pi_f", {t});
    }
    return t;
  };
  auto literal = [&]() -> Literal* {
    bool positive = random() % 2;
    unsigned kind = random() % 4;
    if (kind == 3) {
      return Literal::createEquality(positive, term(random() % 2), term(random() % 2));
    }
    return lit(positive, predicates[kind], {term(random() % 3), term(0)});
  };
  for (int round = 0; round < 20; round++) {
    std::vector<Unit*> original;
    std::vector<Unit*> shuffled;
    for (int i = 0; i < 30; i++) {
      Unit::InputType type = random() % 4 == 0 ? Unit::CONJECTURE : Unit::AXIOM;
      if (random() % 5 == 0) {
        Formula* f = forall({0}, disj({atom(literal()), neg(atom(literal()))}));
        // A formula has no literal list to shuffle here, so the same unit goes into both problems.
        Unit* u = formulaUnit(f, type);
        original.push_back(u);
        shuffled.push_back(u);
        continue;
      }
      std::vector<Literal*> lits;
      for (unsigned n = 1 + random() % 4; n > 0; n--) {
        lits.push_back(literal());
      }
      Lib::Stack<Literal*> stack;
      for (Literal* l : lits) {
        stack.push(l);
      }
      original.push_back(Clause::fromStack(stack, type, new Inference(Inference::INPUT)));
      std::shuffle(lits.begin(), lits.end(), random);
      // Emptied before refilling; otherwise the twin would hold the clause's literals twice.
      stack.reset();
      for (Literal* l : lits) {
        stack.push(l);
      }
      shuffled.push_back(Clause::fromStack(stack, type, new Inference(Inference::INPUT)));
    }
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Each normalizer counts over its own list. Shuffling leaves the counts unchanged, so first
    // can judge units from both results.
    ProblemNormalizer first;
    ProblemNormalizer second;
    std::vector<Unit*> a = listed(first.normalizeUnits(listOf(original)));
    std::vector<Unit*> b = listed(second.normalizeUnits(listOf(shuffled)));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
      // Tied units may land in either order, so positions are compared by neither being less than
      // the other, not by pointer.
      EXPECT_FALSE(first.less(a[i], b[i]) || first.less(b[i], a[i]))
          << "round " << round << " position " << i << ": " << a[i]->toString() << " vs "
          << b[i]->toString();
      if (a[i]->isClause() && b[i]->isClause()) {
        Clause* ca = static_cast<Clause*>(a[i]);
        Clause* cb = static_cast<Clause*>(b[i]);
        for (unsigned k = 0; k < ca->length(); k++) {
          EXPECT_EQ(Lib::EQUAL, first.compare((*ca)[k], (*cb)[k]));
        }
      }
      // Matching results alone would not show that they are sorted, so neighbours are checked too.
      if (i > 0) {
        EXPECT_FALSE(first.less(a[i], a[i - 1]));
      }
    }
  }
}
