/*
 * Checks inference records: the text given for a rule number, the order in which premises are
 * walked, and how references to premises are taken and given back. Premises are either LoggingUnit
 * doubles, which log a reference change as a sign and the unit's number, or real clauses whose
 * counter is read directly. A record takes its references when constructed and gives them back
 * through destroy, while a plain delete leaves the counts as they are. Tests with doubles
 * therefore build the units first and destroy the records before the units leave scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/UnitTestDoubles.hpp"

using namespace Kernel;
using namespace ClauseTestSupport;
using UnitTestDoubles::LoggingUnit;

namespace {

TEST(InferenceTest, RuleNames) {
  const std::vector<std::string> expected = {
      "input",
      "negated conjecture",
      "rectify",
      "closure",
      "flattening",
      "literal reordering",
      "ennf transformation",
      "nnf transformation",
      "skolemisation",
      "cnf transformation",
      "duplicate literal removal",
      "resolution",
      "equality proxy replacement",
      "equality proxy reflexivity axiom",
      "equality proxy axiom",
      "definition unfolding",
      "definition folding",
      "predicate definition introduction",
      "true and false elimination",
      "trivial inequality removal",
      "factoring",
      "subsumption resolution",
      "superposition",
      "equality factoring",
      "equality resolution",
      "forward demodulation",
      "backward demodulation",
      "forward literal rewriting",
      "condensation",
      "evaluation",
      "interpreted simplification",
      "unused predicate definition removal",
      "pure predicate removal",
      "inequality splitting",
      "inequality splitting name introduction",
      "grounding",
      "equality axiom",
      "theory axiom",
      "boolean term encoding",
      "term if-then-else definition",
      "splitting",
      "splitting component introduction",
      "backtracking splitting component",
      "backtracking split refutation",
      "general splitting",
      "general splitting component introduction",
      "merge",
      "prop reduce",
      "clause naming",
      "bddzation",
      "tautology introduction",
  };
  // A wrong table length stops the test here, before the loop turns positions into the rule
  // numbers 0 to 50.
  ASSERT_EQ(51u, expected.size());
  for (unsigned rule = 0; rule < expected.size(); rule++) {
    EXPECT_EQ(expected[rule], Inference::ruleName(static_cast<Inference::Rule>(rule))) << rule;
  }
  // A few names checked against their enumerators, so that the numbers
  // stay fixed.
  EXPECT_EQ(11u, Inference::RESOLUTION);
  EXPECT_EQ(39u, Inference::TERM_IF_THEN_ELSE_DEFINITION);
  EXPECT_EQ(50u, Inference::TAUTOLOGY_INTRODUCTION);
  // 51 is the first number past the last rule and 0xffffffff the largest a 32-bit unsigned can
  // hold, so both ends of the unknown range must give the fallback text.
  for (unsigned rule : {51u, 52u, 1000u, 0xffffffffu}) {
    EXPECT_EQ("!UNKNOWN INFERENCE RULE!", Inference::ruleName(static_cast<Inference::Rule>(rule)));
  }
}

// The position lives in the cursor and not in the const inference, so each call starts again at
// the first premise. An inference without premises gives an empty vector.
std::vector<Unit*> premisesOf(const Inference& inference) {
  std::vector<Unit*> result;
  Inference::Cursor cursor = inference.premiseCursor();
  while (inference.hasNextPremise(cursor)) {
    result.push_back(inference.nextPremise(cursor));
  }
  return result;
}

TEST(InferenceTest, PremiseWalks) {
  std::vector<std::string> log;
  LoggingUnit a(&log, new Inference(Inference::INPUT));
  LoggingUnit b(&log, new Inference(Inference::INPUT));
  LoggingUnit c(&log, new Inference(Inference::INPUT));

  Inference* none = new Inference(Inference::THEORY_AXIOM);
  Inference* one = new Inference1(Inference::RECTIFY, &a);
  Inference* two = new Inference2(Inference::RESOLUTION, &b, &a);
  // push puts a unit at the front, so pushing a, b, c gives the list c, b, a, which is the order
  // the walk must return below.
  UnitList* list = nullptr;
  UnitList::push(&a, list);
  UnitList::push(&b, list);
  UnitList::push(&c, list);
  Inference* many = new InferenceMany(Inference::MERGE, list);
  Inference* emptyMany = new InferenceMany(Inference::MERGE, nullptr);

  EXPECT_EQ(std::vector<Unit*>{}, premisesOf(*none));
  EXPECT_EQ(std::vector<Unit*>{&a}, premisesOf(*one));
  EXPECT_EQ((std::vector<Unit*>{&b, &a}), premisesOf(*two));
  // A fresh cursor walks them again.
  EXPECT_EQ((std::vector<Unit*>{&b, &a}), premisesOf(*two));
  EXPECT_EQ((std::vector<Unit*>{&c, &b, &a}), premisesOf(*many));
  EXPECT_EQ(std::vector<Unit*>{}, premisesOf(*emptyMany));

  for (Inference* inference : {none, one, two, many, emptyMany}) {
    inference->destroy();
  }
}

// Construction takes one reference per premise occurrence, first premise
// first; destroy releases them in the same order.
TEST(InferenceTest, ReferencesFollowPremiseOrder) {
  std::vector<std::string> log;
  // Makes a, b and c carry the numbers 21, 22 and 23, from which the expected log entries are
  // built.
  NumberGuard numbers(21);
  LoggingUnit a(&log, new Inference(Inference::INPUT));
  LoggingUnit b(&log, new Inference(Inference::INPUT));
  LoggingUnit c(&log, new Inference(Inference::INPUT));

  // Pushed at the front, the units end up as b, c, a, that is 22, 23, 21. This is neither creation
  // order nor push order, so the expected log shows that the list's own order is followed.
  auto many = [&]() {
    UnitList* list = nullptr;
    UnitList::push(&a, list);
    UnitList::push(&c, list);
    UnitList::push(&b, list);
    return new InferenceMany(Inference::MERGE, list);
  };
  // Each maker with the numbers of the premises it takes, in order.
  std::vector<std::pair<std::function<Inference*()>, std::vector<std::string>>> cases = {
      {[&]() { return new Inference(Inference::INPUT); }, {}},
      {[&]() { return new Inference1(Inference::RECTIFY, &c); }, {"23"}},
      {[&]() { return new Inference2(Inference::RESOLUTION, &b, &a); }, {"22", "21"}},
      {[&]() { return new Inference2(Inference::RESOLUTION, &a, &a); }, {"21", "21"}},
      {many, {"22", "23", "21"}},
  };
  for (auto& [make, numbersInOrder] : cases) {
    log.clear();
    Inference* inference = make();
    std::vector<std::string> increments;
    for (const std::string& n : numbersInOrder) {
      increments.push_back("+" + n);
    }
    EXPECT_EQ(increments, log);
    // Drops the entries made by construction, so that the log then holds the releases alone.
    log.clear();
    inference->destroy();
    std::vector<std::string> decrements;
    for (const std::string& n : numbersInOrder) {
      decrements.push_back("-" + n);
    }
    EXPECT_EQ(decrements, log);
  }
}

TEST(InferenceTest, SameClauseTwiceCountsTwice) {
  Clause* premise = clause({});
  // The test's own reference. With the two taken by the inference the count is 3, and destroy
  // brings it back to 1 instead of to zero.
  premise->incRefCnt();
  Inference* inference = new Inference2(Inference::RESOLUTION, premise, premise);
  EXPECT_EQ(3, premise->refCnt());
  inference->destroy();
  EXPECT_EQ(1, premise->refCnt());
  discard(premise);
}

// The deleting destructor frees the record only: premises keep their counts.
TEST(InferenceTest, DeletingLeavesPremiseCounts) {
  Clause* premise = clause({});
  UnitList* list = nullptr;
  UnitList::push(premise, list);
  UnitList::push(premise, list);
  Inference* inference = new InferenceMany(Inference::MERGE, list);
  EXPECT_EQ(2, premise->refCnt());
  delete inference;
  EXPECT_EQ(2, premise->refCnt());
  discard(premise);
}

} // namespace
