/*
 * Holds the option table as compile-time data in three layers: arrays of words, WordList objects
 * over them, and rows that point to those lists and to member fields of Options. A caller goes
 * from a name to an index with findLongName or findShortName, then to the description with row,
 * whose kind tells how the value text is read and which member pointer is valid. The index is the
 * row's position, so inserting an option shifts the later ones, and Options::OPTION_COUNT has to
 * grow with the table.
 */
#ifndef SHELL_OPTION_TABLE_HPP
#define SHELL_OPTION_TABLE_HPP

#include "Shell/OptionDescriptor.hpp"
#include "Shell/Options.hpp"

namespace Shell {

// The one description of all options: a row per option in index order (the
// long names in byte order), with the word lists of the word-valued
// options. The long-name and short-name lookup tables are derived from the
// rows at compile time, which also checks that the names are sorted and
// unique and that every word list is sorted.
class OptionTable {
public:
  using Kind = OptionDescriptor::Kind;
  using Check = OptionDescriptor::Check;
  using WordList = OptionDescriptor::WordList;

  // Positions are the stored values: brief is 0, full 1 and none 2, so the default full is kept as
  // 1. Inserting a word shifts those after it, and code that compares the int field has to follow.
  static constexpr const char* STATISTICS_LEVEL_WORDS[] = {"brief", "full", "none"};
  // In byte order off comes before on, which makes fast 0, off 1 and on 2. The default off is
  // therefore 1, and a nonzero field does not mean on.
  static constexpr const char* CONDENSATION_WORDS[] = {"fast", "off", "on"};
  // Serves both forward_demodulation and backward_demodulation, so a word added here is offered to
  // both. Their default all has position 0, so a zero field means all, not off.
  static constexpr const char* DEMODULATION_WORDS[] = {"all", "off", "preordered"};
  // Serves backward_subsumption, by default on (1), and backward_subsumption_resolution, by
  // default off (0). The forward counterparts are BOOL rows and have no unit_only.
  static constexpr const char* SUBSUMPTION_WORDS[] = {"off", "on", "unit_only"};
  // The default nobacktracking is 1 and off is 2, so off has to be tested by its position, not as
  // zero.
  static constexpr const char* SPLITTING_WORDS[] = {"backtracking", "nobacktracking", "off"};
  // The words are all (0), none (1) and unused (2); off is not among them, so a lookup of it finds
  // nothing.
  static constexpr const char* FUNCTION_DEFINITION_ELIMINATION_WORDS[] = {"all", "none", "unused"};
  // The default standard sorts last and is stored as 2; a zero field selects predicate.
  static constexpr const char* LITERAL_COMPARISON_MODE_WORDS[] = {"predicate", "reverse", "standard"};
  // The default lrs is 1, between discount and otter. A word sorted ahead of it changes that
  // number, while the default text in the row stays valid.
  static constexpr const char* SATURATION_ALGORITHM_WORDS[] = {"discount", "lrs", "otter"};
  // Byte order puts capitals before small letters and a prefix before the longer word: R 0, RS 1,
  // RST 2, off 3, on 4. Sorting without regard to case would put off first and fail the
  // compile-time check.
  static constexpr const char* EQUALITY_PROXY_WORDS[] = {"R", "RS", "RST", "off", "on"};
  // Serves equality_resolution_with_deletion and general_splitting. The word on is listed, at 2,
  // though both rows carry Check::ON_NOT_IMPLEMENTED: since it is a known word, it can be refused
  // with its own message.
  static constexpr const char* RULE_ACTIVITY_WORDS[] = {"input_only", "off", "on"};
  static constexpr const char* SYMBOL_PRECEDENCE_WORDS[] = {"arity", "occurrence", "reverse_arity"};
  // The values are 0 for simplify and 1 for the default tptp; a further syntax goes to its sorted
  // place, not to the end.
  static constexpr const char* INPUT_SYNTAX_WORDS[] = {"simplify", "tptp"};
  // Twelve words, from casc at 0 to the default talvoro at 11. casc comes before casc_ltb as its
  // prefix, and casc_ltb before casc_simple_ltb because l sorts before s. A mode added ahead of
  // talvoro raises the default's number.
  static constexpr const char* MODE_WORDS[] = {
      "casc",      "casc_ltb",  "casc_simple_ltb", "clausify", "consequence_finding", "grounding",
      "ltb_build", "ltb_solve", "profile",         "rule",     "spider",              "talvoro"};
  // The default off is 2, so a zero field means axioms and not that selection is off.
  static constexpr const char* SINE_SELECTION_WORDS[] = {"axioms", "included", "off"};
  // off is 0 and the default on is 1, as in a boolean, but proofcheck (2) and tptp (3) are nonzero
  // too. The option proof_checking is a separate BOOL row and does not use this list.
  static constexpr const char* PROOF_WORDS[] = {"off", "on", "proofcheck", "tptp"};

  // The constructor takes the array by reference and deduces its length, here 3, so the count
  // follows when a word is added. It keeps a pointer to the words, not a copy, so the array must
  // live as long as the list.
  static constexpr WordList STATISTICS_LEVEL{STATISTICS_LEVEL_WORDS};
  static constexpr WordList CONDENSATION{CONDENSATION_WORDS};
  static constexpr WordList DEMODULATION{DEMODULATION_WORDS};
  static constexpr WordList SUBSUMPTION{SUBSUMPTION_WORDS};
  static constexpr WordList SPLITTING{SPLITTING_WORDS};
  static constexpr WordList FUNCTION_DEFINITION_ELIMINATION{FUNCTION_DEFINITION_ELIMINATION_WORDS};
  static constexpr WordList LITERAL_COMPARISON_MODE{LITERAL_COMPARISON_MODE_WORDS};
  static constexpr WordList SATURATION_ALGORITHM{SATURATION_ALGORITHM_WORDS};
  // A lookup of RS gives 1, and words[1] leads back to the text RS.
  static constexpr WordList EQUALITY_PROXY{EQUALITY_PROXY_WORDS};
  static constexpr WordList RULE_ACTIVITY{RULE_ACTIVITY_WORDS};
  static constexpr WordList SYMBOL_PRECEDENCE{SYMBOL_PRECEDENCE_WORDS};
  static constexpr WordList INPUT_SYNTAX{INPUT_SYNTAX_WORDS};
  static constexpr WordList MODE{MODE_WORDS};
  static constexpr WordList SINE_SELECTION{SINE_SELECTION_WORDS};
  // The rows below store the addresses of these lists, so a list has to be declared ahead of ROWS.
  // A WORD row without a list, or a list on a row of another kind, stops the compilation.
  static constexpr WordList PROOF{PROOF_WORDS};

  // name, short name, kind, word list, default value text, field
  // [, check [, names a file the prover writes]]
  // clang-format off
  static constexpr OptionDescriptor ROWS[Options::OPTION_COUNT] = {
      {"age_weight_ratio", "awr", Kind::AGE_WEIGHT, nullptr, "1:1", nullptr},
      {"arity_check", nullptr, Kind::BOOL, nullptr, "off", &Options::_arityCheck},
      {"backward_demodulation", "bd", Kind::WORD, &DEMODULATION, "all", &Options::_backwardDemodulation},
      {"backward_subsumption", "bs", Kind::WORD, &SUBSUMPTION, "on", &Options::_backwardSubsumption},
      {"backward_subsumption_resolution", "bsr", Kind::WORD, &SUBSUMPTION, "off", &Options::_backwardSubsumptionResolution},
      {"bdd_marking_subsumption", "bms", Kind::BOOL, nullptr, "off", &Options::_bddMarkingSubsumption},
      {"condensation", "cond", Kind::WORD, &CONDENSATION, "off", &Options::_condensation},
      {"decode", nullptr, Kind::DECODE, nullptr, nullptr, nullptr},
      {"demodulation_redundancy_check", "drc", Kind::BOOL, nullptr, "on", &Options::_demodulationRedundancyCheck},
      {"empty_clause_subsumption", "ecs", Kind::BOOL, nullptr, "off", &Options::_emptyClauseSubsumption},
      {"equality_proxy", "ep", Kind::WORD, &EQUALITY_PROXY, "off", &Options::_equalityProxy},
      {"equality_resolution_with_deletion", "erd", Kind::WORD, &RULE_ACTIVITY, "input_only", &Options::_equalityResolutionWithDeletion, Check::ON_NOT_IMPLEMENTED},
      {"forward_demodulation", "fd", Kind::WORD, &DEMODULATION, "all", &Options::_forwardDemodulation},
      {"forward_literal_rewriting", "flr", Kind::BOOL, nullptr, "off", &Options::_forwardLiteralRewriting},
      {"forward_subsumption", "fs", Kind::BOOL, nullptr, "on", &Options::_forwardSubsumption},
      {"forward_subsumption_resolution", "fsr", Kind::BOOL, nullptr, "on", &Options::_forwardSubsumptionResolution},
      {"function_definition_elimination", "fde", Kind::WORD, &FUNCTION_DEFINITION_ELIMINATION, "all", &Options::_functionDefinitionElimination},
      {"general_splitting", "gsp", Kind::WORD, &RULE_ACTIVITY, "off", &Options::_generalSplitting, Check::ON_NOT_IMPLEMENTED},
      {"include", nullptr, Kind::STRING, nullptr, "", &Options::_include},
      {"increasedNumeralWeight", nullptr, Kind::BOOL, nullptr, "off", &Options::_increasedNumeralWeight},
      {"inequality_splitting", "is", Kind::UNSIGNED, nullptr, "3", &Options::_inequalitySplitting},
      {"input_file", nullptr, Kind::STRING, nullptr, "", &Options::_inputFile, Check::INPUT_FILE},
      {"input_syntax", nullptr, Kind::WORD, &INPUT_SYNTAX, "tptp", &Options::_inputSyntax},
      {"interpreted_evaluation", nullptr, Kind::BOOL, nullptr, "off", &Options::_interpretedEvaluation},
      {"interpreted_simplification", nullptr, Kind::BOOL, nullptr, "off", &Options::_interpretedSimplification},
      {"latex_output", nullptr, Kind::STRING, nullptr, "off", &Options::_latexOutput, Check::NONE, true},
      {"literal_comparison_mode", "lcm", Kind::WORD, &LITERAL_COMPARISON_MODE, "standard", &Options::_literalComparisonMode},
      {"log_file", "l", Kind::STRING, nullptr, "off", &Options::_logFile, Check::NONE, true},
      {"lrs_first_time_check", nullptr, Kind::INT, nullptr, "5", &Options::_lrsFirstTimeCheck},
      {"lrs_weight_limit_only", "lwlo", Kind::BOOL, nullptr, "off", &Options::_lrsWeightLimitOnly},
      {"max_active", nullptr, Kind::UNSIGNED64, nullptr, "0", &Options::_maxActive},
      {"max_answers", nullptr, Kind::UNSIGNED, nullptr, "1", &Options::_maxAnswers},
      {"max_inference_depth", nullptr, Kind::UNSIGNED, nullptr, "0", &Options::_maxInferenceDepth},
      {"max_passive", nullptr, Kind::UNSIGNED64, nullptr, "0", &Options::_maxPassive},
      {"max_weight", nullptr, Kind::UNSIGNED, nullptr, "0", &Options::_maxWeight},
      {"memory_limit", "m", Kind::UNSIGNED64, nullptr, "3000", &Options::_memoryLimit},
      {"mode", nullptr, Kind::WORD, &MODE, "talvoro", &Options::_mode},
      {"name_prefix", nullptr, Kind::STRING, nullptr, "", &Options::_namePrefix},
      {"naming", "nm", Kind::UNSIGNED, nullptr, "8", &Options::_naming, Check::NAMING},
      {"nongoal_weight_coefficient", "nwc", Kind::FLOAT, nullptr, "1", &Options::_nongoalWeightCoefficient, Check::POSITIVE},
      {"nonliterals_in_clause_weight", "nicw", Kind::BOOL, nullptr, "off", &Options::_nonliteralsInClauseWeight},
      {"normalize", "n", Kind::BOOL, nullptr, "off", &Options::_normalize},
      {"output_axiom_names", nullptr, Kind::BOOL, nullptr, "off", &Options::_outputAxiomNames},
      {"problem_name", nullptr, Kind::STRING, nullptr, "unknown", &Options::_problemName, Check::NOT_SETTABLE},
      {"proof", "p", Kind::WORD, &PROOF, "on", &Options::_proof},
      {"proof_checking", "pc", Kind::BOOL, nullptr, "off", &Options::_proofChecking},
      {"propositional_to_bdd", "ptb", Kind::BOOL, nullptr, "on", &Options::_propositionalToBDD},
      {"random_seed", nullptr, Kind::UNSIGNED, nullptr, "1", &Options::_randomSeed},
      {"row_variable_max_length", nullptr, Kind::UNSIGNED, nullptr, "2", &Options::_rowVariableMaxLength},
      {"sat_solver_for_empty_clause", "ssec", Kind::BOOL, nullptr, "on", &Options::_satSolverForEmptyClause},
      {"sat_solver_with_naming", "sswn", Kind::BOOL, nullptr, "off", &Options::_satSolverWithNaming},
      {"sat_solver_with_subsumption_resolution", "sswsr", Kind::BOOL, nullptr, "off", &Options::_satSolverWithSubsumptionResolution},
      {"saturation_algorithm", "sa", Kind::WORD, &SATURATION_ALGORITHM, "lrs", &Options::_saturationAlgorithm},
      {"selection", "s", Kind::INT, nullptr, "10", &Options::_selection, Check::SELECTION},
      {"show_active", nullptr, Kind::BOOL, nullptr, "off", &Options::_showActive},
      {"show_definitions", nullptr, Kind::BOOL, nullptr, "off", &Options::_showDefinitions},
      {"show_interpolant", nullptr, Kind::BOOL, nullptr, "off", &Options::_showInterpolant},
      {"show_new", nullptr, Kind::BOOL, nullptr, "off", &Options::_showNew},
      {"show_new_propositional", nullptr, Kind::BOOL, nullptr, "off", &Options::_showNewPropositional},
      {"show_options", nullptr, Kind::BOOL, nullptr, "off", &Options::_showOptions},
      {"show_passive", nullptr, Kind::BOOL, nullptr, "off", &Options::_showPassive},
      {"show_skolemisations", nullptr, Kind::BOOL, nullptr, "off", &Options::_showSkolemisations},
      {"show_symbol_elimination", nullptr, Kind::BOOL, nullptr, "off", &Options::_showSymbolElimination},
      {"simulated_time_limit", "stl", Kind::TIME, nullptr, "0", &Options::_simulatedTimeLimit},
      {"sine_depth", "sd", Kind::UNSIGNED, nullptr, "0", &Options::_sineDepth},
      {"sine_generality_threshold", "sgt", Kind::UNSIGNED, nullptr, "0", &Options::_sineGeneralityThreshold},
      {"sine_selection", "ss", Kind::WORD, &SINE_SELECTION, "off", &Options::_sineSelection},
      {"sine_tolerance", "st", Kind::FLOAT, nullptr, "1", &Options::_sineTolerance, Check::SINE_TOLERANCE},
      {"sos", "sos", Kind::BOOL, nullptr, "off", &Options::_sos},
      {"split_add_ground_negation", "sagn", Kind::BOOL, nullptr, "on", &Options::_splitAddGroundNegation},
      {"split_at_activation", "sac", Kind::BOOL, nullptr, "off", &Options::_splitAtActivation},
      {"split_goal_only", "sgo", Kind::BOOL, nullptr, "off", &Options::_splitGoalOnly},
      {"split_input_only", "sio", Kind::BOOL, nullptr, "on", &Options::_splitInputOnly},
      {"split_positive", "spo", Kind::BOOL, nullptr, "off", &Options::_splitPositive},
      {"splitting", "spl", Kind::WORD, &SPLITTING, "nobacktracking", &Options::_splitting},
      {"splitting_with_blocking", "swb", Kind::BOOL, nullptr, "off", &Options::_splittingWithBlocking},
      {"statistics", nullptr, Kind::WORD, &STATISTICS_LEVEL, "full", &Options::_statistics},
      {"superposition_from_variables", "sfv", Kind::BOOL, nullptr, "on", &Options::_superpositionFromVariables},
      {"symbol_precedence", "sp", Kind::WORD, &SYMBOL_PRECEDENCE, "arity", &Options::_symbolPrecedence},
      {"test_id", nullptr, Kind::STRING, nullptr, "unspecified_test", &Options::_testId},
      {"thanks", nullptr, Kind::STRING, nullptr, "Zorna", &Options::_thanks},
      {"theory_axioms", nullptr, Kind::BOOL, nullptr, "off", &Options::_theoryAxioms},
      {"time_limit", "t", Kind::TIME, nullptr, "60", &Options::_timeLimitInDeciseconds},
      {"time_statistics", nullptr, Kind::BOOL, nullptr, "off", &Options::_timeStatistics},
      {"unused_predicate_definition_removal", "updr", Kind::BOOL, nullptr, "on", &Options::_unusedPredicateDefinitionRemoval},
      {"weight_increment", "wi", Kind::BOOL, nullptr, "off", &Options::_weightIncrement},
      {"xml_output", nullptr, Kind::STRING, nullptr, "off", &Options::_xmlOutput, Check::NONE, true},
  };
  // clang-format on

  static const OptionDescriptor& row(int index) { return ROWS[index]; }

  // The index of the option with this long name, or -1.
  static int findLongName(const char* name);
  // The index of the option with this short name, or -1.
  static int findShortName(const char* name);

  // The short names in byte order: how many there are, and the option
  // index of the one at each position.
  static int shortNameCount();
  // The position must lie between 0 and shortNameCount() - 1; it indexes the array directly. awr
  // at 0 gives option 0, but bd at 1 gives option 2, since arity_check, option 1, has no short
  // name.
  static int optionOfShortName(int position);
};

} // namespace Shell

#endif
