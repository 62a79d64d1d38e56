// Writes the proofs of the hand-built derivations of the printer tests to a
// folder: <name>.proofcheck (one check problem per step) and <name>.tptp
// (the TPTP proof), for the step check that hands them to outside provers.

#include <fstream>
#include <iostream>
#include <string>

#include "Kernel/ProofPrinterTestSupport.hpp"

using namespace ProofPrinterTestSupport;

namespace {

bool write(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <output folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  for (const NamedDerivation& e : allDerivations()) {
    Derivation d;
    Built b = e.build(d);
    d.options->setByLongName("input_file", e.inputFile);
    d.options->setByLongName("output_axiom_names", "on");
    for (const char* format : {"proofcheck", "tptp"}) {
      d.options->setByLongName("proof", format);
      std::string path = folder + "/" + e.name + "." + format;
      if (!write(path, d.print(b.refutation))) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
      }
    }
  }
  return 0;
}
