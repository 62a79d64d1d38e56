/*
 * Checks what a unit derives from the inference it is built with: its number, first input
 * ancestor, place relative to the preprocessing mark, and printed text. Units are stack-allocated
 * doubles that delete their heap inference. Locals die in reverse order, so the log outlives the
 * units pointing to it, and derived units go before their premises. Numbers and the mark are
 * process-wide, so tests that expect fixed values start with a guard.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Unit.hpp"
#include "Kernel/UnitTestDoubles.hpp"

using namespace Kernel;
using namespace ClauseTestSupport;
using UnitTestDoubles::LoggingUnit;

namespace {

TEST(UnitTest, NumbersComeFromAPreIncrementedProcessCounter) {
  // The guard's argument is the number the next unit gets, here 1.
  NumberGuard numbers(1);
  std::vector<std::string> log;
  LoggingUnit first(&log, new Inference(Inference::INPUT));
  LoggingUnit second(&log, new Inference(Inference::INPUT));
  EXPECT_EQ(1u, first.number());
  EXPECT_EQ(2u, second.number());
  // The counter holds the last number given out, not the next free one, because it is incremented
  // before it is read.
  EXPECT_EQ(2u, Unit::lastNumber);
}

TEST(UnitTest, FlagsOfANewUnit) {
  std::vector<std::string> log;
  for (Unit::InputType type : {Unit::AXIOM, Unit::HYPOTHESIS, Unit::LEMMA, Unit::CONJECTURE}) {
    LoggingUnit formula(&log, new Inference(Inference::INPUT), Unit::FORMULA, type);
    EXPECT_EQ(Unit::FORMULA, formula.kind());
    EXPECT_FALSE(formula.isClause());
    EXPECT_EQ(type, formula.inputType());
    EXPECT_EQ(COLOR_INVALID, formula.inheritedColor());
    EXPECT_FALSE(formula.included());
  }
  LoggingUnit clauseKind(&log, new Inference(Inference::INPUT), Unit::CLAUSE, Unit::CONJECTURE);
  EXPECT_TRUE(clauseKind.isClause());
  EXPECT_EQ(Unit::CONJECTURE, clauseKind.inputType());
  clauseKind.setInheritedColor(COLOR_RIGHT);
  clauseKind.markIncluded();
  EXPECT_EQ(COLOR_RIGHT, clauseKind.inheritedColor());
  EXPECT_TRUE(clauseKind.included());
  // The kind is read again after both setters, so a setter that overwrote it would be caught.
  EXPECT_EQ(Unit::CLAUSE, clauseKind.kind());
}

TEST(UnitTest, FirstInputAncestor) {
  std::vector<std::string> log;
  LoggingUnit input(&log, new Inference(Inference::INPUT));
  LoggingUnit other(&log, new Inference(Inference::INPUT));
  ASSERT_EQ(static_cast<int>(input.number()), input.firstInputAncestor());

  // A derived unit whose first input ancestor differs from its number.
  LoggingUnit derived(&log, new Inference1(Inference::RECTIFY, &input));
  ASSERT_EQ(static_cast<int>(input.number()), derived.firstInputAncestor());

  // Input rules name the unit itself, even with premises.
  LoggingUnit conjecture(&log, new Inference1(Inference::NEGATED_CONJECTURE, &other));
  EXPECT_EQ(static_cast<int>(conjecture.number()), conjecture.firstInputAncestor());
  LoggingUnit inputWithPremise(&log, new Inference1(Inference::INPUT, &other));
  EXPECT_EQ(static_cast<int>(inputWithPremise.number()), inputWithPremise.firstInputAncestor());

  // Other rules copy the first premise's value, not its number.
  LoggingUnit twoPremises(&log, new Inference2(Inference::RESOLUTION, &derived, &other));
  // With input numbered n, other is n+1 and derived is n+2. The expected n rules out both the
  // first premise's own number and the second premise's value.
  EXPECT_EQ(static_cast<int>(input.number()), twoPremises.firstInputAncestor());
  UnitList* list = nullptr;
  UnitList::push(&other, list);
  // Pushing puts a unit at the front, so derived, pushed last, is the first premise.
  UnitList::push(&derived, list);
  LoggingUnit many(&log, new InferenceMany(Inference::SUPERPOSITION, list));
  EXPECT_EQ(static_cast<int>(input.number()), many.firstInputAncestor());

  // Without premises there is no ancestor.
  LoggingUnit axiom(&log, new Inference(Inference::THEORY_AXIOM));
  EXPECT_EQ(-1, axiom.firstInputAncestor());
  // A null list is the empty premise list and gives -1 as well; the ancestor is signed for this
  // reason, hence the casts above.
  LoggingUnit emptyMany(&log, new InferenceMany(Inference::CLAUSE_NAMING, nullptr));
  EXPECT_EQ(-1, emptyMany.firstInputAncestor());
}

// The mark is the number of the last unit made before saturation, itself an
// input or preprocessing unit; only units made after it count.
TEST(UnitTest, MadeAfterPreprocessing) {
  std::vector<std::string> log;
  MarkGuard noMark(0);
  LoggingUnit before(&log, new Inference(Inference::INPUT));
  LoggingUnit last(&log, new Inference(Inference::INPUT));
  // A mark of 0 means preprocessing has not ended. Compared as a plain number, it would make both
  // units count as later.
  EXPECT_FALSE(before.madeAfterPreprocessing());
  EXPECT_FALSE(last.madeAfterPreprocessing());

  Unit::onPreprocessingEnd();
  EXPECT_EQ(last.number(), Unit::preprocessingEndNumber);
  LoggingUnit after(&log, new Inference(Inference::INPUT));
  EXPECT_FALSE(before.madeAfterPreprocessing());
  // The mark equals the number of last, so the comparison has to be strict.
  EXPECT_FALSE(last.madeAfterPreprocessing());
  EXPECT_TRUE(after.madeAfterPreprocessing());
}

TEST(UnitTest, InferenceText) {
  NumberGuard numbers(7);
  std::vector<std::string> log;
  LoggingUnit seven(&log, new Inference(Inference::INPUT));
  // The jump to 12 makes the numbers 7, 12, 13, 14 and 15 in order of construction, so premises
  // listed as 12,7 cannot come from sorting.
  numbers.next(12);
  LoggingUnit twelve(&log, new Inference(Inference::NEGATED_CONJECTURE));
  LoggingUnit resolvent(&log, new Inference2(Inference::RESOLUTION, &twelve, &seven));
  LoggingUnit single(&log, new Inference1(Inference::CNF_TRANSFORMATION, &seven));
  UnitList* list = nullptr;
  UnitList::push(&twelve, list);
  UnitList::push(&seven, list);
  UnitList::push(&resolvent, list);
  LoggingUnit many(&log, new InferenceMany(Inference::EQUALITY_PROXY_AXIOM, list));

  EXPECT_EQ("[input]", seven.inferenceAsString());
  EXPECT_EQ("[negated conjecture]", twelve.inferenceAsString());
  EXPECT_EQ("[resolution 12,7]", resolvent.inferenceAsString());
  EXPECT_EQ("[cnf transformation 7]", single.inferenceAsString());
  // Pushing 12, 7, 13 leaves the list as 13, 7, 12, and the text follows list order.
  EXPECT_EQ("[equality proxy axiom 13,7,12]", many.inferenceAsString());

  std::ostringstream out;
  out << static_cast<const Unit&>(resolvent);
  EXPECT_EQ("unit 13", out.str());
}

} // namespace
