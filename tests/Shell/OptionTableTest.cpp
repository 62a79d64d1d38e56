/*
 * Checks the table that describes the options against a second, hand-kept list of names, short
 * names and default texts, and against what a fresh Options object reads back. An option's
 * position is its index in both, so the lists are walked in parallel after their lengths are
 * compared. Further tests go through the sorted short names, set the words that word options
 * accept, and pin which options name a file to write. An option added to the table needs a row at
 * the same position in EXPECTED, and its short name a place in EXPECTED_SHORT_NAMES.
 */
#include "Shell/OptionTable.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "OptionsTestSupport.hpp"
#include "Shell/Options.hpp"

using OptionsTestSupport::userErrorOf;
using OptionsTestSupport::valueOf;
using Shell::OptionDescriptor;
using Shell::Options;
using Shell::OptionTable;

namespace {

// One row of the hand-kept list. Its position stands for the option index, so the rows must follow
// the byte order of the long names, as the table does.
struct ExpectedOption {
  const char* name;
  const char* shortName;  // "" for none
  const char* defaultText;  // as the option's value text writes it
};

// The options as the users know them: names and defaults, in index order.
// Kept apart from the table so that a slip in either shows.
const ExpectedOption EXPECTED[] = {
      {"age_weight_ratio", "awr", "1:1"},
      {"arity_check", "", "off"},
      {"backward_demodulation", "bd", "all"},
      {"backward_subsumption", "bs", "on"},
      {"backward_subsumption_resolution", "bsr", "off"},
      {"bdd_marking_subsumption", "bms", "off"},
      {"condensation", "cond", "off"},
      {"decode", "", ""},
      {"demodulation_redundancy_check", "drc", "on"},
      {"empty_clause_subsumption", "ecs", "off"},
      {"equality_proxy", "ep", "off"},
      {"equality_resolution_with_deletion", "erd", "input_only"},
      {"forward_demodulation", "fd", "all"},
      {"forward_literal_rewriting", "flr", "off"},
      {"forward_subsumption", "fs", "on"},
      {"forward_subsumption_resolution", "fsr", "on"},
      {"function_definition_elimination", "fde", "all"},
      {"general_splitting", "gsp", "off"},
      {"include", "", ""},
      {"increasedNumeralWeight", "", "off"},
      {"inequality_splitting", "is", "3"},
      {"input_file", "", ""},
      {"input_syntax", "", "tptp"},
      {"interpreted_evaluation", "", "off"},
      {"interpreted_simplification", "", "off"},
      {"latex_output", "", "off"},
      {"literal_comparison_mode", "lcm", "standard"},
      {"log_file", "l", "off"},
      {"lrs_first_time_check", "", "5"},
      {"lrs_weight_limit_only", "lwlo", "off"},
      {"max_active", "", "0"},
      {"max_answers", "", "1"},
      {"max_inference_depth", "", "0"},
      {"max_passive", "", "0"},
      {"max_weight", "", "0"},
      {"memory_limit", "m", "3000"},
      {"mode", "", "talvoro"},
      {"name_prefix", "", ""},
      {"naming", "nm", "8"},
      {"nongoal_weight_coefficient", "nwc", "1"},
      {"nonliterals_in_clause_weight", "nicw", "off"},
      {"normalize", "n", "off"},
      {"output_axiom_names", "", "off"},
      {"problem_name", "", "unknown"},
      {"proof", "p", "on"},
      {"proof_checking", "pc", "off"},
      {"propositional_to_bdd", "ptb", "on"},
      {"random_seed", "", "1"},
      {"row_variable_max_length", "", "2"},
      {"sat_solver_for_empty_clause", "ssec", "on"},
      {"sat_solver_with_naming", "sswn", "off"},
      {"sat_solver_with_subsumption_resolution", "sswsr", "off"},
      {"saturation_algorithm", "sa", "lrs"},
      {"selection", "s", "10"},
      {"show_active", "", "off"},
      {"show_definitions", "", "off"},
      {"show_interpolant", "", "off"},
      {"show_new", "", "off"},
      {"show_new_propositional", "", "off"},
      {"show_options", "", "off"},
      {"show_passive", "", "off"},
      {"show_skolemisations", "", "off"},
      {"show_symbol_elimination", "", "off"},
      {"simulated_time_limit", "stl", "0"},
      {"sine_depth", "sd", "0"},
      {"sine_generality_threshold", "sgt", "0"},
      {"sine_selection", "ss", "off"},
      {"sine_tolerance", "st", "1"},
      {"sos", "sos", "off"},
      {"split_add_ground_negation", "sagn", "on"},
      {"split_at_activation", "sac", "off"},
      {"split_goal_only", "sgo", "off"},
      {"split_input_only", "sio", "on"},
      {"split_positive", "spo", "off"},
      {"splitting", "spl", "nobacktracking"},
      {"splitting_with_blocking", "swb", "off"},
      {"statistics", "", "full"},
      {"superposition_from_variables", "sfv", "on"},
      {"symbol_precedence", "sp", "arity"},
      {"test_id", "", "unspecified_test"},
      {"thanks", "", "Zorna"},
      {"theory_axioms", "", "off"},
      {"time_limit", "t", "60"},
      {"time_statistics", "", "off"},
      {"unused_predicate_definition_removal", "updr", "on"},
      {"weight_increment", "wi", "off"},
      {"xml_output", "", "off"},
};

// The short names sorted by byte value, not in option order: "bms" comes before "bs" although
// backward_subsumption precedes bdd_marking_subsumption. A prefix sorts first, as in "s", "sa",
// "sac".
const char* const EXPECTED_SHORT_NAMES[] = {
    "awr", "bd",  "bms", "bs",   "bsr",  "cond", "drc", "ecs",  "ep",   "erd",   "fd",  "fde", "flr",
    "fs",  "fsr", "gsp", "is",   "l",    "lcm",  "lwlo", "m",   "n",    "nicw",  "nm",  "nwc", "p",
    "pc",  "ptb", "s",   "sa",   "sac",  "sagn", "sd",  "sfv",  "sgo",  "sgt",   "sio", "sos", "sp",
    "spl", "spo", "ss",  "ssec", "sswn", "sswsr", "st", "stl",  "swb",  "t",     "updr", "wi"};

TEST(OptionTableTest, NamesAndDefaultsOfAllOptions) {
  // Fatal on purpose: the loop below runs to OPTION_COUNT and would read past the end of EXPECTED
  // if a row were missing.
  ASSERT_EQ(sizeof(EXPECTED) / sizeof(EXPECTED[0]), static_cast<size_t>(Options::OPTION_COUNT));
  // One object with nothing set serves all rows. Its random_seed reads "1" only while
  // Shell::randomSeed is 1 at this point, so a test that changes that global has to restore it.
  Options defaults;
  for (int index = 0; index < Options::OPTION_COUNT; index++) {
    const OptionDescriptor& row = OptionTable::row(index);
    const ExpectedOption& expected = EXPECTED[index];
    SCOPED_TRACE(expected.name);
    EXPECT_STREQ(row.name, expected.name);
    EXPECT_STREQ(row.shortName ? row.shortName : "", expected.shortName);
    EXPECT_EQ(valueOf(defaults, expected.name), expected.defaultText);
    // A row may come without a default text; then only the value read from the fresh Options above
    // is checked.
    if (row.defaultValue) {
      EXPECT_STREQ(row.defaultValue, expected.defaultText);
    }
    EXPECT_EQ(OptionTable::findLongName(expected.name), index);
    // Strict order against the row before also rules out duplicate names. The order is by bytes:
    // "include" precedes "increasedNumeralWeight" because l comes before r.
    if (index > 0) {
      EXPECT_LT(std::strcmp(OptionTable::row(index - 1).name, row.name), 0);
    }
  }
}

TEST(OptionTableTest, ShortNamesInByteOrderMapToTheirOptions) {
  // 51 is the number of entries in EXPECTED_SHORT_NAMES, so a new short name changes the array,
  // this count and the loop bound together.
  ASSERT_EQ(OptionTable::shortNameCount(), 51);
  for (int position = 0; position < 51; position++) {
    const char* name = EXPECTED_SHORT_NAMES[position];
    SCOPED_TRACE(name);
    int index = OptionTable::optionOfShortName(position);
    EXPECT_STREQ(OptionTable::row(index).shortName, name);
    EXPECT_EQ(OptionTable::findShortName(name), index);
  }
  // The two lookups do not fall back on each other: a long name is unknown as a short one, and the
  // reverse. The empty string finds nothing, even though there are options without a short name.
  EXPECT_EQ(OptionTable::findShortName("time_limit"), -1);
  EXPECT_EQ(OptionTable::findShortName(""), -1);
  EXPECT_EQ(OptionTable::findLongName("t"), -1);
}

// Every word of every word list is accepted and read back; the enum of a
// few options follows the word's position.
TEST(OptionTableTest, EveryWordOfEveryListSetsItsPosition) {
  for (int index = 0; index < Options::OPTION_COUNT; index++) {
    const OptionDescriptor& row = OptionTable::row(index);
    if (row.kind != OptionDescriptor::Kind::WORD) {
      continue;
    }
    for (int position = 0; position < row.words->count; position++) {
      std::string word = row.words->words[position];
      SCOPED_TRACE(std::string(row.name) + "=" + word);
      Options options;
      // On a row with this check, "on" is refused with an error and cannot be read back, so it is
      // left out here; the refusal itself is tested in OptionsTest.cpp with erd and gsp.
      if (row.check == OptionDescriptor::Check::ON_NOT_IMPLEMENTED && word == "on") {
        continue;
      }
      options.setByLongName(row.name, word);
      EXPECT_EQ(valueOf(options, row.name), word);
    }
    Options options;
    EXPECT_EQ(userErrorOf([&] { options.setByLongName(row.name, "nonsense"); }),
              std::string("wrong value (nonsense) for ") + row.name);
  }

  // The loop above compares texts only, and these could agree even if the enumerators stood in
  // another order than the words. The accessors below tie some of the words to their enumerators.
  Options options;
  options.setByLongName("mode", "spider");
  EXPECT_EQ(options.mode(), Options::Mode::SPIDER);
  options.setByLongName("equality_proxy", "RST");
  EXPECT_EQ(options.equalityProxy(), Options::EqualityProxy::RST);
  options.setByLongName("proof", "tptp");
  EXPECT_EQ(options.proof(), Options::Proof::TPTP);
  options.setByLongName("statistics", "none");
  EXPECT_EQ(options.statistics(), Options::StatisticsLevel::NONE);
  options.setByLongName("symbol_precedence", "reverse_arity");
  EXPECT_EQ(options.symbolPrecedence(), Options::SymbolPrecedence::REVERSE_ARITY);
  options.setByLongName("backward_subsumption", "unit_only");
  EXPECT_EQ(options.backwardSubsumption(), Options::Subsumption::UNIT_ONLY);
}

// Only the options whose value names a file the prover writes are marked.
TEST(OptionTableTest, FileWritingOptions) {
  // Names are gathered in index order with a blank after each, so the comparison fails for an
  // option marked by mistake as well as for a lost mark. OptionsTest.cpp checks that a problem
  // file's directive cannot set these three.
  std::string marked;
  for (int index = 0; index < Options::OPTION_COUNT; index++) {
    if (OptionTable::row(index).writesFile) {
      marked += std::string(OptionTable::row(index).name) + " ";
    }
  }
  EXPECT_EQ(marked, "latex_output log_file xml_output ");
}

} // namespace
