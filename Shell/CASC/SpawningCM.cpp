/*
 * Runs each slice as a separate process started through the C library's system(). The constructor
 * scans the problem into the property and then destroys its units; runSlice builds a quoted
 * command, blocks until the process ends, and turns the returned status into the slice's result. A
 * slice shares no memory with this process, so whatever it needs has to stand on its command line.
 */
#include "Shell/CASC/SpawningCM.hpp"

#include <cstdlib>

#include "Kernel/Unit.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Shell/Options.hpp"
#include "Shell/ProblemIO.hpp"

namespace Shell {
namespace CASC {

using Lib::globalContext;

SpawningCM::SpawningCM(const std::string& executable) : _executable(executable) {
  if (system(nullptr) == 0) {
    throw Lib::UserErrorException(
        "The spawning CASC mode is not supported on this system (the \"int system(const char *)\" function is not "
        "available)");
  }
  const Options& options = *globalContext.options;
  if (options.inputFile().empty()) {
    throw Lib::UserErrorException("Value of the --input_file option must be specified for the CASC mode in Windows.");
  }
  _inputFile = options.inputFile();

  Lib::List<Kernel::Unit*>* units = ProblemIO::readInputProblem();
  property.scan(units);
  // Each slice reads the problem again in its own process.
  while (units) {
    Lib::List<Kernel::Unit*>::pop(units)->destroy();
  }
}

std::string SpawningCM::shellWord(const std::string& text) {
  // For the text it's the loop gives 'it'\''s': close the quotes, add an escaped quote, open them
  // again. Empty text gives '', which the shell still counts as a word.
  std::string word = "'";
  for (char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

std::string SpawningCM::sliceCommand(const Options& options) const {
  std::string command = shellWord(_executable) + " -decode " + shellWord(options.encodeStrategyCode()) +
                        " -input_file " + shellWord(_inputFile);
  // Comes from the global options, not from the slice's options passed in.
  const std::string& include = globalContext.options->include();
  if (!include.empty()) {
    command += " -include " + shellWord(include);
  }
  return command;
}

bool SpawningCM::runSlice(Options& options) {
  std::string command = sliceCommand(options);
  beginSliceWait();
  Lib::ForkManager::restoreDefaultChildAction();
  int status = system(command.c_str());
  // -1: no process could be started, a failed slice.
  return concludeSlice(status == -1 ? SliceEnd::NO_PROOF : sliceEnd(status));
}

} // namespace CASC
} // namespace Shell
