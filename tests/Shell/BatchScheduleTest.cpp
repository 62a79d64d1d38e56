/*
 * Pins down the time arithmetic and the code lists of BatchProblem. The first tests check how a
 * nominal time becomes a slice time and how category and atom count pick the first list; the next
 * one walks the null-terminated lists and decodes each code into fresh Options. The time limit
 * tests write deciseconds through setTimeOption and read them back from Options. The last test
 * joins lists with joinCodeLists and gives the memory back to the pool allocator. No slice is run
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/CASC/BatchProblem.hpp"
#include "Shell/CASC/SimpleBatchMode.hpp"
#include "Shell/Options.hpp"
#include "Shell/Property.hpp"

using Shell::Property;
using Shell::CASC::BatchProblem;

namespace {

// The product is cut to a whole number before 1 is added, and a sum of 9 or less gets one more.
// For 4, 1.15 x 4 = 4.6 gives 4 + 1 = 5, then 6; for 9, 10.35 gives 10 + 1 = 11 and stays.
TEST(BatchScheduleTest, SliceTimeScalesTheNominalTime) {
  const struct {
    const char* code;
    int expected;
  } cases[] = {
      {"dis+4_8_10000", 11501},  // 1.15 x 10000 is 11500
      {"dis+4_8_100", 115},      // 1.15 x 100 lies just below 115
      {"dis+4_8_8", 10},         // 9 + 1
      {"dis+4_8_7", 10},         // 8 + 1 is at most 9: one more
      {"dis+4_8_4", 6},
      {"dis+4_8_1", 3},
      {"dis+4_8_0", 2},
      {"dis+4_8_9", 11},
      {"20", 24},                // no "_": the whole code is the number
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BatchProblem::sliceTime(c.code), c.expected) << c.code;
  }
}

// The limits are exclusive: 600001 atoms start at list 2, 600000 at list 3. Neighbouring FEQ rows
// hold a limit from both sides, so a comparison that is off by one atom fails here.
TEST(BatchScheduleTest, FirstListByCategoryAndAtomCount) {
  const struct {
    Property::Category category;
    int atoms;
    int expected;
  } cases[] = {
      {Property::FEQ, 1000001, 1}, {Property::FEQ, 1000000, 2}, {Property::FEQ, 600001, 2},
      {Property::FEQ, 600000, 3},  {Property::FEQ, 450001, 3},  {Property::FEQ, 450000, 4},
      {Property::FEQ, 350001, 4},  {Property::FEQ, 350000, 5},  {Property::FEQ, 250001, 5},
      {Property::FEQ, 250000, 6},  {Property::FEQ, 150001, 6},  {Property::FEQ, 150000, 7},
      {Property::FEQ, 120001, 7},  {Property::FEQ, 120000, 8},  {Property::FEQ, 90001, 8},
      {Property::FEQ, 90000, 9},   {Property::FEQ, 60001, 9},   {Property::FEQ, 60000, 10},
      {Property::FEQ, 15001, 10},  {Property::FEQ, 15000, 11},  {Property::FEQ, 10001, 11},
      {Property::FEQ, 10000, 12},  {Property::FEQ, 0, 12},
      // Compared as unsigned: a count past the int range is the largest.
      {Property::FEQ, -1, 1},
      {Property::FNE, 5, 13},      {Property::FNE, 2000000, 13},
      {Property::EPR, 5, 0},       {Property::UEQ, 2000000, 0}, {Property::NEQ, 100, 0},
      {Property::HEQ, 100, 0},     {Property::PEQ, 100, 0},     {Property::HNE, 100, 0},
      {Property::NNE, 100, 0},
  };
  for (const auto& c : cases) {
    Property property;
    property.category = c.category;
    property.atomCount = c.atoms;
    EXPECT_EQ(BatchProblem::firstListNumber(property), c.expected) << c.category << " " << c.atoms;
  }
}

TEST(BatchScheduleTest, EveryCodeOfEveryListDecodes) {
  // Entry n - 1 is the length of list n. A code that throws still counts, because continue runs
  // the loop's increments, so a decoding failure is not reported again as a wrong length.
  const size_t sizes[BatchProblem::LIST_COUNT] = {3, 2, 8, 5, 9, 11, 15, 5, 15, 25, 12, 16, 14, 3};
  for (int n = 1; n <= BatchProblem::LIST_COUNT; n++) {
    size_t count = 0;
    for (BatchProblem::CodeList code = BatchProblem::sliceList(n); *code; code++, count++) {
      Shell::Options options;
      try {
        options.decodeStrategyCode(*code);
      } catch (const Lib::Exception& e) {
        ADD_FAILURE() << "L" << n << " " << *code << ": " << e.message();
        continue;
      }
      EXPECT_EQ(options.testId(), *code);
      std::string text(*code);
      EXPECT_EQ(std::to_string(options.timeLimitInDeciseconds()), text.substr(text.rfind('_') + 1)) << *code;
    }
    EXPECT_EQ(count, sizes[n - 1]) << "L" << n;
  }
  EXPECT_STREQ(BatchProblem::sliceList(BatchProblem::FALLBACK_LIST)[2], "dis+4_8_10000");
}

TEST(BatchScheduleTest, SliceTimeOptionsKeepDeciseconds) {
  Shell::Options options;
  for (int deciseconds : {0, 1, 6, 115, 11501, 36000}) {
    BatchProblem::setTimeOption(options, "time_limit", deciseconds);
    EXPECT_EQ(options.timeLimitInDeciseconds(), deciseconds);
  }
  options.decodeStrategyCode("lrs+11_3:2_bs=unit_only:stl=60_26");
  // stl=60 means 60 seconds, so 600 deciseconds go in and 1.15 x 600 = 690 come out. Unlike
  // sliceTime, scaleTime adds nothing to the product.
  BatchProblem::setTimeOption(options, "simulated_time_limit",
                              BatchProblem::scaleTime(static_cast<unsigned>(options.simulatedTimeLimit())));
  EXPECT_EQ(options.simulatedTimeLimit(), 690);
}

// Batch limits are seconds in an int; ten times them may pass the int
// range. A limit longer than the longest that the options carry behaves as
// the longest one, never as a negative or wrapped one.
TEST(BatchScheduleTest, HugeTimeLimitsSaturate) {
  const long long longest = BatchProblem::LONGEST_TIME_LIMIT;
  const struct {
    long long deciseconds;
    long long expected;
  } cases[] = {
      {10LL * 214748364, longest},  // just inside int, beyond the longest
      {10LL * 214748365, longest},  // the first limit whose tenfold wraps
      {10LL * INT_MAX, longest},
      {longest, longest},
      {longest - 1, longest - 1},
      {10LL * 3000000, 30000000},   // more milliseconds than an int holds
      {-10LL * 214748365, -longest},
      {10LL * INT_MIN, -longest},
  };
  // The tolerance below is a whole-number division plus a half, so it grows with the value:
  // 30000000 may be off by 7 + 0.5.
  for (const auto& c : cases) {
    Shell::Options options;
    BatchProblem::setTimeOption(options, "time_limit", c.deciseconds);
    // Single precision: counts this large come back within its rounding.
    EXPECT_NEAR(options.timeLimitInDeciseconds(), c.expected, std::llabs(c.expected) / 4000000 + 0.5) << c.deciseconds;
    // The product is positive only if both signs agree, so a limit that wrapped round or fell to 0
    // fails even where the tolerance is wide.
    EXPECT_GT(static_cast<long long>(options.timeLimitInDeciseconds()) * c.expected, 0) << c.deciseconds;
  }
}

// Returns the joined codes as text, each followed by a comma. The terminating null counts as an
// entry, so two empty lists still take one pointer. The size is worked out from the list itself
// and must be asked for before the release; the text is a copy and outlives it.
std::string joined(const char* const* a, const char* const* b) {
  const char** list = Shell::CASC::joinCodeLists(a, b);
  std::string text;
  size_t entries = 0;
  for (const char** code = list; *code; code++, entries++) {
    text += std::string(*code) + ",";
  }
  EXPECT_EQ(Shell::CASC::joinedCodeListSize(list), (entries + 1) * sizeof(const char*));
  Lib::PoolAllocator::releaseSized(list, Shell::CASC::joinedCodeListSize(list));
  return text;
}

TEST(BatchScheduleTest, JoinCodeListsKeepsOrder) {
  const char* const empty[] = {nullptr};
  const char* const five[] = {"a", "b", "c", "d", "e", nullptr};
  const char* const four[] = {"f", "g", "h", "i", nullptr};
  EXPECT_EQ(joined(empty, empty), "");
  EXPECT_EQ(joined(five, four), "a,b,c,d,e,f,g,h,i,");
  EXPECT_EQ(joined(four, empty), "f,g,h,i,");
  // 28 codes: the work array grows twice.
  std::string long_ = joined(BatchProblem::sliceList(10), BatchProblem::sliceList(14));
  // List 10 brings 25 codes and list 14 brings 3.
  EXPECT_EQ(std::count(long_.begin(), long_.end(), ','), 28);
  EXPECT_EQ(long_.substr(long_.size() - 14), "dis+4_8_10000,");
}

} // namespace
