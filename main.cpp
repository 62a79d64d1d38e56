// The talvoro program: reads the command line into the run options. The
// proving modes arrive later; for now a good command line ends the run.
#include <iostream>

#include "Lib/Exception.hpp"
#include "Shell/CommandLine.hpp"
#include "Shell/Options.hpp"

namespace {
// The process-wide options, built with their defaults before main runs.
Shell::Options options;
} // namespace

int main(int argc, char* argv[]) {
  try {
    Shell::CommandLine(argc, argv).interpret(options);
  } catch (const Lib::UserErrorException& exception) {
    exception.report(std::cout);
    std::cout.flush();
    return 1;
  }
  return 0;
}
