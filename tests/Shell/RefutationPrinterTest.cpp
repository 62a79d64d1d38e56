/*
 * Checks the text of a refutation, written from the final unit back to the inputs, one line per
 * unit. Small derivations are built by hand with fixed unit numbers, printed to a string and
 * compared whole, so both the order of lines and their wording are pinned.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kernel/FormulaTextTestSupport.hpp"
#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Shell/RefutationPrinter.hpp"

using namespace ProofPrinterTestSupport;

namespace {

// Uses a new printer for each call, so units written in one text are written again in the next.
std::string printed(Unit* refutation) {
  std::ostringstream out;
  Shell::RefutationPrinter(refutation).output(out);
  return out.str();
}

TEST(RefutationPrinterTest, DepthFirstLastPremiseFirstEachUnitOnce) {
  Derivation d;
  Clause* c10 = d.input(10, {lit(true, "p", {app("a")})});
  EXPECT_EQ(printed(c10), "10. p(a) (0:2) [input]\n");

  // 10 is a premise of 11 and 12: written once, when first popped.
  Clause* c11 = d.derived(11, {lit(false, "p", {app("a")})}, by(Inference::FACTORING, c10));
  Clause* c12 = d.derived(12, {}, by(Inference::RESOLUTION, c10, c11));
  EXPECT_EQ(printed(c12),
            "12. $false (0:0) [resolution 10,11]\n"
            "11. ~p(a) (0:2) [factoring 10]\n"
            "10. p(a) (0:2) [input]\n");

  // The units' own texts, with the part a clause holds now; the inference
  // store is not read.
  unsigned v = d.variable();
  c11->initProp(d.literal(v));
  Built b = formulaProof(d);
  // Of the premises 3 and 5 the last comes first, so 5 is written before the chain 3, 2, 1.
  EXPECT_EQ(printed(b.refutation),
            "4. $false (0:0) [resolution 3,5]\n"
            "5. ~q(a) (0:2) [input]\n"
            "3. q(a) (0:2) [cnf transformation 2]\n"
            "2. q(a) [true and false elimination 1]\n"
            "1. q(a) & true [input]\n");
  EXPECT_EQ(printed(c12),
            "12. $false (0:0) [resolution 10,11]\n"
            "11. ~p(a) | $bdd" + std::to_string(v) + " (0:2) [factoring 10]\n"
            "10. p(a) (0:2) [input]\n");
}

TEST(RefutationPrinterTest, FormulaNestedAHundredThousandDeep) {
  using namespace FormulaTextTestSupport;
  Derivation d;
  Style plain{[](Literal* l) { return l->toString(); }, plainTexts("false", "true"), plainQuantifier, nullptr};
  Deep deep = deepFormula(100000, plain);
  FormulaUnit* f1 = d.formula(1, deep.formula, new Inference(Inference::INPUT));
  Clause* c2 = d.derived(2, {}, by(Inference::CNF_TRANSFORMATION, f1));
  // Compared inside EXPECT_TRUE, so a failure does not print two huge strings. Printing that
  // recursed once per nesting level could exhaust the call stack at this depth.
  EXPECT_TRUE(printed(c2) == "2. $false (0:0) [cnf transformation 1]\n1. " + deep.text + " [input]\n");
}

} // namespace
