/*
 * Checks the translation between Options and a strategy code, a single string that holds the
 * algorithm, a signed selection, the age-weight ratio, optional name=value pairs and a time limit.
 * Decoding writes into an existing Options object, and encoding builds a string from one. The
 * tests first decode well-formed and faulty codes, then look at what an error leaves behind, then
 * encode, and finally run a list of codes through both directions.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OptionsTestSupport.hpp"
#include "Shell/OptionTable.hpp"
#include "Shell/Options.hpp"

using OptionsTestSupport::allValuesButTestId;
using OptionsTestSupport::userErrorOf;
using OptionsTestSupport::valueOf;
using Shell::Options;
using Shell::OptionTable;

namespace {

TEST(StrategyCodeTest, DecodesTheParts) {
  const std::string code = "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000";
  Options options;
  options.decodeStrategyCode(code);
  EXPECT_EQ(options.saturationAlgorithm(), Options::SaturationAlgorithm::DISCOUNT);
  EXPECT_EQ(options.selection(), 10);
  // A ratio given as one number is the weight part, with an age part of 1: "32" means 1:32. The
  // next code gives both parts, "3:2".
  EXPECT_EQ(options.ageRatio(), 1);
  EXPECT_EQ(options.weightRatio(), 32);
  EXPECT_FLOAT_EQ(options.nongoalWeightCoefficient(), 2.0f);
  EXPECT_TRUE(options.splitAtActivation());
  EXPECT_EQ(options.splitting(), Options::Splitting::BACKTRACKING);
  EXPECT_EQ(options.timeLimitInDeciseconds(), 10000);
  // The code does not mention normalization: decoding itself turns it on.
  EXPECT_TRUE(options.normalize());
  // The code is kept as it was written, including "2.0", which the encoder would write as "2".
  EXPECT_EQ(options.testId(), code);

  Options otter;
  otter.decodeStrategyCode("ott-1010_3:2_600");
  EXPECT_EQ(otter.saturationAlgorithm(), Options::SaturationAlgorithm::OTTER);
  EXPECT_EQ(otter.selection(), -1010);
  EXPECT_EQ(otter.ageRatio(), 3);
  EXPECT_EQ(otter.weightRatio(), 2);
  EXPECT_EQ(otter.timeLimitInDeciseconds(), 600);

  // An unacceptable or non-numeric selection is ignored.
  for (const char* ignored : {"dis-1011_1_300", "dis+x_1_300", "dis+_1_300"}) {
    SCOPED_TRACE(ignored);
    Options kept;
    // Differs from the default selection of 10, so the check below tells a selection left alone
    // from one reset to its default.
    kept.setByShortName("s", "3");
    kept.decodeStrategyCode(ignored);
    EXPECT_EQ(kept.selection(), 3);
    EXPECT_EQ(kept.timeLimitInDeciseconds(), 300);
  }

  // The time part is read as a time and divided by 10.
  Options seconds;
  seconds.decodeStrategyCode("lrs+10_1_60s");
  // "60s" is 600 deciseconds, and a tenth of that is 60. A bare 600 is read as 600 seconds, or
  // 6000 deciseconds, which gives 600: this is why a plain number in a code comes out as
  // deciseconds.
  EXPECT_EQ(seconds.timeLimitInDeciseconds(), 60);

  // A trailing colon ends the pairs; pair values may hold '_' and '='.
  Options trailing;
  trailing.decodeStrategyCode("dis+10_1_nwc=2:_600");
  EXPECT_FLOAT_EQ(trailing.nongoalWeightCoefficient(), 2.0f);
  Options underscore;
  // The time is what follows the last '_', so the one in input_only stays in its value. A pair is
  // split at its first '=', which leaves "a=b" as the value of thanks.
  underscore.decodeStrategyCode("lrs+10_1_erd=input_only:thanks=a=b_600");
  EXPECT_EQ(underscore.equalityResolutionWithDeletion(), Options::RuleActivity::INPUT_ONLY);
  EXPECT_EQ(underscore.thanks(), "a=b");
}

// Codes whose shape is wrong: an unknown algorithm, a missing sign, a missing or empty ratio, a
// pair without '=', or an empty pair. The message quotes the whole code, not the part at fault.
TEST(StrategyCodeTest, MalformedCodes) {
  for (const char* code : {"abc+10_1_600", "dis+10", "dis10_1_600", "dis+10__600", "dis_600", "lrs", "",
                           "di", "lrs+10_600", "dis+10_1_nwc_600", "dis+10_1_a:b=c_600", "dis+10_1_:_600"}) {
    SCOPED_TRACE(code);
    Options options;
    EXPECT_EQ(userErrorOf([&] { options.decodeStrategyCode(code); }), std::string("bad test id ") + code);
  }
}

// These codes have the right shape, but an option or value in them is refused, and the message of
// the option's setter arrives unchanged. In "dis+10_1_x" the last part is taken as the time, so
// the complaint is about the time limit and not about a pair without '='.
TEST(StrategyCodeTest, SetterMessagesPassThrough) {
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"dis+10_1_zz=1_600", "zz is not a valid option"},
      {"dis+10_1_s=7_600", "wrong value (7) for s"},
      {"dis+10_1_fs=yes_600", "wrong value for fs: yes"},
      {"dis+10_1_x", "wrong value for time limit: x"},
      {"dis+10_1_", "wrong value for time limit: "},
      {"dis+10_a_600", "wrong value for age-weight ratio: a"},
      {"dis+10_1_problem_name=p_600", "wrong value (p) for problem_name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Options options;
    EXPECT_EQ(userErrorOf([&] { options.decodeStrategyCode(c.code); }), c.message);
  }
}

// Decoding is not undone on an error, so a caller that catches one holds a partly changed object.
// The missing sign in the first code is reported only after the test id, normalization, algorithm
// and time have been set.
TEST(StrategyCodeTest, SettingsBeforeAnErrorStay) {
  Options options;
  EXPECT_NE(userErrorOf([&] { options.decodeStrategyCode("dis10_1_300"); }), "<no error>");
  EXPECT_TRUE(options.normalize());
  EXPECT_EQ(options.testId(), "dis10_1_300");
  EXPECT_EQ(options.saturationAlgorithm(), Options::SaturationAlgorithm::DISCOUNT);
  EXPECT_EQ(options.timeLimitInDeciseconds(), 300);

  Options pairs;
  // Pairs are applied from left to right: fs=off takes effect, zz=1 raises the error, and bd=off
  // is not reached, so backward demodulation keeps its default.
  EXPECT_NE(userErrorOf([&] { pairs.decodeStrategyCode("ott+10_1_fs=off:zz=1:bd=off_300"); }), "<no error>");
  EXPECT_FALSE(pairs.forwardSubsumption());
  EXPECT_EQ(pairs.backwardDemodulation(), Options::Demodulation::ALL);
}

TEST(StrategyCodeTest, Encodes) {
  // Options at their defaults are left out, while algorithm, selection, ratio and time are written
  // even then.
  EXPECT_EQ(Options().encodeStrategyCode(), "lrs+10_1_600");

  Options active;
  // This option is written under its long name, as it has no short one.
  active.setByLongName("show_active", "on");
  EXPECT_EQ(active.encodeStrategyCode(), "lrs+10_1_show_active=on_600");

  Options coefficient;
  coefficient.setByShortName("nwc", "2.5");
  EXPECT_EQ(coefficient.encodeStrategyCode(), "lrs+10_1_nwc=2.5_600");

  // Short names in their order, then long names; algorithm, selection,
  // ratio and time in their places; the options outside strategies never.
  Options mixed;
  // Set in an order unlike the expected one: thanks, fs, bd here become bd, fs, thanks in the
  // code.
  mixed.setByLongName("thanks", "x");
  mixed.setByLongName("forward_subsumption", "off");
  mixed.setByShortName("bd", "off");
  mixed.setByShortName("sa", "otter");
  mixed.setByShortName("s", "-1004");
  mixed.setByShortName("awr", "5:4");
  // 12.3 seconds, written as 123 deciseconds at the end of the code.
  mixed.setByShortName("t", "12.3");
  mixed.setByLongName("include", "/inc");
  mixed.setByLongName("input_file", "a/b.p");
  mixed.setByLongName("mode", "casc");
  mixed.setByLongName("test_id", "previous");
  EXPECT_EQ(mixed.encodeStrategyCode(), "ott-1004_5:4_bd=off:fs=off:thanks=x_123");
  // Encoding only reads the options; it does not store the new code as the test id.
  EXPECT_EQ(mixed.testId(), "previous");

  Options decoded;
  decoded.decodeStrategyCode("dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000");
  // The result is not the decoded text: n=on appears because decoding turned normalization on, and
  // 2.0 is written as 2.
  EXPECT_EQ(decoded.encodeStrategyCode(), "dis+10_32_n=on:nwc=2:sac=on:spl=backtracking_10000");
}

// Codes over every algorithm, signed selections, ratios and every short
// name; decoding what the encoder wrote restores every option.
const char* const ROUND_TRIP_CODES[] = {
    "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000",
    "lrs+10_1_600",
    "ott-1010_1_600",
    "lrs-1_3:2_bd=off:bs=unit_only:bsr=on_300",
    "dis+2_5:1_bms=on:cond=fast:drc=off_1200",
    "ott+1011_2_ecs=on:ep=RST:erd=off_50",
    "lrs+1002_1_fd=preordered:fde=unused:flr=on:fs=off:fsr=off_600",
    "dis-1003_4:3_gsp=input_only:is=5:l=off_900",
    "lrs+3_1_lcm=reverse:lwlo=on:m=2000:n=on_600",
    "ott-4_7_nicw=on:nm=64:p=tptp:pc=on:ptb=off_100",
    "dis+4_1_s=1004:sa=otter_600",
    "lrs+0_1_sagn=off:sd=2:sfv=off:sgo=on:sgt=10_600",
    "lrs-2_1_sio=off:sos=on:sp=occurrence:spo=on:ss=axioms_600",
    "dis-10_1_ssec=off:sswn=on:sswsr=on:st=1.5:stl=30_600",
    "ott+11_1_swb=on:updr=off:wi=on_600",
    "lrs-11_1_t=100:awr=9_600",
    "lrs-1004_1_show_active=on:thanks=Somebody_600",
    "dis+1_1_forward_subsumption=off:time_statistics=on_600",
    "ott-3_2:1_max_weight=100:sine_depth=3_36000",
    "lrs+0_0:0_600",
    "lrs+0_-2:7_600",
    "dis+10_1_nwc=2:_600",
    "lrs+10_1_lrs_first_time_check=-3:max_active=7:max_passive=8_600",
    "ott+1010_100:1_600",
    "dis-1002_1_stl=-5.5:random_seed=9:row_variable_max_length=4_20",
    "lrs+1003_1_statistics=brief:symbol_precedence=reverse_arity:input_syntax=simplify_600",
    "ott-3_1_erd=input_only:ep=R:proof=off:sine_selection=included_1",
    "dis+1_1_bd=preordered:fd=off:splitting=off:condensation=on_7",
};

// Compares option values rather than code strings, since the encoder may order or spell a code
// differently from the list. The test id is left out because it holds the decoded string, which
// can differ between the two objects.
TEST(StrategyCodeTest, RoundTrips) {
  for (const char* code : ROUND_TRIP_CODES) {
    SCOPED_TRACE(code);
    Options first;
    first.decodeStrategyCode(code);
    std::string encoded = first.encodeStrategyCode();
    Options second;
    second.decodeStrategyCode(encoded);
    EXPECT_EQ(allValuesButTestId(second), allValuesButTestId(first));
    // The encoder's own output is a fixed point: decoding and encoding it again gives the same
    // string.
    EXPECT_EQ(second.encodeStrategyCode(), encoded);
  }
}

// Guards the list above: a short name added to the option table fails here until some code in the
// list uses it.
TEST(StrategyCodeTest, RoundTripCodesUseEveryShortName) {
  std::set<std::string> used;
  for (std::string code : ROUND_TRIP_CODES) {
    for (size_t equals = code.find('='); equals != std::string::npos; equals = code.find('=', equals + 1)) {
      // A name begins after the nearest '_' or ':' before its '='. In "dis+10_32_nwc=2.0" these
      // stand at 9 and 13, which gives the three characters "nwc". A long name such as show_active
      // yields only "active".
      size_t nameStart = code.find_last_of("_:", equals);
      used.insert(code.substr(nameStart + 1, equals - nameStart - 1));
    }
  }
  for (int position = 0; position < OptionTable::shortNameCount(); position++) {
    const char* name = OptionTable::row(OptionTable::optionOfShortName(position)).shortName;
    EXPECT_TRUE(used.count(name)) << name;
  }
}

} // namespace
