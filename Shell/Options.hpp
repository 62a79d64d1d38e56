#ifndef SHELL_OPTIONS_HPP
#define SHELL_OPTIONS_HPP

#include <cstdint>
#include <ostream>
#include <string>

#include "Lib/PoolAllocator.hpp"

namespace Shell {

class OptionTable;

// The process-wide seed, 1 at start: every options object built takes it as
// the default of random_seed. The driver sets it to random_seed once the
// command line is read, so options made later (a slice's copy, a strategy
// code's encoding) default to the run's seed.
extern unsigned randomSeed;

// Every setting of a run, as typed fields. The options, their names, kinds,
// word lists and defaults are described once, in Shell::OptionTable; every
// option is set by name through that table and read through a plain
// accessor of its field. An option whose value is a word from a list keeps
// the word's position in that (alphabetical) list, read back as the enum
// below. Besides the options the object has no state, so copies are
// member-wise.
class Options {
public:
  USE_POOL_ALLOCATOR(Options)

  // Number of options; the index of an option is its position among the
  // long names in byte order.
  static constexpr int OPTION_COUNT = 87;

  enum class StatisticsLevel { BRIEF = 0, FULL = 1, NONE = 2 };
  enum class Condensation { FAST = 0, OFF = 1, ON = 2 };
  enum class Demodulation { ALL = 0, OFF = 1, PREORDERED = 2 };
  enum class Subsumption { OFF = 0, ON = 1, UNIT_ONLY = 2 };
  enum class Splitting { BACKTRACKING = 0, NOBACKTRACKING = 1, OFF = 2 };
  enum class FunctionDefinitionElimination { ALL = 0, NONE = 1, UNUSED = 2 };
  enum class LiteralComparisonMode { PREDICATE = 0, REVERSE = 1, STANDARD = 2 };
  enum class SaturationAlgorithm { DISCOUNT = 0, LRS = 1, OTTER = 2 };
  enum class EqualityProxy { R = 0, RS = 1, RST = 2, OFF = 3, ON = 4 };
  enum class RuleActivity { INPUT_ONLY = 0, OFF = 1, ON = 2 };
  enum class SymbolPrecedence { ARITY = 0, OCCURRENCE = 1, REVERSE_ARITY = 2 };
  enum class InputSyntax { SIMPLIFY = 0, TPTP = 1 };
  enum class Mode {
    CASC = 0,
    CASC_LTB = 1,
    CASC_SIMPLE_LTB = 2,
    CLAUSIFY = 3,
    CONSEQUENCE_FINDING = 4,
    GROUNDING = 5,
    LTB_BUILD = 6,
    LTB_SOLVE = 7,
    PROFILE = 8,
    RULE = 9,
    SPIDER = 10,
    TALVORO = 11
  };
  enum class SineSelection { AXIOMS = 0, INCLUDED = 1, OFF = 2 };
  enum class Proof { OFF = 0, ON = 1, PROOFCHECK = 2, TPTP = 3 };

  // Every option at its default.
  Options();
  Options(const Options&) = default;
  Options& operator=(const Options&) = default;

  // Setting by name. Unknown names fail with name + " is not a valid
  // option", values an option cannot take with "wrong value (" + value +
  // ") for " + name, or with the option's own message; all are
  // Lib::UserErrorExceptions, and options set earlier keep their values.
  void setByLongName(const std::string& name, const std::string& value);
  // The short names first, then the long names.
  void setByShortName(const std::string& name, const std::string& value);
  // name is the name as the user typed it, used only in messages.
  void setByIndex(int index, const std::string& name, const std::string& value);

  // The setter of the `option` entries of a problem file's directive: as
  // setByLongName, but an option whose value names a file the prover writes
  // (OptionTable marks them) is refused, also inside a strategy code given
  // to `decode`. The problem file is outside input and must not choose
  // which of the user's files get overwritten.
  void setFromDirective(const std::string& name, const std::string& value);
  // The name the problem-file parser calls for its `option` entries; the
  // same as setFromDirective, so that no path from a problem file reaches
  // the unrestricted setters.
  void set(const std::string& name, const std::string& value) { setFromDirective(name, value); }

  // The value text of one option, the form its parser reads back.
  void outputValue(std::ostream& out, int index) const;
  // All options, one "name=value" line each in index order, between the
  // lines "=========== Options ==========" and "======= End of options =======".
  void output(std::ostream& out) const;

  // Rejects contradictory combinations with a Lib::UserErrorException.
  void checkGlobalConstraints() const;
  // Whether the settings keep the calculus complete. Whether a saturation
  // may call a problem satisfiable also depends on the problem's symbols:
  // Lib::GlobalContext::completeStrategy.
  bool isComplete() const;

  // The path to open for an include directive naming `name`.
  std::string includeFileName(const std::string& name) const;

  // Sets input_file and, when the value is not empty, derives problem_name
  // from it: the text after the last '/', cut before its last '.'.
  void setInputFile(const std::string& value);
  const std::string& problemName() const { return _problemName; }

  // Strategy codes: algorithm, signed selection, age-weight ratio, the
  // option pairs that differ from the defaults and the time limit, as in
  // "dis+10_32_nwc=2.0:sac=on:spl=backtracking_10000". A malformed code
  // fails with "bad test id " + code; settings made before stay made.
  void decodeStrategyCode(const std::string& code);
  std::string encodeStrategyCode() const;

  // Value parsers shared with the strategy codes.
  // "on" or "off"; anything else fails with "wrong value for " + name + ": " + value.
  static bool parseBool(const std::string& name, const std::string& value);
  static const char* boolText(bool value) { return value ? "on" : "off"; }
  // A time in deciseconds: a number with an optional unit letter d, h, m or
  // s (seconds when none), rounded half away from zero. Fails with
  // "wrong value for time limit: " + value.
  static int parseTime(const std::string& value);
  // The longest time parseTime takes, in deciseconds: the largest
  // single-precision value below 2^31. Its text in seconds with one decimal
  // reads back exactly, so computed times are capped here.
  static const int LONGEST_TIME = 2147483520;
  // Whether `selection` can take the number.
  static bool isAcceptedSelection(int selection);
  // "age:weight", or a weight alone for age 1. Fails with
  // "wrong value for age-weight ratio: " + value.
  void setAgeWeightRatio(const std::string& value);

  // Accessors, in option order.
  int ageRatio() const { return _ageRatio; }
  int weightRatio() const { return _weightRatio; }
  bool arityCheck() const { return _arityCheck; }
  Demodulation backwardDemodulation() const { return static_cast<Demodulation>(_backwardDemodulation); }
  Subsumption backwardSubsumption() const { return static_cast<Subsumption>(_backwardSubsumption); }
  Subsumption backwardSubsumptionResolution() const {
    return static_cast<Subsumption>(_backwardSubsumptionResolution);
  }
  bool bddMarkingSubsumption() const { return _bddMarkingSubsumption; }
  Condensation condensation() const { return static_cast<Condensation>(_condensation); }
  bool demodulationRedundancyCheck() const { return _demodulationRedundancyCheck; }
  bool emptyClauseSubsumption() const { return _emptyClauseSubsumption; }
  EqualityProxy equalityProxy() const { return static_cast<EqualityProxy>(_equalityProxy); }
  RuleActivity equalityResolutionWithDeletion() const {
    return static_cast<RuleActivity>(_equalityResolutionWithDeletion);
  }
  Demodulation forwardDemodulation() const { return static_cast<Demodulation>(_forwardDemodulation); }
  bool forwardLiteralRewriting() const { return _forwardLiteralRewriting; }
  bool forwardSubsumption() const { return _forwardSubsumption; }
  bool forwardSubsumptionResolution() const { return _forwardSubsumptionResolution; }
  FunctionDefinitionElimination functionDefinitionElimination() const {
    return static_cast<FunctionDefinitionElimination>(_functionDefinitionElimination);
  }
  RuleActivity generalSplitting() const { return static_cast<RuleActivity>(_generalSplitting); }
  const std::string& include() const { return _include; }
  bool increasedNumeralWeight() const { return _increasedNumeralWeight; }
  unsigned inequalitySplitting() const { return _inequalitySplitting; }
  const std::string& inputFile() const { return _inputFile; }
  InputSyntax inputSyntax() const { return static_cast<InputSyntax>(_inputSyntax); }
  bool interpretedEvaluation() const { return _interpretedEvaluation; }
  bool interpretedSimplification() const { return _interpretedSimplification; }
  const std::string& latexOutput() const { return _latexOutput; }
  LiteralComparisonMode literalComparisonMode() const {
    return static_cast<LiteralComparisonMode>(_literalComparisonMode);
  }
  const std::string& logFile() const { return _logFile; }
  int lrsFirstTimeCheck() const { return _lrsFirstTimeCheck; }
  bool lrsWeightLimitOnly() const { return _lrsWeightLimitOnly; }
  uint64_t maxActive() const { return _maxActive; }
  unsigned maxAnswers() const { return _maxAnswers; }
  unsigned maxInferenceDepth() const { return _maxInferenceDepth; }
  uint64_t maxPassive() const { return _maxPassive; }
  unsigned maxWeight() const { return _maxWeight; }
  // In megabytes.
  uint64_t memoryLimit() const { return _memoryLimit; }
  Mode mode() const { return static_cast<Mode>(_mode); }
  const std::string& namePrefix() const { return _namePrefix; }
  unsigned naming() const { return _naming; }
  float nongoalWeightCoefficient() const { return _nongoalWeightCoefficient; }
  bool nonliteralsInClauseWeight() const { return _nonliteralsInClauseWeight; }
  bool normalize() const { return _normalize; }
  bool outputAxiomNames() const { return _outputAxiomNames; }
  Proof proof() const { return static_cast<Proof>(_proof); }
  bool proofChecking() const { return _proofChecking; }
  bool propositionalToBDD() const { return _propositionalToBDD; }
  unsigned randomSeed() const { return _randomSeed; }
  unsigned rowVariableMaxLength() const { return _rowVariableMaxLength; }
  bool satSolverForEmptyClause() const { return _satSolverForEmptyClause; }
  bool satSolverWithNaming() const { return _satSolverWithNaming; }
  bool satSolverWithSubsumptionResolution() const { return _satSolverWithSubsumptionResolution; }
  SaturationAlgorithm saturationAlgorithm() const {
    return static_cast<SaturationAlgorithm>(_saturationAlgorithm);
  }
  int selection() const { return _selection; }
  bool showActive() const { return _showActive; }
  bool showDefinitions() const { return _showDefinitions; }
  bool showInterpolant() const { return _showInterpolant; }
  bool showNew() const { return _showNew; }
  bool showNewPropositional() const { return _showNewPropositional; }
  bool showOptions() const { return _showOptions; }
  bool showPassive() const { return _showPassive; }
  bool showSkolemisations() const { return _showSkolemisations; }
  bool showSymbolElimination() const { return _showSymbolElimination; }
  // In deciseconds.
  int simulatedTimeLimit() const { return _simulatedTimeLimit; }
  unsigned sineDepth() const { return _sineDepth; }
  unsigned sineGeneralityThreshold() const { return _sineGeneralityThreshold; }
  SineSelection sineSelection() const { return static_cast<SineSelection>(_sineSelection); }
  float sineTolerance() const { return _sineTolerance; }
  bool sos() const { return _sos; }
  bool splitAddGroundNegation() const { return _splitAddGroundNegation; }
  bool splitAtActivation() const { return _splitAtActivation; }
  bool splitGoalOnly() const { return _splitGoalOnly; }
  bool splitInputOnly() const { return _splitInputOnly; }
  bool splitPositive() const { return _splitPositive; }
  Splitting splitting() const { return static_cast<Splitting>(_splitting); }
  bool splittingWithBlocking() const { return _splittingWithBlocking; }
  StatisticsLevel statistics() const { return static_cast<StatisticsLevel>(_statistics); }
  bool superpositionFromVariables() const { return _superpositionFromVariables; }
  SymbolPrecedence symbolPrecedence() const { return static_cast<SymbolPrecedence>(_symbolPrecedence); }
  const std::string& testId() const { return _testId; }
  const std::string& thanks() const { return _thanks; }
  bool theoryAxioms() const { return _theoryAxioms; }
  // In deciseconds.
  int timeLimitInDeciseconds() const { return _timeLimitInDeciseconds; }
  bool timeStatistics() const { return _timeStatistics; }
  bool unusedPredicateDefinitionRemoval() const { return _unusedPredicateDefinitionRemoval; }
  bool weightIncrement() const { return _weightIncrement; }
  const std::string& xmlOutput() const { return _xmlOutput; }

private:
  friend class OptionTable;

  // Which party sets an option; a problem file's directive may not set the
  // options that name a file to write.
  enum class Origin { USER, DIRECTIVE };

  void setByLongName(const std::string& name, const std::string& value, Origin origin);
  void setByShortName(const std::string& name, const std::string& value, Origin origin);
  void setByIndex(int index, const std::string& name, const std::string& value, Origin origin);
  void decodeStrategyCode(const std::string& code, Origin origin);
  // Parses the value by the option's kind and stores it; a value the option
  // cannot take throws Lib::ValueNotFoundException, or a
  // Lib::UserErrorException where the option has a message of its own.
  void store(int index, const std::string& name, const std::string& value);

  int _ageRatio;
  int _weightRatio;
  bool _arityCheck;
  int _backwardDemodulation;
  int _backwardSubsumption;
  int _backwardSubsumptionResolution;
  bool _bddMarkingSubsumption;
  int _condensation;
  bool _demodulationRedundancyCheck;
  bool _emptyClauseSubsumption;
  int _equalityProxy;
  int _equalityResolutionWithDeletion;
  int _forwardDemodulation;
  bool _forwardLiteralRewriting;
  bool _forwardSubsumption;
  bool _forwardSubsumptionResolution;
  int _functionDefinitionElimination;
  int _generalSplitting;
  std::string _include;
  bool _increasedNumeralWeight;
  unsigned _inequalitySplitting;
  std::string _inputFile;
  int _inputSyntax;
  bool _interpretedEvaluation;
  bool _interpretedSimplification;
  std::string _latexOutput;
  int _literalComparisonMode;
  std::string _logFile;
  int _lrsFirstTimeCheck;
  bool _lrsWeightLimitOnly;
  uint64_t _maxActive;
  unsigned _maxAnswers;
  unsigned _maxInferenceDepth;
  uint64_t _maxPassive;
  unsigned _maxWeight;
  uint64_t _memoryLimit;
  int _mode;
  std::string _namePrefix;
  unsigned _naming;
  float _nongoalWeightCoefficient;
  bool _nonliteralsInClauseWeight;
  bool _normalize;
  bool _outputAxiomNames;
  std::string _problemName;
  int _proof;
  bool _proofChecking;
  bool _propositionalToBDD;
  unsigned _randomSeed;
  unsigned _rowVariableMaxLength;
  bool _satSolverForEmptyClause;
  bool _satSolverWithNaming;
  bool _satSolverWithSubsumptionResolution;
  int _saturationAlgorithm;
  int _selection;
  bool _showActive;
  bool _showDefinitions;
  bool _showInterpolant;
  bool _showNew;
  bool _showNewPropositional;
  bool _showOptions;
  bool _showPassive;
  bool _showSkolemisations;
  bool _showSymbolElimination;
  int _simulatedTimeLimit;
  unsigned _sineDepth;
  unsigned _sineGeneralityThreshold;
  int _sineSelection;
  float _sineTolerance;
  bool _sos;
  bool _splitAddGroundNegation;
  bool _splitAtActivation;
  bool _splitGoalOnly;
  bool _splitInputOnly;
  bool _splitPositive;
  int _splitting;
  bool _splittingWithBlocking;
  int _statistics;
  bool _superpositionFromVariables;
  int _symbolPrecedence;
  std::string _testId;
  std::string _thanks;
  bool _theoryAxioms;
  int _timeLimitInDeciseconds;
  bool _timeStatistics;
  bool _unusedPredicateDefinitionRemoval;
  bool _weightIncrement;
  std::string _xmlOutput;
};

} // namespace Shell

#endif
