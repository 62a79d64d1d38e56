/*
 * Tests how CASCMode picks a schedule, works out slice times and reads the way a slice ended.
 * RecordingMode replaces the running of a slice, so the tests can call runCodedSlice, runSchedule
 * or chooseSchedule and then inspect the options that each slice would have had. Those calls start
 * from the global options, which the CASCModeTest fixture saves and puts back around each of its
 * tests. The tests of sliceTime and scheduleFor need no mode object, and the status test at the
 * end feeds sliceEnd and endAfterProof with wait statuses of real processes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/Stopwatch.hpp"
#include "OptionsTestSupport.hpp"
#include "Shell/CASC/CASCMode.hpp"
#include "Shell/Options.hpp"
#include "Shell/Property.hpp"

using Lib::globalContext;
using OptionsTestSupport::userErrorOf;
using OptionsTestSupport::valueOf;
using Shell::Options;
using Shell::Property;
using Shell::CASC::CASCMode;

namespace {

// A competition mode whose slices only record their options and answer from
// a script (false once the script runs out).
class RecordingMode : public CASCMode {
public:
  explicit RecordingMode(std::vector<bool> answers = {}) : _answers(std::move(answers)) {}

  // Fills in the inherited property by hand. chooseSchedule picks the schedule from it, so this
  // call has to come first.
  void setProfile(Property::Category category, unsigned flags, int atoms) {
    property.category = category;
    property.flags = static_cast<int32_t>(flags);
    property.atomCount = atoms;
  }

  std::vector<Options> slices;

protected:
  // Slice number n, counted from 0, gets answer n. The options are copied at the moment of the
  // call, so later changes by the caller do not alter the record. With an empty script every slice
  // fails, which makes a mode run through all its codes.
  bool runSlice(Options& options) override {
    size_t index = slices.size();
    slices.push_back(options);
    return index < _answers.size() && _answers[index];
  }

private:
  std::vector<bool> _answers;
};

// The global options as the test found them come back afterwards; the clock
// never ends the test process on a limit a test set.
class CASCModeTest : public testing::Test {
protected:
  // The whole option object is copied, so a test may change any option without undoing it.
  // Enforcement is switched off because some tests set limits that lie close to the time already
  // used by the process.
  void SetUp() override {
    _saved = *globalContext.options;
    _enforced = Lib::MilliClock::timeLimitEnforced;
    Lib::MilliClock::timeLimitEnforced = false;
  }
  void TearDown() override {
    *globalContext.options = _saved;
    Lib::MilliClock::timeLimitEnforced = _enforced;
  }
  // Values go in as text and pass through the option parser, so units and fractions such as "25d"
  // or "0.7" are covered as well.
  static void setGlobal(const char* name, const std::string& value) {
    globalContext.options->setByLongName(name, value);
  }

private:
  Options _saved;
  bool _enforced = true;
};

// Counts the codes before the terminating null; the schedule must have one.
size_t lengthOf(const char* const* schedule) {
  size_t length = 0;
  while (schedule[length]) {
    length++;
  }
  return length;
}

// The factor is 1.35. The product is cut to a whole number, 1 is added, and a sum of 9 or less
// gets one more. For 6, 8.1 gives 8 + 1 = 9, then 10; for 7, 9.45 gives 9 + 1 = 10 and stays, so
// both end at the same time. For 565, 762.75 gives 762 + 1 = 763.
TEST(CASCModeSliceTimeTest, NominalLengthTimesOneAndAThirdPlusOne) {
  struct Case {
    const char* code;
    unsigned time;
  };
  const Case cases[] = {
      {"dis+1_2_1", 3},      {"dis+1_2_2", 4},      {"dis+1_2_3", 6},     {"dis+1_2_5", 8},
      {"dis+1_2_6", 10},     {"dis+1_2_7", 10},     {"dis+1_2_10", 14},   {"dis+1_2_60", 82},
      {"dis+1_2_100", 136},  {"lrs+1_4:1_bd=off:bs=off:cond=on:fde=none:lcm=predicate:stl=60:sos=on_565", 763},
      {"dis+4_8_10000", 13501}, {"dis+1_2_0", 2},
      // Only the number after the last '_' counts; a code without '_' is
      // read whole.
      {"dis+10_32_nwc=2.0:spl=backtracking_10", 14}, {"25", 34},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CASCMode::sliceTime(c.code), c.time) << c.code;
  }
}

TEST(CASCModeScheduleTest, ChoiceByCategoryFlagsAndAtoms) {
  // Each schedule is known by its length and first code.
  struct Schedule {
    int number;
    size_t length;
    const char* first;
  };
  // Rows are looked up by position, as schedules[c.schedule - 1], so row n has to describe
  // schedule n and a new row cannot go in between without renumbering the cases.
  const Schedule schedules[] = {
      {1, 12, "lrs+4_4_bd=off:cond=on:ep=on:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=30:sos=on:spl=backtracking:sp=reverse_arity_3"},
      {2, 13, "dis+1_2:1_drc=off:ep=on:fde=none:gsp=input_only:lcm=predicate:nwc=1.7:ptb=off:ssec=off:sio=off:spl=backtracking:sp=reverse_arity:updr=off_5"},
      {3, 18, "dis+2_5:1_cond=on:flr=on:gsp=input_only:lcm=predicate:ptb=off:ssec=off:sos=on:sagn=off:sgo=on:sio=off:spo=on:spl=backtracking:sp=occurrence_1"},
      {4, 13, "lrs-1_32_bd=off:bs=off:bsr=on:cond=on:ecs=on:gsp=input_only:lcm=predicate:nwc=4:nicw=on:ssec=off:stl=60:sac=on:sio=off:spo=on:sp=occurrence_2"},
      {5, 11, "lrs-4_2_bs=off:bms=on:cond=fast:drc=off:fde=none:gsp=input_only:nwc=1.2:nicw=on:stl=60:sac=on:sio=off:spo=on:sfv=off_283"},
      {6, 8, "lrs+1010_8_cond=on:flr=on:nwc=1:sswn=on:sswsr=on:stl=60:sac=on:sgo=on:spo=on:updr=off_48"},
      {7, 7, "lrs+1003_8_bs=off:bms=on:cond=on:drc=off:ep=on:flr=on:nwc=1:ssec=off:stl=60:sagn=off:sac=on:sgo=on:sio=off:spo=on_25"},
      {8, 9, "dis+11_128_bs=unit_only:bsr=unit_only:bms=on:cond=fast:flr=on:fsr=off:lcm=reverse:nwc=1.5:nicw=on:sio=off:sp=occurrence_4"},
      {9, 9, "dis+1011_40_bs=unit_only:bsr=unit_only:cond=fast:flr=on:lcm=predicate:nwc=2.5:nicw=on:ptb=off:ssec=off:sio=off:spl=backtracking:sp=reverse_arity:updr=off_63"},
      {10, 8, "lrs+1004_20_bs=off:drc=off:flr=on:fsr=off:fde=none:gsp=input_only:lcm=reverse:nwc=1.7:ssec=off:stl=60:sac=on:sgo=on:sio=off:spo=on:updr=off_49"},
      {11, 17, "dis+1_6_bd=off:bs=off:lcm=predicate:nwc=1.5:nicw=on:sswsr=on:ss=included:st=1.5:sac=on:sp=occurrence_24"},
      {12, 14, "dis-4_5_bd=off:bs=off:ep=RST:fde=none:lcm=predicate:nwc=2.0:nicw=on:ptb=off:ssec=off:ss=included:st=5.0:sio=off:spl=backtracking:updr=off_1"},
      {13, 20, "dis+1010_8_bs=off:bsr=unit_only:cond=fast:drc=off:flr=on:fde=none:nwc=1.5:nicw=on:sagn=off:sac=on:sgo=on:sio=off:sfv=off:updr=off_17"},
      {14, 21, "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_3"},
      {15, 23, "lrs-1010_10_bd=off:bs=unit_only:cond=on:flr=on:gsp=input_only:nwc=1:nicw=on:ptb=off:ssec=off:stl=60:sac=on:sio=off:spo=on:spl=backtracking:sfv=off:sp=occurrence_3"},
      {16, 18, "dis-1010_4_bd=off:bsr=unit_only:cond=fast:drc=off:ep=on:fde=none:lcm=reverse:nwc=1.3:nicw=on:ptb=off:ssec=off:sac=on:sgo=on:sio=off:spl=backtracking:sfv=off:sp=reverse_arity_6"},
      {17, 15, "dis+1011_3:2_bd=off:bs=off:bsr=on:nwc=2.5:nicw=on:ptb=off:ssec=off:sac=on:sio=off:spl=backtracking:sp=reverse_arity_1"},
      {18, 14, "dis+10_10_bs=off:gsp=input_only:lcm=reverse:nwc=10.0:nicw=on:sswn=on:sgo=on_62"},
      {19, 7, "lrs+1_40_bs=unit_only:gsp=input_only:lcm=reverse:nwc=1.1:nicw=on:ptb=off:ssec=off:stl=60:sio=off:spl=backtracking:sfv=off:updr=off_8"},
      {20, 7, "lrs+10_14_bs=off:fde=none:stl=60:sp=occurrence_33"},
      {21, 11, "lrs+10_7_bs=off:bsr=on:drc=off:fde=none:nwc=4:stl=90:sp=reverse_arity_20"},
  };
  struct Case {
    Property::Category category;
    unsigned flags;
    int atoms;
    int schedule;
  };
  // The rows show which inputs matter. HEQ gets schedule 4 with and without flags. For NEQ,
  // 0x20000 decides before the low bits: 3 alone gives schedule 1, 0x20003 gives 3. For FEQ with
  // 0x20001 the atom count decides, with 400 as the last count for schedule 13; with 0x20000
  // alone, 10 and 1000 atoms both give 15. Going from 0x20003 to 0x2000F changes nothing.
  const Case cases[] = {
      {Property::NEQ, 3, 10, 1},          {Property::NEQ, 2, 10, 2},         {Property::NEQ, 0, 10, 2},
      {Property::NEQ, 1, 10, 2},          {Property::NEQ, 0x20000, 10, 3},   {Property::NEQ, 0x20003, 10, 3},
      {Property::HEQ, 0, 10, 4},          {Property::HEQ, 0x20003, 10, 4},   {Property::PEQ, 0, 10, 5},
      {Property::PEQ, 1, 10, 6},          {Property::PEQ, 2, 10, 7},         {Property::PEQ, 0x20001, 10, 7},
      {Property::HNE, 0, 10, 8},          {Property::NNE, 2, 10, 9},         {Property::FEQ, 2, 10, 10},
      {Property::FEQ, 0, 10, 11},         {Property::FEQ, 1, 10, 12},        {Property::FEQ, 0x20001, 400, 13},
      {Property::FEQ, 0x20001, 401, 14},  {Property::FEQ, 0x20001, 0, 13},   {Property::FEQ, 0x20000, 10, 15},
      {Property::FEQ, 0x20000, 1000, 15}, {Property::FEQ, 0x20002, 10, 16},  {Property::FEQ, 0x20003, 10, 16},
      {Property::FEQ, 3, 10, 17},         {Property::FEQ, 0x2000F, 10, 16},  {Property::FNE, 0, 10, 18},
      {Property::EPR, 1, 10, 19},         {Property::UEQ, 0, 10, 20},        {Property::UEQ, 1, 10, 21},
      {Property::UEQ, 0x20000, 10, 21},
  };
  for (const Case& c : cases) {
    Property property;
    property.category = c.category;
    property.flags = static_cast<int32_t>(c.flags);
    property.atomCount = c.atoms;
    const char* const* chosen = CASCMode::scheduleFor(property);
    const Schedule& expected = schedules[c.schedule - 1];
    // The cases share one loop, so the trace tells which profile a failure belongs to.
    SCOPED_TRACE("category " + std::to_string(c.category) + " flags " + std::to_string(c.flags) + " atoms " +
                 std::to_string(c.atoms) + ": schedule " + std::to_string(c.schedule));
    // Has to stop the test on null, since the next lines read through the pointer.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(lengthOf(chosen), expected.length);
    EXPECT_STREQ(chosen[0], expected.first);
  }
}

TEST(CASCModeScheduleTest, EveryCodeDecodes) {
  // One profile per schedule, and the fallback.
  const std::pair<Property::Category, unsigned> profiles[] = {
      {Property::NEQ, 3},       {Property::NEQ, 2},       {Property::NEQ, 0x20000}, {Property::HEQ, 0},
      {Property::PEQ, 0},       {Property::PEQ, 1},       {Property::PEQ, 2},       {Property::HNE, 0},
      {Property::NNE, 0},       {Property::FEQ, 2},       {Property::FEQ, 0},       {Property::FEQ, 1},
      {Property::FEQ, 0x20001}, {Property::FEQ, 0x20000}, {Property::FEQ, 0x20002}, {Property::FEQ, 3},
      {Property::FNE, 0},       {Property::EPR, 0},       {Property::UEQ, 0},       {Property::UEQ, 1},
  };
  std::vector<const char* const*> schedules;
  for (const auto& profile : profiles) {
    Property property;
    property.category = profile.first;
    property.flags = static_cast<int32_t>(profile.second);
    // The counts on both sides of the FEQ limit are tried for each profile. Only the profile with
    // flags 0x20001 gives two schedules, so 20 profiles lead to 21.
    for (int atoms : {400, 401}) {
      property.atomCount = atoms;
      const char* const* schedule = CASCMode::scheduleFor(property);
      // Schedules are told apart by address, not by content, so this relies on scheduleFor
      // returning the same array whenever it makes the same choice.
      if (std::find(schedules.begin(), schedules.end(), schedule) == schedules.end()) {
        schedules.push_back(schedule);
      }
    }
  }
  // Fewer than 21 would mean that a schedule is no longer reached by these profiles and its codes
  // would go unchecked.
  ASSERT_EQ(schedules.size(), 21u);
  schedules.push_back(CASCMode::FALLBACK_SCHEDULE);

  size_t codes = 0;
  for (const char* const* schedule : schedules) {
    for (const char* const* code = schedule; *code; code++) {
      // Fresh options for each code keep the settings of one code from hiding a failure in the
      // next.
      Options options;
      EXPECT_EQ(userErrorOf([&] { options.decodeStrategyCode(*code); }), "<no error>") << *code;
      EXPECT_EQ(options.testId(), *code);
      // The code's own time is its nominal length in seconds.
      std::string text(*code);
      EXPECT_EQ(std::to_string(options.timeLimitInDeciseconds()), text.substr(text.rfind('_') + 1)) << *code;
      codes++;
    }
  }
  // The 21 schedules hold 275 codes by the lengths in the test above, and the fallback adds 2. The
  // number changes with every code added or removed.
  EXPECT_EQ(codes, 277u);
}

// The time given to runCodedSlice has to win over the one in the code: the code ends in 10000, yet
// the slice gets 17. The rest of the code is followed, with "dis" giving DISCOUNT, 32 the weight
// ratio and sac=on the split at activation. Normalization is on in the slice although the run has
// it off.
TEST_F(CASCModeTest, CodedSliceTakesTheCodeAndTheSliceTime) {
  setGlobal("normalize", "off");
  setGlobal("thanks", "Nobody");
  RecordingMode mode;
  const char* code = "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000";
  EXPECT_FALSE(mode.runCodedSlice(code, 17));
  ASSERT_EQ(mode.slices.size(), 1u);
  const Options& slice = mode.slices[0];
  EXPECT_EQ(slice.timeLimitInDeciseconds(), 17);
  EXPECT_EQ(slice.testId(), code);
  EXPECT_TRUE(slice.normalize());
  EXPECT_EQ(slice.saturationAlgorithm(), Options::SaturationAlgorithm::DISCOUNT);
  EXPECT_EQ(slice.weightRatio(), 32);
  EXPECT_TRUE(slice.splitAtActivation());
  // Options the code does not name keep the run's values; the run's own
  // options are untouched.
  EXPECT_EQ(slice.thanks(), "Nobody");
  EXPECT_EQ(valueOf(slice, "simulated_time_limit"), "0");
  // A default object gives the untouched test id to compare with. If the code were decoded into
  // the global options instead of a copy, its settings would leak into the slices that follow.
  EXPECT_EQ(globalContext.options->testId(), Options().testId());
  EXPECT_FALSE(globalContext.options->normalize());
}

// The factor is the 1.35 of the slice times, but nothing is added afterwards: 100 deciseconds
// become 135, and 7 become 9.45, cut to 9. A limit of 0 stays 0. The 200000000 s row asks for
// 2000000000 x 1.35 = 2700000000 deciseconds, which an int cannot hold.
TEST_F(CASCModeTest, SimulatedTimeLimitGrowsByAThirdAndAHalf) {
  struct Case {
    const char* global;
    const char* code;
    int simulated;
  };
  const Case cases[] = {
      {"10", "dis+4_8_10000", 135},
      {"0", "dis+4_8_10000", 0},
      // A code's own limit (30 s = 300 ds) grows the same way.
      {"0", "lrs+4_4_bd=off:cond=on:ep=on:nwc=1.3:nicw=on:ptb=off:ssec=off:stl=30:sos=on:spl=backtracking:sp=reverse_arity_3",
       405},
      {"0.7", "dis+4_8_10000", 9},
      // Grown beyond what the time option can hold, the limit stays the
      // longest time the option takes (the largest single-precision count
      // of deciseconds below 2^31).
      {"200000000s", "dis+4_8_10000", 2147483520},
  };
  for (const Case& c : cases) {
    setGlobal("simulated_time_limit", c.global);
    RecordingMode mode;
    // The slice time of 5 has no bearing on the simulated limit, and the answer is of no interest
    // here.
    mode.runCodedSlice(c.code, 5);
    ASSERT_EQ(mode.slices.size(), 1u);
    EXPECT_EQ(mode.slices[0].simulatedTimeLimit(), c.simulated) << c.global << " " << c.code;
  }
}

TEST_F(CASCModeTest, ScheduleStopsAtTheFirstProof) {
  setGlobal("time_limit", "0");
  const char* const schedule[] = {"dis+4_8_1", "dis+4_8_7", "dis+4_8_100", nullptr};
  // The third answer is there to show that it is not used: the second slice succeeds, so the third
  // code must not run.
  RecordingMode mode({false, true, true});
  testing::internal::CaptureStdout();
  EXPECT_TRUE(mode.runSchedule(schedule));
  std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(mode.slices.size(), 2u);
  // Without a time limit every slice runs its whole slice time, and there
  // is no remaining time to print.
  EXPECT_EQ(mode.slices[0].timeLimitInDeciseconds(), 3);
  EXPECT_EQ(mode.slices[1].timeLimitInDeciseconds(), 10);
  EXPECT_EQ(output, "");
}

// Recorded slices take next to no time, so the remaining time barely moves between the two. The
// first slice asks for 13501 and gets what is left, about 600; the second needs only 4 (2.7 gives
// 2 + 1 = 3, then one more) and is not cut.
TEST_F(CASCModeTest, SliceTimeIsCutToTheRemainingTime) {
  // Well above the elapsed time of the test process, well below the slice
  // time of 13,501 deciseconds.
  int limit = globalContext.runTimer->elapsedMilliseconds() / 100 + 600;
  // Writes the deciseconds as seconds with one decimal. After 2340 ms, for example, the limit is
  // 23 + 600 = 623, written as "62.3".
  setGlobal("time_limit", std::to_string(limit / 10) + "." + std::to_string(limit % 10));
  const char* const schedule[] = {"dis+4_8_10000", "dis+4_8_2", nullptr};
  RecordingMode mode({false, false});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(mode.runSchedule(schedule));
  std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(mode.slices.size(), 2u);
  int first = mode.slices[0].timeLimitInDeciseconds();
  // The lower bound allows 10 seconds to pass between the reading of the timer above and the start
  // of the first slice.
  EXPECT_GT(first, 500);
  EXPECT_LE(first, 600);
  EXPECT_EQ(mode.slices[1].timeLimitInDeciseconds(), 4);
  std::string firstLine = "% remaining time: " + std::to_string(first) + " next slice time: " + std::to_string(first);
  EXPECT_EQ(output.substr(0, output.find('\n')), firstLine);
  EXPECT_NE(output.find(" next slice time: 4\n"), std::string::npos) << output;
}

TEST_F(CASCModeTest, HugeTimeLimitsLeaveWholeSlices) {
  // Limits whose milliseconds do not fit in 32 bits, up to the longest the
  // option takes: the remaining time is the limit less the elapsed time,
  // never cut to nothing.
  const char* const limits[] = {"25d", "2147484s", "214748352s"};
  for (const char* limit : limits) {
    setGlobal("time_limit", limit);
    // Read back from the options rather than worked out from the text, so that any rounding in the
    // stored limit is part of the expected value too.
    int deciseconds = globalContext.options->timeLimitInDeciseconds();
    const char* const schedule[] = {"dis+4_8_10000", nullptr};
    RecordingMode mode({true});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mode.runSchedule(schedule)) << limit;
    std::string output = testing::internal::GetCapturedStdout();
    ASSERT_EQ(mode.slices.size(), 1u) << limit;
    EXPECT_EQ(mode.slices[0].timeLimitInDeciseconds(), 13501) << limit;
    // The timer is read again after the run, so it may have moved on by a decisecond since the
    // line was printed. The checks below therefore accept a difference of 1 either way.
    long long remaining = deciseconds - globalContext.runTimer->elapsedMilliseconds() / 100;
    const std::string prefix = "% remaining time: ";
    ASSERT_EQ(output.rfind(prefix, 0), 0u) << output;
    // stoll stops at the first character that is not a digit, so the rest of the line does no
    // harm.
    long long printed = std::stoll(output.substr(prefix.size()));
    EXPECT_LE(printed, remaining + 1) << limit;
    EXPECT_GE(printed, remaining - 1) << limit;
    EXPECT_EQ(output.substr(output.find(" next slice time: ")), " next slice time: 13501\n") << limit;
  }
}

// UEQ with flags 0 leads to schedule 20. The first mode has no answers, so all its slices fail and
// both schedules run to their ends. With the time limit at 0 no remaining time is printed, which
// leaves the greeting as the whole output.
TEST_F(CASCModeTest, FallbackFollowsAFailedSchedule) {
  setGlobal("time_limit", "0");
  RecordingMode mode;
  mode.setProfile(Property::UEQ, 0, 10);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(mode.chooseSchedule());
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output,
            "Hi Brann, go and have some cold beer while I am trying to solve this very hard problem!\n");
  // Schedule 20 has seven codes; the two fallback codes follow with their
  // whole slice times.
  ASSERT_EQ(mode.slices.size(), 9u);
  EXPECT_EQ(mode.slices[0].testId(), "lrs+10_14_bs=off:fde=none:stl=60:sp=occurrence_33");
  EXPECT_EQ(mode.slices[7].testId(), "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000");
  EXPECT_EQ(mode.slices[8].testId(), "dis+4_8_10000");
  EXPECT_EQ(mode.slices[8].timeLimitInDeciseconds(), 13501);

  // Eight failures and then a success put the proof in the very last fallback code, so the result
  // of the fallback has to reach the caller of chooseSchedule.
  RecordingMode succeeding({false, false, false, false, false, false, false, false, true});
  succeeding.setProfile(Property::UEQ, 0, 10);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(succeeding.chooseSchedule());
  // The text is dropped, but the call is needed to end the capture and give standard output back.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(succeeding.slices.size(), 9u);
}

// The wait status of a process that exits with `code` (signal 0) or is
// killed by `signal`. The process is a fresh program image, so no handler
// of this test program changes how a signal ends it.
int statusOf(int code, int signal) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    return -1;
  }
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    if (signal == 0) {
      std::string command = "exit " + std::to_string(code);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    } else {
      execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
    }
    // Reached only if exec failed. No case expects 126, so the test then fails on the status
    // instead of taking it for a real result.
    _exit(126);
  }
  // The parent's own copy of the write end has to go first; while it is open, the read below would
  // never see the end of the pipe.
  close(ready[1]);
  // The write end closes on exec: the child runs the new image from then on.
  char byte;
  // Nothing is ever written, so read blocks until the child's write end closes and then returns 0.
  while (read(ready[0], &byte, 1) > 0) {
  }
  close(ready[0]);
  if (signal != 0) {
    kill(child, signal);
  }
  int status = 0;
  // Waits again if a signal interrupted the call, as the status is filled in only when the child
  // has been collected.
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  return status;
}

// After a slice printed its proof whole, only a clean end (0, or 4 for a
// lost LaTeX file) stays as it is: every other end, an interrupt too, is a
// proof cut afterwards.
TEST(CASCModeStatusTest, ExitCodesAndSignalsOfASlice) {
  using End = CASCMode::SliceEnd;
  struct Case {
    int code;
    int signal;
    End end;
    End afterProof;
  };
  const End CUT = End::PROOF_CUT;
  // In the rows with a signal the code is not used, because the process is killed before it can
  // exit. Exit code 3 and SIGINT both count as an interrupt; the other signals give no proof, just
  // as the codes 1, 2, 5, 127 and 255 do.
  const Case cases[] = {
      {0, 0, End::PROOF, End::PROOF},       {1, 0, End::NO_PROOF, CUT},       {2, 0, End::NO_PROOF, CUT},
      {3, 0, End::INTERRUPTED, CUT},        {4, 0, End::PROOF_FILE_LOST, End::PROOF_FILE_LOST},
      {5, 0, End::NO_PROOF, CUT},           {127, 0, End::NO_PROOF, CUT},     {255, 0, End::NO_PROOF, CUT},
      {0, SIGINT, End::INTERRUPTED, CUT},   {0, SIGKILL, End::NO_PROOF, CUT}, {0, SIGSEGV, End::NO_PROOF, CUT},
      {0, SIGHUP, End::NO_PROOF, CUT},      {0, SIGTERM, End::NO_PROOF, CUT}, {0, SIGABRT, End::NO_PROOF, CUT},
      {0, SIGQUIT, End::NO_PROOF, CUT},     {0, SIGXFSZ, End::NO_PROOF, CUT},
  };
  // This test does not use the fixture, so it keeps its own copy of the global options.
  Options saved = *globalContext.options;
  // The report names the problem without directory and ending: "Problems/PUZ001-1.p" appears as
  // PUZ001-1.
  globalContext.options->setInputFile("Problems/PUZ001-1.p");
  for (const Case& c : cases) {
    int status = statusOf(c.code, c.signal);
    SCOPED_TRACE("exit code " + std::to_string(c.code) + " signal " + std::to_string(c.signal));
    if (c.signal == 0) {
      // Makes sure that the process ended the way the row says before CASCMode is asked to judge
      // it.
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), c.code);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      ASSERT_EQ(WTERMSIG(status), c.signal);
    }
    EXPECT_EQ(CASCMode::sliceEnd(status), c.end);
    testing::internal::CaptureStderr();
    // Takes the end from the table, not the one just computed, so a mistake in sliceEnd does not
    // show up here a second time.
    EXPECT_EQ(CASCMode::endAfterProof(c.end, status), c.afterProof);
    std::string report = testing::internal::GetCapturedStderr();
    // sigabbrev_np, a GNU extension, returns the name without its prefix, such as "INT", so "SIG"
    // is put in front. A report is expected only where the proof counts as cut; exit codes 0 and 4
    // must leave standard error empty.
    std::string how = c.signal == 0 ? "with exit code " + std::to_string(c.code)
                                    : std::string("by signal SIG") + sigabbrev_np(c.signal);
    EXPECT_EQ(report, c.afterProof == CUT ? "The slice that printed the proof of PUZ001-1 ended " + how + " after it\n"
                                           : "");
  }
  *globalContext.options = saved;
  // A stopped process (as a wait with WUNTRACED reports it) is no proof.
  EXPECT_EQ(CASCMode::sliceEnd(0x7f | (SIGSTOP << 8)), End::NO_PROOF);
}

} // namespace
