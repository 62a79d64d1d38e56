/*
 * Gives every run option its typed value, checks the combination, and turns options back into
 * text. A setter finds an option's index in OptionTable and hands it to the private setByIndex,
 * which applies the rules on who may set what; store then parses the text by the row's kind and
 * writes the field through the row's member pointer. A ValueNotFoundException raised on that path
 * becomes a user error naming the option and value. outputValue is the reverse of store, and
 * encodeStrategyCode relies on it to find the settings that differ from a fresh Options. Strategy
 * codes are decoded by feeding their pairs through the same setters.
 */
#include "Shell/Options.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Lib/Exception.hpp"
#include "Lib/Int.hpp"
#include "Lib/Set.hpp"
#include "Shell/OptionTable.hpp"

namespace Shell {

using Lib::Int;
using Lib::UserErrorException;
using Lib::ValueNotFoundException;
using Kind = OptionDescriptor::Kind;
using Check = OptionDescriptor::Check;

namespace {

// The options a strategy code never lists as pairs: they have a place of
// their own in the code or do not belong to a strategy.
const char* const ENCODED_APART[] = {"age_weight_ratio", "include",   "input_file",
                                     "mode",             "problem_name", "saturation_algorithm",
                                     "selection",        "test_id",   "time_limit"};

// The set of option indices of ENCODED_APART, built on first use.
const Lib::Set<int>& encodedApart() {
  static Lib::Set<int> indices;
  // Emptiness marks the set as not yet filled, so the name lookups happen on the first call and
  // later calls return the same set.
  if (indices.isEmpty()) {
    for (const char* name : ENCODED_APART) {
      indices.insert(OptionTable::findLongName(name));
    }
  }
  return indices;
}

// The three-letter code of each saturation algorithm, by its position.
const char* const ALGORITHM_CODES[] = {"dis", "lrs", "ott"};

} // namespace

unsigned randomSeed = 1;

// The fields have no initialisers of their own, so a numeric or boolean option has a defined value
// here only if its table row carries default text.
Options::Options() {
  for (int index = 0; index < OPTION_COUNT; index++) {
    const OptionDescriptor& row = OptionTable::row(index);
    if (!row.defaultValue) {
      continue;
    }
    try {
      // Defaults go straight to store, past the checks of setByIndex, so options that nobody may
      // set still get their default, and a default input file would not derive a problem name.
      store(index, row.name, row.defaultValue);
    } catch (const ValueNotFoundException&) {
      // The table's own text: a fault of the program, not of its user.
      throw Lib::InvalidOperationException(std::string("the default value ") + row.defaultValue + " of option " +
                                           row.name + " cannot be stored");
    }
  }
  // Comes after the loop so that the process-wide seed wins over any default in the table.
  _randomSeed = Shell::randomSeed;
}

void Options::setByLongName(const std::string& name, const std::string& value) {
  setByLongName(name, value, Origin::USER);
}

void Options::setByShortName(const std::string& name, const std::string& value) {
  setByShortName(name, value, Origin::USER);
}

void Options::setByIndex(int index, const std::string& name, const std::string& value) {
  setByIndex(index, name, value, Origin::USER);
}

void Options::setFromDirective(const std::string& name, const std::string& value) {
  setByLongName(name, value, Origin::DIRECTIVE);
}

void Options::decodeStrategyCode(const std::string& code) { decodeStrategyCode(code, Origin::USER); }

void Options::setByLongName(const std::string& name, const std::string& value, Origin origin) {
  int index = OptionTable::findLongName(name.c_str());
  if (index < 0) {
    throw UserErrorException(name + " is not a valid option");
  }
  // The index does the work from here on; the name travels along only for error messages.
  setByIndex(index, name, value, origin);
}

// A name found among the short names is never looked up as a long one. When neither list has it,
// the error comes from setByLongName.
void Options::setByShortName(const std::string& name, const std::string& value, Origin origin) {
  int index = OptionTable::findShortName(name.c_str());
  if (index < 0) {
    setByLongName(name, value, origin);
    return;
  }
  setByIndex(index, name, value, origin);
}

void Options::setByIndex(int index, const std::string& name, const std::string& value, Origin origin) {
  try {
    // The range test must precede the row lookup. Thrown inside the try block, it reaches the user
    // as the same "wrong value" message as an unparsable value.
    if (index < 0 || index >= OPTION_COUNT) {
      throw ValueNotFoundException();
    }
    const OptionDescriptor& row = OptionTable::row(index);
    // Tested before anything is parsed or stored, so a refused directive changes nothing here.
    if (origin == Origin::DIRECTIVE && row.writesFile) {
      throw UserErrorException(std::string("option ") + row.name +
                               " names a file to write and cannot be set from a problem file");
    }
    if (row.check == Check::NOT_SETTABLE) {
      throw ValueNotFoundException();
    }
    // The input file bypasses store because it updates two fields, the file and the problem name
    // derived from it.
    if (row.check == Check::INPUT_FILE) {
      setInputFile(value);
      return;
    }
    if (row.kind == Kind::DECODE) {
      // Passing the origin on keeps the directive restriction in force for each pair inside the
      // code, since those pairs come back through setByIndex.
      decodeStrategyCode(value, origin);
      return;
    }
    store(index, name, value);
  } catch (const ValueNotFoundException&) {
    throw UserErrorException("wrong value (" + value + ") for " + name);
  }
}

// Each case parses into a local and assigns the field only after its checks pass, so a rejected
// value leaves the old one in place. Who may set the option is not checked here; setByIndex has
// done that for callers other than the constructor.
void Options::store(int index, const std::string& name, const std::string& value) {
  const OptionDescriptor& row = OptionTable::row(index);
  const char* text = value.c_str();
  switch (row.kind) {
  case Kind::BOOL:
    this->*row.field.asBool = parseBool(name, value);
    return;
  case Kind::INT: {
    int number;
    if (!Int::parseInt(text, number) || (row.check == Check::SELECTION && !isAcceptedSelection(number))) {
      throw ValueNotFoundException();
    }
    this->*row.field.asInt = number;
    return;
  }
  case Kind::UNSIGNED:
  // Both widths are parsed into an unsigned, so a 64-bit option accepts no number beyond the
  // unsigned range. Under the NAMING check 32767 is the largest value taken.
  case Kind::UNSIGNED64: {
    unsigned number;
    if (!Int::parseUnsigned(text, number) || (row.check == Check::NAMING && number > 32767)) {
      throw ValueNotFoundException();
    }
    if (row.kind == Kind::UNSIGNED) {
      this->*row.field.asUnsigned = number;
    } else {
      this->*row.field.asUnsigned64 = number;
    }
    return;
  }
  case Kind::FLOAT: {
    float number;
    bool parsed = Int::parseFloat(text, number);
    if (row.check == Check::SINE_TOLERANCE) {
      // Zero is accepted besides the values from 1 up: 0 and 1.5 pass, 0.5 and -1 fail. The
      // negated test also turns away a NaN, for which both comparisons are false.
      if (!parsed || !(number == 0 || number >= 1)) {
        throw UserErrorException("sine_tolerance value must be a float number greater than or equal to 1");
      }
    } else if (!parsed || (row.check == Check::POSITIVE && !(number > 0))) {
      throw ValueNotFoundException();
    }
    this->*row.field.asFloat = number;
    return;
  }
  case Kind::TIME:
    this->*row.field.asInt = parseTime(value);
    return;
  case Kind::STRING:
    this->*row.field.asString = value;
    return;
  case Kind::WORD: {
    // The position found is what the accessors cast to their enums, so the order of a word list
    // and the numbering of its enum must change together. ALGORITHM_CODES depends on the same
    // numbering.
    int position = row.words->table.find(text);
    if (position < 0) {
      throw ValueNotFoundException();
    }
    // The word is in the list and would parse, so it needs a refusal of its own.
    if (row.check == Check::ON_NOT_IMPLEMENTED && value == "on") {
      throw UserErrorException(std::string(row.name) + " is not implemented for value \"on\"");
    }
    this->*row.field.asInt = position;
    return;
  }
  case Kind::AGE_WEIGHT:
    setAgeWeightRatio(value);
    return;
  case Kind::DECODE:
    // Applied by setByIndex; there is no value to store.
    return;
  }
}

// Throws a user error directly, so setByIndex lets it through and the text reads "wrong value for
// sos: yes" instead of the general form. The comparison is case-sensitive.
bool Options::parseBool(const std::string& name, const std::string& value) {
  if (value == "on") {
    return true;
  }
  if (value == "off") {
    return false;
  }
  throw UserErrorException("wrong value for " + name + ": " + value);
}

// The values are listed one by one because the set is not symmetric: 1011 is taken and -1011 is
// not, so testing the absolute value would change what is accepted.
bool Options::isAcceptedSelection(int selection) {
  switch (selection) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 4:
  case 10:
  case 11:
  case 1002:
  case 1003:
  case 1004:
  case 1010:
  case 1011:
  case -1:
  case -2:
  case -3:
  case -4:
  case -10:
  case -11:
  case -1002:
  case -1003:
  case -1004:
  case -1010:
    return true;
  default:
    return false;
  }
}

int Options::parseTime(const std::string& value) {
  auto fail = [&value]() { return UserErrorException("wrong value for time limit: " + value); };
  if (value.empty() || value.size() >= 128) {
    throw fail();
  }
  // Deciseconds per unit: an hour is 3600 seconds, hence 36000. "1.5m" gives 1.5 * 600 = 900, and
  // "0.25" gives 2.5, which rounds to 3.
  float factor;
  switch (value.back()) {
  case 'd':
    factor = 864000;
    break;
  case 'h':
    factor = 36000;
    break;
  case 'm':
    factor = 600;
    break;
  case 's':
    factor = 10;
    break;
  default:
    // Zero stands for "no unit letter": the text is then kept whole and read as seconds, whereas a
    // recognised letter is cut off before parsing.
    factor = 0;
    break;
  }
  std::string number = value;
  if (factor == 0) {
    factor = 10;
  } else {
    number.pop_back();
  }
  float amount;
  if (!Int::parseFloat(number.c_str(), amount)) {
    throw fail();
  }
  // Stored, so that the product is rounded to single precision also where
  // the floating-point unit computes wider.
  volatile float product = factor * amount;
  float rounded = std::round(static_cast<float>(product));
  // Anything outside the int range (and NaN) has no count of deciseconds.
  if (!(rounded >= -2147483648.0f && rounded <= static_cast<float>(LONGEST_TIME))) {
    throw fail();
  }
  return static_cast<int>(rounded);
}

// Splits at the first colon: "5:1" gives age 5 and weight 1, while "32" leaves age at its initial
// 1. Both fields are written together at the end, so a failed parse changes neither.
void Options::setAgeWeightRatio(const std::string& value) {
  int age = 1;
  int weight;
  size_t colon = value.find(':');
  bool parsed;
  if (colon == std::string::npos) {
    parsed = Int::parseInt(value, weight);
  } else {
    parsed = value.size() < 128 && Int::parseInt(value.substr(0, colon), age) &&
             Int::parseInt(value.substr(colon + 1), weight);
  }
  if (!parsed) {
    throw UserErrorException("wrong value for age-weight ratio: " + value);
  }
  _ageRatio = age;
  _weightRatio = weight;
}

void Options::setInputFile(const std::string& value) {
  _inputFile = value;
  // An empty value clears the input file but keeps the problem name already there.
  if (value.empty()) {
    return;
  }
  size_t slash = value.rfind('/');
  std::string base = slash == std::string::npos ? value : value.substr(slash + 1);
  size_t dot = base.rfind('.');
  _problemName = dot == std::string::npos ? base : base.substr(0, dot);
}

// An absolute name is returned as it is. Otherwise the include option supplies the directory, then
// the TPTP environment variable, then the current directory.
std::string Options::includeFileName(const std::string& name) const {
  if (!name.empty() && name[0] == '/') {
    return name;
  }
  std::string directory = _include;
  if (directory.empty()) {
    const char* tptp = std::getenv("TPTP");
    directory = tptp ? tptp : ".";
  }
  return directory + "/" + name;
}

// The text must stay readable by store for the same kind, because encodeStrategyCode writes it
// into codes and feeds default texts back through setByIndex. A DECODE row has no field, so it
// prints nothing, and output shows its name and '=' alone.
void Options::outputValue(std::ostream& out, int index) const {
  const OptionDescriptor& row = OptionTable::row(index);
  switch (row.kind) {
  case Kind::BOOL:
    out << boolText(this->*row.field.asBool);
    return;
  case Kind::INT:
    out << this->*row.field.asInt;
    return;
  case Kind::UNSIGNED:
    out << this->*row.field.asUnsigned;
    return;
  case Kind::UNSIGNED64:
    out << this->*row.field.asUnsigned64;
    return;
  case Kind::FLOAT:
    // "%g": six significant digits, whatever the stream's own settings.
    out << Int::doubleText(this->*row.field.asFloat);
    return;
  case Kind::TIME: {
    // Seconds, with the tenths after a point when there are any; the sign
    // is written once so that negative times read back.
    long long deciseconds = this->*row.field.asInt;
    // -5 is written as "-0.5"; dividing it directly would give 0 and lose the sign. The long long
    // also lets the smallest int be negated without overflow.
    if (deciseconds < 0) {
      out << '-';
      deciseconds = -deciseconds;
    }
    out << deciseconds / 10;
    if (deciseconds % 10 != 0) {
      out << '.' << deciseconds % 10;
    }
    return;
  }
  case Kind::STRING:
    out << this->*row.field.asString;
    return;
  case Kind::WORD:
    out << row.words->words[this->*row.field.asInt];
    return;
  case Kind::AGE_WEIGHT:
    out << _ageRatio << ':' << _weightRatio;
    return;
  case Kind::DECODE:
    return;
  }
}

void Options::output(std::ostream& out) const {
  out << "=========== Options ==========\n";
  for (int index = 0; index < OPTION_COUNT; index++) {
    out << OptionTable::row(index).name << '=';
    outputValue(out, index);
    out << '\n';
  }
  out << "======= End of options =======\n";
}

// None of the setters calls this, since options arrive one at a time and may contradict each other
// in between. It is meant for the finished set, and it reports only the first conflict it meets.
void Options::checkGlobalConstraints() const {
  if (_satSolverForEmptyClause && _emptyClauseSubsumption) {
    throw UserErrorException(
        "Empty clause subsumption cannot be performed when SAT solver is used for handling empty clauses");
  }
  if (_propositionalToBDD && _splittingWithBlocking) {
    throw UserErrorException(
        "Splitting with blocking cannot be used with BDDs enabled (the \"propositional_to_bdd\" option)");
  }
  if (!_propositionalToBDD && _bddMarkingSubsumption) {
    throw UserErrorException(
        "BDD marking subsumption cannot be used without BDDs enabled (the \"propositional_to_bdd\" option)");
  }
  // Switching splitting off also counts as a conflict here, not just choosing backtracking.
  if (splitting() != Splitting::NOBACKTRACKING && _splittingWithBlocking) {
    throw UserErrorException("Splitting with blocking can be used only with splitting without backtracking");
  }
  if (splitting() == Splitting::BACKTRACKING && _propositionalToBDD) {
    throw UserErrorException("Backtracking splitting cannot be used unless all BDD related options are disabled");
  }
  if (_interpretedSimplification && !_interpretedEvaluation) {
    throw UserErrorException("Interpreted simplification can only be used together with interpreted evaluation");
  }
}

// Every condition must hold. Equality resolution with deletion is tolerated for input only, and
// the partial proxies R, RS and RST rule completeness out. Of the accepted selections, those in
// the thousands fall outside the -19 to 19 range.
bool Options::isComplete() const {
  EqualityProxy proxy = equalityProxy();
  return (proxy == EqualityProxy::OFF || proxy == EqualityProxy::ON) &&
         equalityResolutionWithDeletion() != RuleActivity::ON &&
         literalComparisonMode() != LiteralComparisonMode::REVERSE && _selection >= -19 && _selection <= 19 &&
         !_sos && _superpositionFromVariables && _maxWeight == 0 && !_forwardLiteralRewriting &&
         !_interpretedEvaluation && sineSelection() == SineSelection::OFF;
}

// Takes the code apart from both ends. "dis+10_32_nwc=2.0:sac=on_10000" yields the algorithm
// "dis", then the time "10000" after the last underscore, and leaves the body
// "+10_32_nwc=2.0:sac=on" to be read left to right.
void Options::decodeStrategyCode(const std::string& code, Origin origin) {
  auto bad = [&code]() { return UserErrorException("bad test id " + code); };

  // Both fields are set before the code is examined, so they keep these values even when it turns
  // out malformed.
  _normalize = true;
  _testId = code;

  std::string algorithm = code.substr(0, 3);
  if (algorithm == "dis") {
    _saturationAlgorithm = static_cast<int>(SaturationAlgorithm::DISCOUNT);
  } else if (algorithm == "lrs") {
    _saturationAlgorithm = static_cast<int>(SaturationAlgorithm::LRS);
  } else if (algorithm == "ott") {
    _saturationAlgorithm = static_cast<int>(SaturationAlgorithm::OTTER);
  } else {
    throw bad();
  }

  // The search runs from the end because option values may contain underscores themselves.
  size_t lastUnderscore = code.rfind('_');
  if (lastUnderscore == std::string::npos) {
    throw bad();
  }
  // The number in a code counts deciseconds, but parseTime reads a bare number as seconds and
  // multiplies by ten; the division undoes that, so "10000" becomes 100000 and then 10000 again.
  _timeLimitInDeciseconds = parseTime(code.substr(lastUnderscore + 1)) / 10;

  // The subtraction cannot wrap: the first three characters are a known algorithm code without an
  // underscore, so the last underscore is at position 3 or later.
  std::string body = code.substr(3, lastUnderscore - 3);
  if (body.empty() || (body[0] != '+' && body[0] != '-')) {
    throw bad();
  }
  // A plus sign only separates the selection from the algorithm and is dropped; a minus sign stays
  // as part of the number.
  if (body[0] == '+') {
    body.erase(0, 1);
  }

  // An unacceptable selection is ignored.
  size_t selectionEnd = body.find('_');
  int selection;
  if (Int::parseInt(body.substr(0, selectionEnd), selection) && isAcceptedSelection(selection)) {
    _selection = selection;
  }
  // Every code has an age-weight part after the selection.
  if (selectionEnd == std::string::npos) {
    throw bad();
  }

  std::string rest = body.substr(selectionEnd + 1);
  if (rest.empty()) {
    throw bad();
  }
  size_t ratioEnd = rest.find('_');
  setAgeWeightRatio(rest.substr(0, ratioEnd));
  // Without a second underscore there are no pairs, as in "dis+10_32_10000", whose remainder is
  // just "32".
  if (ratioEnd == std::string::npos) {
    return;
  }

  // name=value pairs separated by ':'; a value may hold '_' and '='.
  std::string pairs = rest.substr(ratioEnd + 1);
  while (!pairs.empty()) {
    size_t equals = pairs.find('=');
    size_t colon = pairs.find(':');
    // A colon before the first '=' means a piece without a value. When there is no colon, npos is
    // the largest size_t, so the comparison is false and the last pair passes.
    if (equals == std::string::npos || colon < equals) {
      throw bad();
    }
    std::string name = pairs.substr(0, equals);
    // For "nwc=2.0:sac=on" the '=' is at 3 and the colon at 7, so the value has 7 - 3 - 1 = 3
    // characters, "2.0".
    std::string value = pairs.substr(equals + 1, colon == std::string::npos ? std::string::npos : colon - equals - 1);
    setByShortName(name, value, origin);
    if (colon == std::string::npos) {
      return;
    }
    // A colon at the very end leaves nothing to read, and the loop ends without an error.
    pairs.erase(0, colon + 1);
  }
}

std::string Options::encodeStrategyCode() const {
  std::ostringstream code;
  code << ALGORITHM_CODES[_saturationAlgorithm];
  if (_selection >= 0) {
    code << '+' << _selection;
  } else {
    code << '-' << -static_cast<long long>(_selection);
  }
  code << '_';
  // An age of 1 is left out because setAgeWeightRatio assumes it for a lone weight: 1:32 is
  // written "32", while 5:1 is written in full.
  if (_ageRatio != 1) {
    code << _ageRatio << ':';
  }
  code << _weightRatio << '_';

  // Built now rather than kept from earlier, so its random seed is the current process-wide one,
  // and a seed equal to that is not written as a difference.
  const Options defaults;
  Options work(*this);
  const Lib::Set<int>& apart = encodedApart();
  // Comparing texts handles all kinds alike. Two floats that agree to six significant digits
  // therefore count as equal.
  auto valueText = [](const Options& options, int index) {
    std::ostringstream text;
    options.outputValue(text, index);
    return text.str();
  };
  bool anyPair = false;
  auto writePair = [&](const char* name, const std::string& value) {
    if (anyPair) {
      code << ':';
    }
    code << name << '=' << value;
    anyPair = true;
  };

  // Short names first, in their sorted order; the working copy takes the
  // default back so that the long-name pass does not write them again.
  for (int position = 0; position < OptionTable::shortNameCount(); position++) {
    int index = OptionTable::optionOfShortName(position);
    if (apart.contains(index)) {
      continue;
    }
    std::string defaultText = valueText(defaults, index);
    std::string text = valueText(work, index);
    if (text != defaultText) {
      const char* name = OptionTable::row(index).shortName;
      writePair(name, text);
      work.setByIndex(index, name, defaultText);
    }
  }
  // Picks up the options that have no short name; those written above compare equal to their
  // defaults by now.
  for (int index = 0; index < OPTION_COUNT; index++) {
    if (apart.contains(index)) {
      continue;
    }
    std::string text = valueText(work, index);
    if (text != valueText(defaults, index)) {
      writePair(OptionTable::row(index).name, text);
    }
  }
  // The underscore after the weight is already out, so a second one is needed only to close a list
  // of pairs. Without pairs the time follows the weight directly.
  if (anyPair) {
    code << '_';
  }
  code << _timeLimitInDeciseconds;
  return code.str();
}

} // namespace Shell
