/*
 * Checks how evaluation blocks are parsed and applied to clauses, and how per-symbol features are
 * counted and sorted. The fixture prepares three clauses with two evaluation slots each; a block,
 * built directly or parsed from text, writes a heuristic value and a priority into a chosen slot,
 * and the tests read them back from there. Malformed definitions run in death tests because a
 * syntax error ends the process. Fixture-based tests must free every block, scanner and set they
 * make, since the base class compares the outstanding memory blocks at the end.
 */
#include <gtest/gtest.h>

#include <limits.h>

#include <string>
#include <vector>

#include "ixo/arrivalorder.h"
#include "ixo/evalblock.h"
#include "ixo/evalrefine.h"
#include "ixo/lastfirst.h"
#include "ixo/rest/errors.h"
#include "ixo/symbolfeatures.h"
#include "tests/ixo/IxoTestSupport.hpp"

namespace {

class EvalFixture : public IxoTest::TermsFixture {
protected:
  // The base goes first: it takes the memory baseline and creates the signature and term builder
  // that clause() uses. Two cells per clause make slots 0 and 1 valid in the tests.
  void SetUp() override {
    IxoTest::TermsFixture::SetUp();
    for (const char* atom : {"p(a)", "q(b,c)", "r"}) {
      Clause_p c = clause({atom});
      ClauseAddEvalCells(c, 2);
      clauses.push_back(c);
    }
  }
  // Clauses go before the base TearDown, which frees the term bank and signature and then makes
  // the memory check.
  void TearDown() override {
    for (Clause_p c : clauses) ClauseFree(c);
    IxoTest::TermsFixture::TearDown();
  }

  // Requires the parser to consume the whole text: the token after the definition has to be
  // NoToken. The scanner ends here, while the returned block belongs to the caller, who releases
  // it with WFCBFree.
  WFCB_p parse(WFCB_p (*parser)(Scanner_p), const char* text) {
    Scanner_p in = CreateScannerString(text);
    WFCB_p block = parser(in);
    EXPECT_EQ(AktTokenType(in), NoToken) << text;
    DestroyScanner(in);
    return block;
  }

  std::vector<Clause_p> clauses;
};

long countingPriorityCalls = 0;
// Yields 10, 20, 30 and so on, so a stored priority also tells which call produced it. The
// callback gets no data pointer, hence the global counter, which a test resets before relying on
// it.
long countingPriority(Clause_p) {
  return ++countingPriorityCalls * 10;
}

double constantEval(void*, Clause_p) {
  return 0.1; // not exact in single precision
}

int exitCalls = 0;
void countingExit(void*) {
  exitCalls++;
}

} // namespace

class IxoEvalBlockTest : public EvalFixture {};

TEST_F(IxoEvalBlockTest, AddEvaluationStoresRoundedValueAndPriority) {
  int data = 0;
  // The address of a local int serves only as non-null data, which is what makes WFCBFree call the
  // exit function below.
  WFCB_p block = WFCBAlloc(constantEval, countingPriority, countingExit, &data);
  countingPriorityCalls = 0;
  ClauseAddEvaluation(block, clauses[0], 1, false);
  EXPECT_EQ(clauses[0]->evaluations[1].heuristic, static_cast<float>(0.1));
  EXPECT_EQ(clauses[0]->evaluations[1].priority, 10);
  // With the last argument true the stored priority is 0; a call to the priority function would
  // have given 20 and raised the counter to 2.
  ClauseAddEvaluation(block, clauses[1], 1, true);
  EXPECT_EQ(clauses[1]->evaluations[1].priority, 0);
  EXPECT_EQ(countingPriorityCalls, 1); // empty: priority function not called
  EXPECT_EQ(clauses[0]->evaluations[0].heuristic, 0.0f); // other slot untouched
  exitCalls = 0;
  WFCBFree(block);
  EXPECT_EQ(exitCalls, 1);
  WFCB_p bare = WFCBAlloc(constantEval, countingPriority, countingExit, nullptr);
  WFCBFree(bare);
  EXPECT_EQ(exitCalls, 1); // no data, no exit call
}

// FIFO numbers clauses upwards in evaluation order and LIFO downwards, so under LIFO a later
// clause gets the smaller value.
TEST_F(IxoEvalBlockTest, FifoAndLifoCountPerBlock) {
  struct Case {
    WFCB_p (*parser)(Scanner_p);
    float values[3];
  } cases[] = {
      {FIFOEvalParse, {1, 2, 3}},
      {LIFOEvalParse, {-1, -2, -3}},
  };
  for (const Case& c : cases) {
    WFCB_p first = parse(c.parser, "(PreferGoals)");
    WFCB_p second = parse(c.parser, "(ConstPrio)");
    EXPECT_EQ(first->wfcb_priority, PrioFunPreferGoals);
    EXPECT_EQ(second->wfcb_priority, PrioFunConstPrio);
    for (int i = 0; i < 3; i++) {
      ClauseAddEvaluation(first, clauses[i], 0, false);
      EXPECT_EQ(clauses[i]->evaluations[0].heuristic, c.values[i]);
      EXPECT_EQ(clauses[i]->evaluations[0].priority, 1); // no goal
    }
    // The first block has already counted to three, so a counter shared between blocks would give
    // 4 or -4 here instead of 1 or -1.
    ClauseAddEvaluation(second, clauses[0], 1, false);
    EXPECT_EQ(clauses[0]->evaluations[1].heuristic, c.values[0]); // counts on its own
    WFCBFree(first);
    WFCBFree(second);
  }
  WFCB_p fifo = FIFOEvalInit(PrioFunConstPrio);
  EXPECT_EQ(fifo->wfcb_eval, FIFOEvalCompute);
  WFCBFree(fifo);
  WFCB_p lifo = LIFOEvalInit(PrioFunConstPrio);
  EXPECT_EQ(lifo->wfcb_exit, LIFOEvalExit);
  WFCBFree(lifo);
}

// The texts lack the opening parenthesis, name an unknown priority function, and end before the
// closing parenthesis. Each parse runs in a child process, so the scanner needs no release here.
TEST(IxoEvalParseDeathTest, WrongTokensAreSyntaxErrors) {
  const char* texts[] = {"PreferGoals)", "(NoSuchPriority)", "(PreferGoals"};
  for (const char* text : texts) {
    EXPECT_EXIT(
        {
          Scanner_p in = CreateScannerString(text);
          FIFOEvalParse(in);
        },
        ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "expected") << text;
  }
  EXPECT_EXIT(
      {
        Scanner_p in = CreateScannerString("(PreferGoals,1,x,2,2,0.5)");
        ClauseRefinedWeightParse(in, nullptr);
      },
      ::testing::ExitedWithCode(IXO_SYNTAX_ERROR), "integer expected");
}

// k1 and k2 are ints: a value outside an int is refused where it stands
// rather than wrapped into another weight.
TEST(IxoEvalParseDeathTest, WeightsOutsideAnIntAreSyntaxErrors) {
  // The column is that of the first digit, counted from 1, and the quoted token leaves out the
  // sign: "(PreferGoals," fills 13 columns, so k1 starts at 14, and after "1,-" the digits of k2
  // start at 17. 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int. Where both numbers
  // are out of range, the first is reported.
  struct Row {
    const char* text;
    int column;
    const char* number;
  } rows[] = {
      {"(PreferGoals,4294967297,2,2,2,0.5)", 14, "4294967297"},
      {"(PreferGoals,2147483648,-4294967295,2,2,0.5)", 14, "2147483648"},
      {"(PreferGoals,1,-4294967295,2,2,0.5)", 17, "4294967295"},
      {"(PreferGoals,1,-2147483649,2,2,0.5)", 17, "2147483649"},
      {"(PreferGoals,9223372036854775807,1,2,2,0.5)", 14, "9223372036854775807"},
      {"(PreferGoals,1,+99999999999999999999999,2,2,0.5)", 17, "99999999999999999999999"},
  };
  for (const Row& row : rows) {
    for (auto parser : {ClauseRefinedWeightParse, ClauseRefinedWeight2Parse}) {
      EXPECT_EXIT(parser(CreateScannerString(row.text), nullptr), ::testing::ExitedWithCode(IXO_SYNTAX_ERROR),
                  ":1:\\(Column " + std::to_string(row.column) + "\\):\\(just read '" + row.number +
                      "'\\): integer out of range\n")
          << row.text;
    }
  }
}

class IxoRefinedWeightTest : public EvalFixture {};

TEST_F(IxoRefinedWeightTest, WeightsReadUpToTheBoundsOfAnInt) {
  // Two definitions share one scanner, so each parse must stop right after its closing
  // parenthesis. INT_MIN has a magnitude one above INT_MAX, so the range check has to take the
  // sign into account. A null control block is enough because these blocks are never evaluated.
  Scanner_p in = CreateScannerString("(PreferGoals,2147483647,-2147483648,2,2,0.5) (ConstPrio,-2147483647,+0,1,1,1)");
  WFCB_p extremes = ClauseRefinedWeightParse(in, nullptr);
  WFCB_p signs = ClauseRefinedWeightParse(in, nullptr);
  EXPECT_EQ(AktTokenType(in), NoToken);
  DestroyScanner(in);
  auto data = static_cast<RefinedWeightParam_p>(extremes->data);
  EXPECT_EQ(data->fweight, INT_MAX);
  EXPECT_EQ(data->vweight, INT_MIN);
  data = static_cast<RefinedWeightParam_p>(signs->data);
  EXPECT_EQ(data->fweight, -INT_MAX);
  EXPECT_EQ(data->vweight, 0);
  WFCBFree(extremes);
  WFCBFree(signs);
}

TEST_F(IxoRefinedWeightTest, ParsedDefinitionPassesItsArgumentsInWeightOrder) {
  // The parsed block keeps a pointer to this local, as the counts read from it below show, so it
  // has to outlive the block.
  OCBCell ocb{sig, 0};
  struct Case {
    WFCB_p (*parser)(Scanner_p, OCB_p);
    const char* text;
    long first, second;
    int flag;
    double f1, f2, f3;
  } cases[] = {
      {ClauseRefinedWeightParse, "(PreferGoals,1,2,2,2,0.5)", 2, 1, 0, 2.0, 2.0, 0.5},
      {ClauseRefinedWeight2Parse, "(ConstPrio,-3,7,1.25,0,-2.5)", 7, -3, 1, 1.25, 0.0, -2.5},
  };
  for (const Case& c : cases) {
    Scanner_p in = CreateScannerString(c.text);
    WFCB_p block = c.parser(in, &ocb);
    EXPECT_EQ(AktTokenType(in), NoToken);
    DestroyScanner(in);
    auto data = static_cast<RefinedWeightParam_p>(block->data);
    EXPECT_EQ(data->fweight, c.second); // k1
    EXPECT_EQ(data->vweight, c.first);  // k2
    long marks = ocb.mark_calls;
    Clause_p cl = clauses[1];
    // Both cases use the same clause, and the first leaves the property set. Clearing it forces
    // one marking on the next evaluation; the repeat evaluation finds it set and skips the
    // marking.
    ClauseDelProp(cl, CPIsOriented);
    ClauseWeightLastCall = ClauseWeightCall{};
    double weight = block->wfcb_eval(block->data, cl);
    EXPECT_EQ(ocb.mark_calls, marks + 1);
    EXPECT_TRUE(ClauseQueryProp(cl, CPIsOriented));
    const ClauseWeightCall& call = ClauseWeightLastCall;
    EXPECT_EQ(call.calls, 1);
    EXPECT_EQ(call.clause, cl);
    EXPECT_EQ(call.int_arg1, c.first);
    EXPECT_EQ(call.int_arg2, c.second);
    EXPECT_EQ(call.flag, c.flag);
    EXPECT_DOUBLE_EQ(call.real_arg1, c.f1);
    EXPECT_DOUBLE_EQ(call.real_arg2, c.f2);
    EXPECT_DOUBLE_EQ(call.real_arg3, c.f3);
    EXPECT_DOUBLE_EQ(weight, 3 * c.f2 + 1); // the stand-in's own value
    // Marked terms are not marked again.
    block->wfcb_eval(block->data, cl);
    EXPECT_EQ(ocb.mark_calls, marks + 1);
    WFCBFree(block);
  }
}

class IxoSymbolFeaturesTest : public EvalFixture {};

// The symbol a occurs twice in the first clause and once in the goal, giving 3 and 1. The symbol c
// is known to the signature only from the SetUp clauses, so it gets zero counts and rank 0.
TEST_F(IxoSymbolFeaturesTest, FeaturesCountOccurrencesGoalsAndRanks) {
  ClauseSet_p set = ClauseSetAlloc();
  ClauseSetInsert(set, clause({"p(f(a),a)"}));
  Clause_p goal = clause({"q(a,b)"});
  ClauseSetProp(goal, CPIsGoal);
  ClauseSetInsert(set, goal);
  FCodeFeatureArray_p features = FCodeFeatureArrayAlloc(sig, set);
  // Cells are indexed by function code and codes start at 1, so one extra cell is needed for the
  // unused index 0.
  ASSERT_EQ(features->size, sig->f_count + 1);
  struct Expected {
    const char* name;
    int occurrences;
    int goal;
  } expected[] = {{"a", 3, 1}, {"b", 1, 1}, {"f", 1, 0}, {"q", 1, 1}, {"p", 1, 0}, {"c", 0, 0}};
  for (const Expected& e : expected) {
    FunCode f = SigFindFCode(sig, e.name);
    ASSERT_NE(f, 0) << e.name;
    const FCodeFeatureCell& cell = features->array[f];
    EXPECT_EQ(cell.symbol, f);
    EXPECT_EQ(cell.occurrences, e.occurrences) << e.name;
    EXPECT_EQ(cell.goal_occurrences, e.goal) << e.name;
    EXPECT_EQ(cell.key1 | cell.key2 | cell.key3, 0);
    EXPECT_EQ(cell.freq_rank == 0, e.occurrences == 0) << e.name;
  }
  // Sorting by keys (all 0) then rank leaves cells 0 and 1 in place and
  // orders the rest by rank.
  FCodeFeatureCell first = features->array[1];
  FCodeFeatureArraySort(features);
  EXPECT_EQ(features->array[1].symbol, first.symbol);
  for (long i = 3; i < features->size; i++) {
    EXPECT_LE(features->array[i - 1].freq_rank, features->array[i].freq_rank);
  }
  // Until now all keys were equal and rank decided. The symbol is remembered because sorting moves
  // cells, after which an index no longer equals its symbol's code.
  features->array[2].key1 = 1; // a larger first key sorts last
  FunCode moved = features->array[2].symbol;
  FCodeFeatureArraySort(features);
  EXPECT_EQ(features->array[features->size - 1].symbol, moved);
  FCodeFeatureArrayFree(features);
  ClauseSetFree(set);
}

// Uses a signature of its own because the fixture's already holds symbols. With f_count 0 the size
// is 0 + 1, and sorting must cope with an array that ends before the first sortable cell, 2.
TEST_F(IxoSymbolFeaturesTest, NoFunctionCodesGiveSizeOne) {
  Sig_p empty = SigAlloc();
  ClauseSet_p set = ClauseSetAlloc();
  FCodeFeatureArray_p features = FCodeFeatureArrayAlloc(empty, set);
  EXPECT_EQ(features->size, 1);
  FCodeFeatureArraySort(features);
  FCodeFeatureArrayFree(features);
  ClauseSetFree(set);
  SigFree(empty);
}
