// Runs one spawned competition slice on agatha with the prover copied into
// a folder whose name holds a blank, quotes, command substitutions and
// "; touch x", and the problem under a file name with blanks. The slice
// must prove the problem, and no file x may appear.
//
// casc_spawn <talvoro> <agatha.p> <work folder>; exits 0 when all holds.
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/CASC/SpawningCM.hpp"
#include "Shell/Options.hpp"

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::cerr << "usage: casc_spawn <talvoro> <agatha.p> <work folder>\n";
    return 2;
  }
  fs::path work = fs::absolute(argv[3]);
  fs::remove_all(work);
  fs::path folder = work / "casc dir 'q\" $(touch x) `touch x`; touch x";
  fs::create_directories(folder);
  fs::path prover = folder / "talvoro copy";
  fs::path problem = folder / "agatha the problem.p";
  fs::copy_file(argv[1], prover);
  fs::copy_file(argv[2], problem);
  if (chdir(work.c_str()) != 0) {
    std::cerr << "cannot enter " << work << "\n";
    return 2;
  }

  bool proved = false;
  try {
    Lib::globalContext.options->setInputFile(problem.string());
    Shell::CASC::SpawningCM mode(prover.string());
    proved = mode.runCodedSlice("dis+4_8_10000", 300);
  } catch (const Lib::Exception& exception) {
    exception.report(std::cerr);
    return 1;
  }
  int failures = 0;
  if (!proved) {
    std::cerr << "FAIL: the spawned slice did not prove agatha\n";
    failures++;
  }
  for (const fs::path& place : {work, folder, fs::current_path()}) {
    if (fs::exists(place / "x")) {
      std::cerr << "FAIL: a file x appeared in " << place << "\n";
      failures++;
    }
  }
  fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
