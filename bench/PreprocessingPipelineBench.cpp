// The whole preprocessing pipeline (parsing, profiling, every phase the
// options switch on) on the five largest first-order problems of the shared
// benchmark folder, with the default options and with sine_selection
// axioms, against SPASS's clause normal form translation (SPASS -TPTP
// -Flotter, output discarded) on the same files. The ratio lines say how
// many times faster the pipeline is (the target is at least 1). Both
// sides are timed by the wall clock of each iteration.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "PairedReporter.hpp"
#include "Shell/Options.hpp"
#include "Shell/Preprocessor.hpp"
#include "Shell/Property.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpParser.hpp"

extern char** environ;

namespace {

const char* const SPASS = "/usr/bin/SPASS";

void ensureGlobals() {
  if (!Lib::globalContext.options) {
    Lib::globalContext.options = new Shell::Options();
  }
  if (!Lib::globalContext.signature) {
    Lib::globalContext.signature = new Kernel::Signature();
  }
  if (!Lib::globalContext.sharing) {
    Lib::globalContext.sharing = new Indexing::TermSharing();
  }
  if (!Lib::globalContext.statistics) {
    Lib::globalContext.statistics = new Shell::Statistics();
  }
}

std::string problemPath(const char* name) {
  return std::string(TALVORO_BENCH_DIR) + "/problems/" + name + ".p";
}

void BM_Ours(benchmark::State& state, const char* name, const char* sine) {
  ensureGlobals();
  std::string path = problemPath(name);
  if (!std::ifstream(path)) {
    state.SkipWithError(("no " + path).c_str());
    return;
  }
  Shell::Options& options = *Lib::globalContext.options;
  options.set("sine_selection", sine);
  size_t clauses = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool conjecture;
    Kernel::UnitList* units = Shell::TptpParser::parseFile(path, conjecture);
    Shell::Property property;
    property.scan(units);
    Shell::Preprocessor(property, options).preprocess(units);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    clauses = Kernel::UnitList::length(units);
    Kernel::UnitList::destroy(units);
  }
  options.set("sine_selection", "off");
  state.counters["clauses"] = static_cast<double>(clauses);
}

// Runs SPASS on the file without a shell, its output going to /dev/null.
void BM_Spass(benchmark::State& state, const char* name, const char*) {
  std::string path = problemPath(name);
  if (access(SPASS, X_OK) != 0 || !std::ifstream(path)) {
    state.SkipWithError("no SPASS or no problem file");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string tptp = "-TPTP", flotter = "-Flotter";
    char* argv[] = {const_cast<char*>(SPASS), &tptp[0], &flotter[0], &path[0], nullptr};
    pid_t pid;
    int error = posix_spawn(&pid, SPASS, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      state.SkipWithError("SPASS did not start");
      return;
    }
    int status;
    waitpid(pid, &status, 0);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Units made during preprocessing are never freed: a fixed, small number of
// iterations keeps memory in bounds. SPASS takes seconds per file, so it
// runs once (its counterpart of each of our two rows).
#define PIPELINE_CASE(label, file)                                                               \
  BENCHMARK_CAPTURE(BM_Ours, defaults/label, file, "off")                                        \
      ->Iterations(3)                                                                            \
      ->UseManualTime()                                                                          \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(BM_Ours, ss_axioms/label, file, "axioms")                                    \
      ->Iterations(3)                                                                            \
      ->UseManualTime()                                                                          \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(BM_Spass, defaults/label, file, "")                                          \
      ->Iterations(1)                                                                            \
      ->UseManualTime()                                                                          \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(BM_Spass, ss_axioms/label, file, "")                                         \
      ->Iterations(1)                                                                            \
      ->UseManualTime()                                                                          \
      ->Unit(benchmark::kMillisecond)

PIPELINE_CASE(SWW314, "SWW314+1");
PIPELINE_CASE(PUZ073, "PUZ073+1");
PIPELINE_CASE(PRD003, "PRD003+1");
PIPELINE_CASE(NUM792, "NUM792+4");
PIPELINE_CASE(SWW208, "SWW208+1");

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PairedReporter reporter("BM_Ours", "BM_Spass");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
