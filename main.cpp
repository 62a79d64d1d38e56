// The talvoro program: for now it answers --version; the modes arrive with
// the command line.
#include <cstring>
#include <iostream>

#include "Lib/PoolAllocator.hpp"

namespace {
const char* const VERSION_LINE = "Talvoro 0.6 (revision 903)";
}

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << VERSION_LINE << std::endl;
      return 0;
    }
  }
  std::cout << VERSION_LINE << std::endl;
  return 0;
}
