#include "Shell/CASC/SliceChild.hpp"

#include <cstring>
#include <iostream>

namespace Shell {
namespace CASC {

bool sliceChild = false;

void reportEndAfterProof(const std::string& problem, bool exited, int value) {
  std::string how = "with exit code " + std::to_string(value);
  if (!exited) {
    const char* name = sigabbrev_np(value);
    how = "by signal " + (name ? "SIG" + std::string(name) : std::to_string(value));
  }
  std::cerr << "The slice that printed the proof of " << problem << " ended " << how << " after it" << std::endl;
}

} // namespace CASC
} // namespace Shell
