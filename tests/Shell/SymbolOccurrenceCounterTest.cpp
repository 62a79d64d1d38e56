/*
 * Checks the tallies kept for function and predicate symbols after clauses and formulas are
 * counted. Each test builds its units from the support helpers, hands them to countUnits and reads
 * the predicate tallies back through EXPECT_COUNTS. The counter accumulates, so a later call
 * changes the numbers left by an earlier one.
 */
#include "Shell/SymbolOccurrenceCounter.hpp"

#include <gtest/gtest.h>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::SymbolOccurrenceCounter;

namespace {

class SymbolOccurrenceCounterTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

struct Counts {
  int positive, negative, neutral;
};

// The record is found by predicate number alone, so the literal's sign and arguments play no part.
Counts countsOf(const SymbolOccurrenceCounter& c, Literal* l) {
  const SymbolOccurrenceCounter::PredicateCounts& k = c.predicates[l->predicate()];
  return {k.positive, k.negative, k.neutral};
}

#define EXPECT_COUNTS(counter, literal, pos, negc, neu)           \
  do {                                                            \
    Counts k_ = countsOf(counter, literal);                       \
    EXPECT_EQ(pos, k_.positive) << (literal)->toString();         \
    EXPECT_EQ(negc, k_.negative) << (literal)->toString();        \
    EXPECT_EQ(neu, k_.neutral) << (literal)->toString();          \
  } while (0)

} // namespace

TEST_F(SymbolOccurrenceCounterTest, ClauseAndTerms) {
  TermList a = app("soc_a");
  TermList fa = app("soc_f", {a});
  Literal* p = lit(true, "soc_p", {a});
  // The clause is ~p(a) | p(f(a)): p once under each sign, f once, and a twice because the one
  // nested in f counts too.
  Unit* c = clause({lit(false, "soc_p", {a}), lit(true, "soc_p", {fa})});
  SymbolOccurrenceCounter counter(*Lib::globalContext.signature);
  counter.countUnits(units({c}), 1);
  EXPECT_COUNTS(counter, p, 1, 1, 0);
  EXPECT_EQ(2, counter.functions[a.term()->functor()]);
  EXPECT_EQ(1, counter.functions[fa.term()->functor()]);
}

TEST_F(SymbolOccurrenceCounterTest, FormulaPolarities) {
  Literal* p = lit(true, "soc_q1");
  Literal* q = lit(true, "soc_q2");
  Literal* r = lit(true, "soc_q3");
  Literal* nr = lit(false, "soc_q3");
  Unit* iff = formulaUnit(binary(IFF, atom(p), atom(q)));
  Unit* notImp = formulaUnit(neg(imp(atom(p), atom(q))));
  Unit* xorOnly = formulaUnit(forall({0}, binary(XOR, atom(r), atom(nr))));
  Unit* equality = formulaUnit(neg(atom(Literal::createEquality(false, app("soc_a"), var(0)))));
  SymbolOccurrenceCounter counter(*Lib::globalContext.signature);
  // Both sides of <=> and <~> are neutral, whatever their own sign, hence 2 for soc_q3. In ~(p =>
  // q) the two negations over p cancel, so p is positive and q negative.
  counter.countUnits(units({iff, notImp, xorOnly, equality}), 1);
  EXPECT_COUNTS(counter, p, 1, 0, 1);
  EXPECT_COUNTS(counter, q, 0, 1, 1);
  EXPECT_COUNTS(counter, r, 0, 0, 2);
  // Equality is predicate 0 and counted as any other: ~(a != X) is positive.
  EXPECT_EQ(1, counter.predicates[0].positive);

  // An amount of -1 takes the equivalence out again: the neutral tally of p falls from 1 to 0 and
  // its positive one stays.
  counter.countFormula(binary(IFF, atom(p), atom(q)), 1, -1);
  EXPECT_COUNTS(counter, p, 1, 0, 0);
}
