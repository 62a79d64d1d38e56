/*
 * Walks the arguments once from left to right, taking a name and its value in each round and
 * handing the pair to the options. The global constraints are checked after the last pair, so they
 * judge the final settings and not a half-read command line.
 */
#include "Shell/CommandLine.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Lib/Exception.hpp"
#include "Lib/System.hpp"
#include "Shell/Options.hpp"

namespace Shell {

const char* const CommandLine::VERSION_LINE = "Talvoro 0.6 (revision 903)";

void CommandLine::interpret(Options& options) {
  while (_next != _end) {
    const char* argument = *_next++;
    if (std::strcmp(argument, "--version") == 0) {
      std::cout << VERSION_LINE << std::endl;
      // A version line that never reached its reader is lost output like
      // any other: reported, and no success.
      std::exit(System::flushStandardOutput() ? 0 : 1);
    }
    if (argument[0] != '-') {
      throw Lib::UserErrorException(std::string("option name expected, ") + argument + " found");
    }
    if (_next == _end) {
      throw Lib::UserErrorException(std::string("no value specified for option ") + argument);
    }
    // Whatever follows a name is its value, even with a leading dash: after an option name,
    // "--version" is that option's value and prints nothing.
    const char* value = *_next++;
    if (argument[1] == '-') {
      options.setByLongName(argument + 2, value);
    } else {
      options.setByShortName(argument + 1, value);
    }
  }
  options.checkGlobalConstraints();
}

} // namespace Shell
