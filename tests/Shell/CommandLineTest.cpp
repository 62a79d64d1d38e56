/*
 * Feeds argument lists to the command line reader and checks the options they set or the error
 * they end in. Words are read in pairs, a name after one or two dashes and then its value, and
 * each pair takes effect as it is read. Constraints between options are checked only after the
 * last pair. A version request in the place of a name ends the process, so it is tested in a child
 * process.
 */
#include "Shell/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OptionsTestSupport.hpp"
#include "Shell/Options.hpp"

using OptionsTestSupport::userErrorOf;
using Shell::CommandLine;
using Shell::Options;

namespace {

// Interprets the words as the arguments after the program name; the
// result is the error message or "<no error>".
std::string interpret(Options& options, std::vector<std::string> words) {
  // argv points into `program` and `words`, which live until the call returns. The words are taken
  // by value to give the reader writable characters.
  std::vector<char*> argv;
  std::string program = "talvoro";
  argv.push_back(&program[0]);
  for (std::string& word : words) {
    argv.push_back(&word[0]);
  }
  return userErrorOf([&] { CommandLine(static_cast<int>(argv.size()), argv.data()).interpret(options); });
}

TEST(CommandLineTest, NoArgumentsLeaveTheDefaults) {
  Options options;
  EXPECT_EQ(interpret(options, {}), "<no error>");
  EXPECT_EQ(options.encodeStrategyCode(), "lrs+10_1_600");
}

TEST(CommandLineTest, PairsAfterOneOrTwoDashes) {
  Options options;
  // 1.5 minutes are 90 seconds, or 900 deciseconds. The value -10 is accepted despite its dash,
  // and of the two values for sos the later one wins.
  EXPECT_EQ(interpret(options, {"-time_limit", "1.5m", "--selection", "-10", "-sos", "on", "--sos", "off", "-nwc",
                                "3", "--test_id", "--version"}),
            "<no error>");
  EXPECT_EQ(options.timeLimitInDeciseconds(), 900);
  EXPECT_EQ(options.selection(), -10);
  EXPECT_FALSE(options.sos());
  EXPECT_FLOAT_EQ(options.nongoalWeightCoefficient(), 3.0f);
  // A value is never taken for a name, not even "--version".
  EXPECT_EQ(options.testId(), "--version");
}

TEST(CommandLineTest, Failures) {
  // One dash accepts short and long names, two dashes long names only: -t is known but --t is not.
  // A missing value is reported with the dashes as typed, a wrong value without them.
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"-t"}, "no value specified for option -t"},
      {{"-t", "60", "--time_limit"}, "no value specified for option --time_limit"},
      {{"-t", "60", "input.p"}, "option name expected, input.p found"},
      {{"input.p"}, "option name expected, input.p found"},
      {{"--t", "60"}, "t is not a valid option"},
      {{"-", "60"}, " is not a valid option"},
      {{"--", "60"}, " is not a valid option"},
      {{"-s", "-1011"}, "wrong value (-1011) for s"},
      {{"--selection", "-1011"}, "wrong value (-1011) for selection"},
      {{"-ecs", "on"},
       "Empty clause subsumption cannot be performed when SAT solver is used for handling empty clauses"},
      // A failing pair ends the reading before the constraints are checked.
      {{"-ecs", "on", "-t", "x"}, "wrong value for time limit: x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Options options;
    EXPECT_EQ(interpret(options, c.words), c.message);
  }
}

TEST(CommandLineTest, EarlierPairsStaySet) {
  Options options;
  // The stray word stops the reading, so -t and -fs have taken effect while -bd after it has not,
  // and backward demodulation keeps its default.
  EXPECT_EQ(interpret(options, {"-t", "60", "-fs", "off", "input.p", "-bd", "off"}),
            "option name expected, input.p found");
  EXPECT_EQ(options.timeLimitInDeciseconds(), 600);
  EXPECT_FALSE(options.forwardSubsumption());
  EXPECT_EQ(options.backwardDemodulation(), Options::Demodulation::ALL);
}

TEST(CommandLineDeathTest, VersionEndsTheProcessWhereverANameMayStand) {
  Options options;
  // The process ends with code 0 before the unknown name -zz is read.
  EXPECT_EXIT(interpret(options, {"-t", "60", "--version", "-zz", "1"}), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(interpret(options, {"--version"}), ::testing::ExitedWithCode(0), "");
}

} // namespace
