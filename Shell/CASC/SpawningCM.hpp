#ifndef SHELL_CASC_SPAWNING_CM_HPP
#define SHELL_CASC_SPAWNING_CM_HPP

#include <string>

#include "Shell/CASC/CASCMode.hpp"

namespace Shell {
namespace CASC {

// The competition mode for systems without fork: every slice starts the
// program again through the shell, in the default mode with the slice's
// strategy code and the problem file on its command line, and reads the
// outcome from its exit status. The problem is read here only to fill the
// property that chooses the schedule.
//
// Every word of the command is quoted for the shell, the executable's path
// included, so that no path or file name can change what the command does.
class SpawningCM : public CASCMode {
public:
  // Refuses with a Lib::UserErrorException when the system has no shell or
  // input_file is empty; then reads and scans the problem.
  explicit SpawningCM(const std::string& executable);

  // The shell command that runs one slice with these options.
  std::string sliceCommand(const Options& options) const;
  // The text as one shell word taken literally: between single quotes,
  // with each single quote written '\''.
  static std::string shellWord(const std::string& text);

protected:
  bool runSlice(Options& options) override;

private:
  std::string _executable;
  std::string _inputFile;
};

} // namespace CASC
} // namespace Shell

#endif
