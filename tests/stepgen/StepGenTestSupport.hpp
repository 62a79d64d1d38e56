#ifndef TESTS_STEPGEN_STEPGENTESTSUPPORT_HPP
#define TESTS_STEPGEN_STEPGENTESTSUPPORT_HPP

#include <string>
#include <vector>

#include "axiomconv/ToolRunTestSupport.hpp"

namespace tool_test {

// Runs the master script in `out` with the stand-in prover `prover`, by
// default one that writes its arguments, one per line in brackets, into the
// result file it is given. (The merge script prints with echo, which would
// take a line "-n" as its option.)
inline ToolRun prove_in(const OutputFolder& out,
                        const std::string& prover = "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > \"$2\"\n") {
  write_text(out / "Provus", prover);
  std::filesystem::permissions(out / "Provus", std::filesystem::perms::owner_all);
  return run_command({"bash", "prove_theorem.sh"}, out.path());
}

// A run of stepgen in a fresh output folder, on the input file `input_name`
// written there.
struct StepRun {
  OutputFolder out;
  ToolRun run;
  StepRun(const std::vector<std::string>& args, const std::string& input_name, const std::string& input,
          const ChildSetup& setup = {}) {
    write_text(out / input_name, input);
    run = run_command(program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, args), out.path(), setup);
  }
  // Runs stepgen again in the same folder.
  ToolRun rerun(const std::vector<std::string>& args, const ChildSetup& setup = {}) const {
    return run_command(program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, args), out.path(), setup);
  }
  std::string file(const std::string& relative) const { return read_text(out / relative); }
  std::set<std::string> paths() const { return out.paths(); }
  ToolRun prove() const { return prove_in(out); }
};

}  // namespace tool_test

#endif
