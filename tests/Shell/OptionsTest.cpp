/*
 * Checks how option values travel from text to typed values and back: setting by short or long
 * name, error texts for bad input, times, file names, copying, printing, and the checks made on
 * the settings as a whole. Many cases are table rows, and those that set options use a fresh
 * Options object, so that no setting leaks into the next row. Errors are collected by userErrorOf,
 * which gives "<no error>" when the call succeeds, and results are read back as text with valueOf
 * or through the accessors. Two tests change process-wide state, the TPTP environment variable and
 * Shell::randomSeed, and must put it back.
 */
#include "Shell/Options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "OptionsTestSupport.hpp"

using OptionsTestSupport::userErrorOf;
using OptionsTestSupport::valueOf;
using Shell::Options;

namespace {

// One attempt to set an option. The name typed and the option read back are kept apart, since rows
// with an unknown name such as xyz still need a real option, here time_limit, to show that nothing
// changed.
struct SetCase {
  bool shortForm;        // setByShortName rather than setByLongName
  const char* name;      // as typed
  const char* value;
  const char* option;    // long name of the option to read back
  const char* expected;  // its value text afterwards, or the error message
  bool fails;
};

// The limits differ by option: naming stops at 32767, inequality_splitting at 2147483647, and
// lrs_first_time_check takes negative numbers. Many messages repeat the name as typed, s or
// selection, but those for sine_tolerance, unimplemented values, times and ratios have a wording
// that does not depend on it.
const SetCase SET_CASES[] = {
    // selection: the accepted set, messages with the name as typed
    {true, "s", "1011", "selection", "1011", false},
    {true, "s", "-1010", "selection", "-1010", false},
    {true, "s", "-1011", "selection", "wrong value (-1011) for s", true},
    {false, "selection", "-1011", "selection", "wrong value (-1011) for selection", true},
    {true, "s", "5", "selection", "wrong value (5) for s", true},
    {true, "s", "ten", "selection", "wrong value (ten) for s", true},
    // naming and other unsigned options
    {true, "nm", "32767", "naming", "32767", false},
    {true, "nm", "32768", "naming", "wrong value (32768) for nm", true},
    {false, "naming", "-1", "naming", "wrong value (-1) for naming", true},
    {true, "is", "2147483647", "inequality_splitting", "2147483647", false},
    {true, "is", "2147483648", "inequality_splitting", "wrong value (2147483648) for is", true},
    {false, "max_active", "2147483647", "max_active", "2147483647", false},
    {true, "m", "-5", "memory_limit", "wrong value (-5) for m", true},
    {false, "lrs_first_time_check", "-5", "lrs_first_time_check", "-5", false},
    {false, "lrs_first_time_check", "1.5", "lrs_first_time_check", "wrong value (1.5) for lrs_first_time_check",
     true},
    // floats
    {true, "nwc", "0.5", "nongoal_weight_coefficient", "0.5", false},
    {true, "nwc", "2.0", "nongoal_weight_coefficient", "2", false},
    {true, "nwc", "0", "nongoal_weight_coefficient", "wrong value (0) for nwc", true},
    {true, "nwc", "-1", "nongoal_weight_coefficient", "wrong value (-1) for nwc", true},
    {true, "nwc", "abc", "nongoal_weight_coefficient", "wrong value (abc) for nwc", true},
    {true, "st", "0", "sine_tolerance", "0", false},
    {true, "st", "1", "sine_tolerance", "1", false},
    {true, "st", "1.25", "sine_tolerance", "1.25", false},
    {true, "st", "0.5", "sine_tolerance", "sine_tolerance value must be a float number greater than or equal to 1",
     true},
    {true, "st", "-2", "sine_tolerance", "sine_tolerance value must be a float number greater than or equal to 1",
     true},
    {true, "st", "x", "sine_tolerance", "sine_tolerance value must be a float number greater than or equal to 1",
     true},
    // times
    {true, "t", "10m", "time_limit", "600", false},
    {true, "t", "60.5", "time_limit", "60.5", false},
    {true, "t", "x", "time_limit", "wrong value for time limit: x", true},
    {true, "stl", "", "simulated_time_limit", "wrong value for time limit: ", true},
    {false, "simulated_time_limit", "2h", "simulated_time_limit", "7200", false},
    // age-weight ratio
    {true, "awr", "5", "age_weight_ratio", "1:5", false},
    {true, "awr", "3:2", "age_weight_ratio", "3:2", false},
    {true, "awr", "0:-1", "age_weight_ratio", "0:-1", false},
    {true, "awr", "a:2", "age_weight_ratio", "wrong value for age-weight ratio: a:2", true},
    {true, "awr", "3:", "age_weight_ratio", "wrong value for age-weight ratio: 3:", true},
    {true, "awr", "1:2:3", "age_weight_ratio", "wrong value for age-weight ratio: 1:2:3", true},
    // words
    {true, "p", "unknown", "proof", "wrong value (unknown) for p", true},
    {false, "proof", "proofcheck", "proof", "proofcheck", false},
    {true, "erd", "on", "equality_resolution_with_deletion",
     "equality_resolution_with_deletion is not implemented for value \"on\"", true},
    {true, "erd", "off", "equality_resolution_with_deletion", "off", false},
    {true, "gsp", "on", "general_splitting", "general_splitting is not implemented for value \"on\"", true},
    {false, "general_splitting", "input_only", "general_splitting", "input_only", false},
    // booleans
    {true, "fs", "off", "forward_subsumption", "off", false},
    {true, "fs", "yes", "forward_subsumption", "wrong value for fs: yes", true},
    {false, "forward_subsumption", "ON", "forward_subsumption", "wrong value for forward_subsumption: ON", true},
    {true, "sos", "on", "sos", "on", false},
    {false, "sos", "on", "sos", "on", false},
    // one dash takes long names too
    {true, "time_limit", "5s", "time_limit", "5", false},
    // names and read-only options
    {false, "xyz", "1", "time_limit", "xyz is not a valid option", true},
    {true, "xyz", "1", "time_limit", "xyz is not a valid option", true},
    {false, "t", "60", "time_limit", "t is not a valid option", true},
    {false, "problem_name", "x", "problem_name", "wrong value (x) for problem_name", true},
    {false, "thanks", "a b", "thanks", "a b", false},
};

TEST(OptionsTest, SettingByName) {
  for (const SetCase& c : SET_CASES) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    Options options;
    // Taken before the attempt, so that a failing row can show that the old value survived: after
    // s=-1011 is refused, selection still reads 10.
    std::string before = valueOf(options, c.option);
    std::string error = userErrorOf([&] {
      if (c.shortForm) {
        options.setByShortName(c.name, c.value);
      } else {
        options.setByLongName(c.name, c.value);
      }
    });
    if (c.fails) {
      EXPECT_EQ(error, c.expected);
      EXPECT_EQ(valueOf(options, c.option), before);
    } else {
      EXPECT_EQ(error, "<no error>");
      EXPECT_EQ(valueOf(options, c.option), c.expected);
    }
  }
}

TEST(OptionsTest, IndexOutOfRangeIsAWrongValue) {
  Options options;
  // 87 is the first index past the table, whose last option has index 86. The name passed along
  // appears in the message as given.
  EXPECT_EQ(userErrorOf([&] { options.setByIndex(87, "x", "1"); }), "wrong value (1) for x");
  EXPECT_EQ(userErrorOf([&] { options.setByIndex(-1, "y", "2"); }), "wrong value (2) for y");
}

TEST(OptionsTest, TypedValuesReachTheAccessors) {
  Options options;
  options.setByShortName("awr", "3:2");
  options.setByShortName("t", "1.5m");
  options.setByShortName("nwc", "0.5");
  options.setByShortName("m", "4000");
  options.setByShortName("spl", "off");
  options.setByLongName("lrs_first_time_check", "-7");
  EXPECT_EQ(options.ageRatio(), 3);
  EXPECT_EQ(options.weightRatio(), 2);
  EXPECT_EQ(options.timeLimitInDeciseconds(), 900);
  EXPECT_FLOAT_EQ(options.nongoalWeightCoefficient(), 0.5f);
  EXPECT_EQ(options.memoryLimit(), 4000u);
  EXPECT_EQ(options.splitting(), Options::Splitting::OFF);
  EXPECT_EQ(options.lrsFirstTimeCheck(), -7);
}

TEST(OptionsTest, TimeValues) {
  // Times are counted in tenths of a second and rounded to the nearest, halves away from zero:
  // 60.55 gives 605.5 and so 606, -0.05 gives -0.5 and so -1, while 0.04 falls to 0. A unit
  // without a number, "s", counts as 0. The exponent form is accepted, and 1e8 gives 1000000000,
  // which still fits a 32-bit int.
  const struct {
    const char* text;
    int deciseconds;
  } cases[] = {
      {"60", 600},        {"10m", 6000},      {"5s", 50},        {"1.5m", 900},   {"2h", 72000},
      {"1d", 864000},     {"0.05", 1},        {"-0.05", -1},     {"0.04", 0},     {"60.55", 606},
      {"s", 0},           {"1e2", 1000},      {"1e8", 1000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Options::parseTime(c.text), c.deciseconds);
  }
  // With the 7 this makes 127 characters, which is still accepted. The same number with one more
  // zero, 128 characters, is among the refused texts below, so the length is limited and not only
  // the value.
  std::string longest(126, '0');
  EXPECT_EQ(Options::parseTime(longest + "7"), 70);
  for (const std::string& bad : {std::string(""), std::string("x"), std::string("5x"), std::string("m5"),
                                 std::string("1e30"), std::string("nan"), longest + "07"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(userErrorOf([&] { Options::parseTime(bad); }), "wrong value for time limit: " + bad);
  }
}

TEST(OptionsTest, NegativeTimeReadsBack) {
  Options options;
  options.setByShortName("stl", "-5.5");
  EXPECT_EQ(options.simulatedTimeLimit(), -55);
  EXPECT_EQ(valueOf(options, "simulated_time_limit"), "-5.5");
  Options copy;
  copy.setByShortName("stl", valueOf(options, "simulated_time_limit"));
  EXPECT_EQ(copy.simulatedTimeLimit(), -55);
}

TEST(OptionsTest, GlobalConstraintsInOrder) {
  // When a row breaks more than one rule, the message shows which is tested first. With ssec, ecs
  // and swb on, BDDs are still on by default, so the swb rule is broken as well, yet the
  // subsumption message wins.
  const struct {
    const char* settings;  // "name value" pairs, blank separated
    const char* message;
  } cases[] = {
      {"", ""},
      {"ssec off ecs on", ""},
      {"ssec on ecs on swb on", "Empty clause subsumption cannot be performed when SAT solver is used for handling "
                                "empty clauses"},
      {"swb on", "Splitting with blocking cannot be used with BDDs enabled (the \"propositional_to_bdd\" option)"},
      {"ptb off bms on spl off swb on",
       "BDD marking subsumption cannot be used without BDDs enabled (the \"propositional_to_bdd\" option)"},
      {"ptb off spl off swb on", "Splitting with blocking can be used only with splitting without backtracking"},
      {"ptb off swb on", ""},
      {"spl backtracking", "Backtracking splitting cannot be used unless all BDD related options are disabled"},
      {"spl backtracking ptb off", ""},
      {"interpreted_simplification on",
       "Interpreted simplification can only be used together with interpreted evaluation"},
      {"interpreted_simplification on interpreted_evaluation on", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Options options;
    std::istringstream words(c.settings);
    std::string name, value;
    // Reads two words at a time, so the empty text sets nothing and checks the defaults.
    // setByShortName also takes the long names used in the last rows.
    while (words >> name >> value) {
      options.setByShortName(name, value);
    }
    std::string error = userErrorOf([&] { options.checkGlobalConstraints(); });
    EXPECT_EQ(error, *c.message ? c.message : "<no error>");
  }
}

TEST(OptionsTest, Completeness) {
  EXPECT_TRUE(Options().isComplete());
  // Each row sets one option on top of the complete defaults, so the answer depends on that value
  // alone. Values of one option can differ: equality_proxy on keeps completeness but R loses it,
  // and selection -11 keeps it but -1010 loses it.
  const struct {
    const char* name;
    const char* value;
    bool complete;
  } cases[] = {
      {"ep", "on", true},     {"ep", "R", false},     {"ep", "RS", false},    {"ep", "RST", false},
      {"erd", "off", true},   {"lcm", "reverse", false}, {"lcm", "predicate", true},
      {"s", "-11", true},     {"s", "1002", false},   {"s", "-1010", false},  {"sos", "on", false},
      {"sfv", "off", false},  {"max_weight", "1", false}, {"flr", "on", false},
      {"interpreted_evaluation", "on", false},        {"ss", "axioms", false}, {"ss", "included", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    Options options;
    options.setByShortName(c.name, c.value);
    EXPECT_EQ(options.isComplete(), c.complete);
  }
}

TEST(OptionsTest, ProblemNameFromInputFile) {
  // The name is what follows the last slash, less its last extension: x.tar.gz gives x.tar. The
  // dot in dir.d belongs to the directory and plays no part. An empty file name leaves the
  // default, unknown.
  const struct {
    const char* file;
    const char* problem;
  } cases[] = {
      {"Problems/SET/SET001-1.p", "SET001-1"},
      {"example", "example"},
      {"dir.d/example", "example"},
      {"/abs/x.tar.gz", "x.tar"},
      {"", "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Options options;
    options.setByLongName("input_file", c.file);
    EXPECT_EQ(options.inputFile(), c.file);
    EXPECT_EQ(options.problemName(), c.problem);
  }
  // An empty name clears the input file but leaves the problem name derived from the earlier one.
  Options options;
  options.setInputFile("a/b.p");
  options.setInputFile("");
  EXPECT_EQ(options.problemName(), "b");
  EXPECT_EQ(options.inputFile(), "");
}

TEST(OptionsTest, IncludeFileNames) {
  const char* saved = std::getenv("TPTP");
  // The text is copied because the pointer from getenv may be invalid once the variable is changed
  // below. Afterwards saved serves only to tell a variable that was unset from one that was empty.
  std::string savedValue = saved ? saved : "";

  Options options;
  // A relative name goes under the include option if that is set, else under the TPTP directory,
  // else under the current directory; an absolute name is left alone. The variable has to go
  // first, or the ./ case would depend on the caller's environment.
  unsetenv("TPTP");
  EXPECT_EQ(options.includeFileName("Axioms/SET001-0.ax"), "./Axioms/SET001-0.ax");
  EXPECT_EQ(options.includeFileName("/abs/a.ax"), "/abs/a.ax");
  setenv("TPTP", "/tptp", 1);
  EXPECT_EQ(options.includeFileName("Axioms/SET001-0.ax"), "/tptp/Axioms/SET001-0.ax");
  options.setByLongName("include", "/inc");
  EXPECT_EQ(options.includeFileName("Axioms/SET001-0.ax"), "/inc/Axioms/SET001-0.ax");

  // The checks above are not fatal ones, so this point is reached even when they fail, and later
  // tests see the environment as it was.
  if (saved) {
    setenv("TPTP", savedValue.c_str(), 1);
  } else {
    unsetenv("TPTP");
  }
}

TEST(OptionsTest, CopiesAreIndependent) {
  Options original;
  original.setByShortName("t", "30");
  original.setByLongName("thanks", "Everyone");
  Options copy(original);
  copy.setByShortName("t", "40");
  copy.setByLongName("thanks", "Nobody");
  EXPECT_EQ(original.timeLimitInDeciseconds(), 300);
  EXPECT_EQ(original.thanks(), "Everyone");
  EXPECT_EQ(copy.timeLimitInDeciseconds(), 400);
  EXPECT_EQ(OptionsTestSupport::allValuesButTestId(Options(original)),
            OptionsTestSupport::allValuesButTestId(original));
}

TEST(OptionsTest, OptionsText) {
  Options options;
  options.setByShortName("nwc", "2.5");
  std::ostringstream out;
  options.output(out);
  std::string text = out.str();
  EXPECT_EQ(text.compare(0, 31, "=========== Options ==========\n"), 0);
  // The line breaks inside the searched texts pin whole lines and their neighbours: the first two
  // options stand together, an empty value still gets its name and =, and xml_output comes last
  // before the footer.
  EXPECT_NE(text.find("\nage_weight_ratio=1:1\narity_check=off\n"), std::string::npos);
  EXPECT_NE(text.find("\ndecode=\n"), std::string::npos);
  EXPECT_NE(text.find("\nnongoal_weight_coefficient=2.5\n"), std::string::npos);
  EXPECT_NE(text.find("\nxml_output=off\n======= End of options =======\n"), std::string::npos);
  size_t lines = 0;
  for (char c : text) {
    lines += c == '\n';
  }
  // One line for each of the 87 options, plus header and footer.
  EXPECT_EQ(lines, 89u);
}

// A problem file's directive may set any option except those that name a
// file to write, also through a strategy code; the user may set them all.
TEST(OptionsTest, DirectiveCannotChooseFilesToWrite) {
  // The two decode rows carry a refused option inside a strategy code. The short name l is
  // reported as log_file, so the refusal goes by the option and not by its spelling.
  const struct {
    const char* name;
    const char* value;
    const char* error;
  } refused[] = {
      {"latex_output", "/home/user/.profile", "option latex_output names a file to write and cannot be set from a problem file"},
      {"log_file", "x", "option log_file names a file to write and cannot be set from a problem file"},
      {"xml_output", "x", "option xml_output names a file to write and cannot be set from a problem file"},
      {"decode", "lrs+10_1_l=/tmp/x_600",
       "option log_file names a file to write and cannot be set from a problem file"},
      {"decode", "lrs+10_1_fs=off:latex_output=/tmp/x_600",
       "option latex_output names a file to write and cannot be set from a problem file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    Options options;
    EXPECT_EQ(userErrorOf([&] { options.setFromDirective(c.name, c.value); }), c.error);
    EXPECT_EQ(options.latexOutput(), "off");
    EXPECT_EQ(options.logFile(), "off");
    EXPECT_EQ(options.xmlOutput(), "off");
    EXPECT_EQ(userErrorOf([&] { options.set(c.name, c.value); }), c.error);

    // The user's own setter takes the very same values. Nothing is compared, as an error raised
    // here would already fail the test.
    Options user;
    user.setByLongName(c.name, c.value);
  }

  Options options;
  options.setFromDirective("time_limit", "30");
  options.setFromDirective("decode", "dis+10_1_fs=off_600");
  EXPECT_EQ(options.saturationAlgorithm(), Options::SaturationAlgorithm::DISCOUNT);
  EXPECT_FALSE(options.forwardSubsumption());
  // A directive takes long names only, so t is unknown here although setByShortName accepts it.
  EXPECT_EQ(userErrorOf([&] { options.setFromDirective("t", "30"); }), "t is not a valid option");

  Options user;
  user.setByShortName("l", "/tmp/log");
  user.setByLongName("latex_output", "/tmp/out.tex");
  // The option name in the code contains an underscore itself, and the value ends where the final
  // _600 begins. The log and LaTeX files set before keep their values.
  user.decodeStrategyCode("lrs+10_1_xml_output=/tmp/out.xml_600");
  EXPECT_EQ(user.logFile(), "/tmp/log");
  EXPECT_EQ(user.latexOutput(), "/tmp/out.tex");
  EXPECT_EQ(user.xmlOutput(), "/tmp/out.xml");
}

} // namespace

// Options made after the driver has set the process-wide seed default to
// that seed; those made before keep theirs.
TEST(OptionsTest, RandomSeedDefaultIsTheProcessSeed) {
  unsigned saved = Shell::randomSeed;
  Shell::randomSeed = 1;
  Shell::Options earlier;
  Shell::randomSeed = 7;
  Shell::Options later;
  Shell::randomSeed = saved;
  EXPECT_EQ(1u, earlier.randomSeed());
  EXPECT_EQ(7u, later.randomSeed());
  // A copy takes the seed from its source, not from the process-wide value, which has been put
  // back by now.
  EXPECT_EQ(7u, Shell::Options(later).randomSeed());
}
