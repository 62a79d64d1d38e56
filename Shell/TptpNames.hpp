#ifndef SHELL_TPTP_NAMES_HPP
#define SHELL_TPTP_NAMES_HPP

#include <string>

namespace Shell {

// Names written where TPTP text is expected: symbol names, unit names and
// file names. A name goes out bare when TPTP reads it back as the same
// name (a lower word: a-z first, then letters, digits and '_'; or a run of
// digits, as unit names and numerals are); any other name goes out in
// single quotes with ' and \ escaped by a backslash. The result always
// reads back as the original name.
class TptpNames {
public:
  // The name as TPTP text, quoted only when it must be.
  static std::string quoteIfNeeded(const std::string& name);
  // The name in single quotes, escaped (file names in "file('…',…)").
  static std::string quote(const std::string& name);
  // A symbol name as the signature stores it: names that are not lower
  // words are kept wrapped in single quotes there, without escapes. The
  // stored wrapping is taken off before the TPTP form is made.
  static std::string symbol(const std::string& storedName);
  // A symbol name as the signature stores it, as TPTP text: a numeral
  // (an interpreted constant, stored as its digits) as it is; any other
  // symbol bare only when it is a lower word, so that a symbol named '0'
  // does not read back as the numeral 0.
  static std::string symbolText(const std::string& storedName, bool numeral);
  // The raw name inside the signature's stored wrapping (the name itself
  // when it is not wrapped).
  static std::string unwrapStored(const std::string& storedName);
};

} // namespace Shell

#endif
