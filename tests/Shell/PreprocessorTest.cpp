// The preprocessing pipeline on parsed problems: what each problem shape
// leaves in the list and which phase the statistics end in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/Preprocessor.hpp"
#include "Shell/Property.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpTestSupport.hpp"

namespace {

using Kernel::Unit;
using Kernel::UnitList;

// Each test sets global options and then hands TPTP text to run, which parses it, scans its
// properties, preprocesses the unit list and returns the units before and after with the last
// recorded phase. Options must be set before that call, because run passes the global ones on.
// Units are compared as pointers, so equal input and output means the same objects in the same
// order, not merely equal text. Every test sets inequality_splitting to 0, which keeps that step
// out of the expected results.
struct Outcome {
  std::vector<Unit*> input;
  std::vector<Unit*> output;
  Shell::ExecutionPhase phase;
};

class PreprocessorTest : public ::testing::Test {
protected:
  void SetUp() override {
    TermTestSupport::ensureGlobals();
    // The predicates of the small problems here are mostly pure, which
    // would empty them; the removal has cases of its own below.
    _options->set("unused_predicate_definition_removal", "off");
    // run reads the phase from this global object, so one must exist. It is kept for later tests,
    // and each run reports whatever phase was written last.
    if (!Lib::globalContext.statistics) {
      Lib::globalContext.statistics = new Shell::Statistics();
    }
  }

  static Outcome run(const std::string& tptp) {
    Outcome outcome;
    outcome.input = TptpTestSupport::parse(tptp).units;
    UnitList* units = nullptr;
    // push adds at the front, so walking backwards keeps the parsed order, on which the pointer
    // comparisons depend.
    for (auto it = outcome.input.rbegin(); it != outcome.input.rend(); ++it) {
      UnitList::push(*it, units);
    }
    Shell::Property property;
    property.scan(units);
    Shell::Preprocessor(property, *Lib::globalContext.options).preprocess(units);
    outcome.output = TptpTestSupport::toVector(units);
    outcome.phase = Lib::globalContext.statistics->phase;
    // The outcome still points to the units, so just the list itself may be released here.
    UnitList::destroy(units);
    return outcome;
  }

  ClauseTestSupport::OptionsGuard _options;
};

std::string phaseOf(const Outcome& o) { return Shell::Statistics::phaseName(o.phase); }

// Also true for an empty output, so a caller has to check the size as well.
bool allClauses(const Outcome& o) {
  for (Unit* u : o.output) {
    if (!u->isClause()) {
      return false;
    }
  }
  return true;
}

TEST_F(PreprocessorTest, ClauseOnlyProblemsKeepTheirClauses) {
  _options->set("normalize", "off");
  _options->set("inequality_splitting", "0");
  Outcome o = run("cnf(a, axiom, p(X) | q(X)).\ncnf(b, negated_conjecture, ~p(c)).\n");
  EXPECT_EQ(o.input, o.output);
  // Naming and clausification need formulas: the last phase is the third chain.
  EXPECT_EQ(phaseOf(o), Shell::Statistics::phaseName(Shell::ExecutionPhase::PREPROCESSING_3));
}

TEST_F(PreprocessorTest, FormulasBecomeClauses) {
  _options->set("inequality_splitting", "0");
  Outcome o = run(
      "fof(a, axiom, ![X]: (p(X) => (q(X) & r(X)))).\n"
      "fof(b, axiom, ?[Y]: p(Y)).\n"
      "fof(c, conjecture, ?[Z]: r(Z)).\n");
  ASSERT_TRUE(allClauses(o));
  // p => q & r gives two clauses, p(sk) one, the negated conjecture one.
  EXPECT_EQ(4u, o.output.size());
  EXPECT_EQ(phaseOf(o), Shell::Statistics::phaseName(Shell::ExecutionPhase::CLAUSIFICATION));
}

TEST_F(PreprocessorTest, ConstantFormulas) {
  _options->set("inequality_splitting", "0");
  // A formula that is true disappears; one that is false is the empty clause.
  Outcome truth = run("fof(t, axiom, p | $true).\n");
  EXPECT_TRUE(truth.output.empty());
  Outcome falsity = run("fof(f, axiom, p & $false).\n");
  ASSERT_EQ(1u, falsity.output.size());
  // Asserted before the static_cast below, which does no check of its own.
  ASSERT_TRUE(falsity.output[0]->isClause());
  EXPECT_EQ(0u, static_cast<Kernel::Clause*>(falsity.output[0])->length());
}

TEST_F(PreprocessorTest, NamingOffIntroducesNoDefinitions) {
  _options->set("inequality_splitting", "0");
  const std::string big =
      "fof(a, axiom, ((p1 & p2) | (p3 & p4)) | ((p5 & p6) | (p7 & p8)) | ((p9 & p10) | (p11 & p12))).\n";
  // Six conjunctions of two atoms stand under one disjunction. A clause takes one atom from each,
  // which gives 2^6 = 64.
  _options->set("naming", "0");
  size_t unnamed = run(big).output.size();
  // Without names the distribution multiplies the conjunctions out.
  EXPECT_EQ(64u, unnamed);
  _options->set("naming", "2");
  EXPECT_LT(run(big).output.size(), unnamed);
}

TEST_F(PreprocessorTest, PureAndUnusedPredicatesGo) {
  _options->set("unused_predicate_definition_removal", "on");
  _options->set("inequality_splitting", "0");
  Outcome o = run(
      "fof(d, axiom, ![X]: (p(X) <=> q(X))).\n"
      "cnf(pure, axiom, s(X) | r(a)).\n"
      "cnf(kept, negated_conjecture, r(a) | ~r(b)).\n");
  // p is defined and used nowhere else, q only in that definition, s pure.
  ASSERT_EQ(1u, o.output.size());
  // r occurs with both signs within this clause, so it is not pure and the clause survives even
  // after the others have gone.
  EXPECT_EQ(o.input[2], o.output[0]);
  EXPECT_EQ(phaseOf(o), Shell::Statistics::phaseName(Shell::ExecutionPhase::CLAUSIFICATION));
}

TEST_F(PreprocessorTest, ProxyOnNeedsAnEqualityOfTwoVariables) {
  const std::string problem =
      "cnf(a, axiom, f(X, c) = g(X, X)).\n"
      "cnf(b, negated_conjecture, f(c, c) != g(c, c)).\n";
  _options->set("inequality_splitting", "0");
  _options->set("equality_proxy", "on");
  // Both equalities have function terms on each side, so "on" finds no equality of two variables
  // and changes nothing. RST adds clauses to the same text. Each run parses anew, so an outcome
  // can be compared only with its own input.
  Outcome on = run(problem);
  EXPECT_EQ(on.input, on.output);
  EXPECT_NE(phaseOf(on), Shell::Statistics::phaseName(Shell::ExecutionPhase::EQUALITY_PROXY));
  _options->set("equality_proxy", "RST");
  Outcome rst = run(problem);
  EXPECT_GT(rst.output.size(), rst.input.size());
  EXPECT_EQ(phaseOf(rst), Shell::Statistics::phaseName(Shell::ExecutionPhase::EQUALITY_PROXY));
}

TEST_F(PreprocessorTest, NoFunctionDefinitionEliminationStillRecordsItsPhase) {
  _options->set("inequality_splitting", "0");
  _options->set("function_definition_elimination", "none");
  Outcome o = run(
      "cnf(d, axiom, f(X) = g(X, X)).\n"
      "cnf(c, negated_conjecture, p(f(a)) | ~p(g(a, a))).\n");
  // The first clause has the shape of a definition of f, so an elimination that ran in spite of
  // "none" could change the list.
  EXPECT_EQ(o.input, o.output);
  EXPECT_EQ(phaseOf(o), Shell::Statistics::phaseName(
                            Shell::ExecutionPhase::FUNCTION_DEFINITION_ELIMINATION));
}

TEST_F(PreprocessorTest, SineSelectionDropsUnrelatedAxioms) {
  _options->set("inequality_splitting", "0");
  _options->set("sine_selection", "axioms");
  Outcome o = run(
      "cnf(used, axiom, p(X) | ~p(a)).\n"
      "cnf(unrelated, axiom, r(X) | ~r(a)).\n"
      "cnf(goal, negated_conjecture, ~p(a)).\n");
  // The dropped axiom shares the constant a with the goal. SInE links an axiom through its rarest
  // symbols, here r, which the goal and the other axiom lack. The goal comes first in the output,
  // ahead of the axiom it selected.
  ASSERT_EQ(2u, o.output.size());
  EXPECT_EQ(o.input[2], o.output[0]);
  EXPECT_EQ(o.input[0], o.output[1]);
}

TEST_F(PreprocessorTest, GeneralSplittingRunsLast) {
  _options->set("inequality_splitting", "0");
  _options->set("general_splitting", "input_only");
  // p(X) and q(Y) share no variable, so the first clause can be split in two, linked by a new
  // predicate; with ~p(a) that makes three.
  Outcome o = run("cnf(a, axiom, p(X) | q(Y)).\ncnf(b, axiom, ~p(a)).\n");
  // Remainder and component in front, then the clause that stays.
  ASSERT_EQ(3u, o.output.size());
  EXPECT_EQ(o.input[1], o.output[2]);
  EXPECT_EQ(phaseOf(o), Shell::Statistics::phaseName(Shell::ExecutionPhase::GENERAL_SPLITTING));
}

} // namespace
