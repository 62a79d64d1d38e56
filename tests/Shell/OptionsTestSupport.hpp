#ifndef TESTS_SHELL_OPTIONS_TEST_SUPPORT_HPP
#define TESTS_SHELL_OPTIONS_TEST_SUPPORT_HPP

// Helpers shared by the tests of the options, the strategy codes and the
// command line.

#include <sstream>
#include <string>

#include "Lib/Exception.hpp"
#include "Shell/OptionTable.hpp"
#include "Shell/Options.hpp"

namespace OptionsTestSupport {

// The message of the Lib::UserErrorException that action throws, or
// "<no error>".
template <typename Action>
std::string userErrorOf(Action action) {
  try {
    action();
  } catch (const Lib::UserErrorException& exception) {
    return exception.message();
  }
  return "<no error>";
}

// The value text of the option with this long name.
inline std::string valueOf(const Shell::Options& options, const char* longName) {
  int index = Shell::OptionTable::findLongName(longName);
  if (index < 0) {
    return std::string("<no option ") + longName + ">";
  }
  std::ostringstream text;
  options.outputValue(text, index);
  return text.str();
}

// Every option's value text but test_id's, one "name=value" line each.
inline std::string allValuesButTestId(const Shell::Options& options) {
  std::string text;
  for (int index = 0; index < Shell::Options::OPTION_COUNT; index++) {
    const char* name = Shell::OptionTable::row(index).name;
    if (std::string(name) != "test_id") {
      text += std::string(name) + "=" + valueOf(options, name) + "\n";
    }
  }
  return text;
}

} // namespace OptionsTestSupport

#endif
