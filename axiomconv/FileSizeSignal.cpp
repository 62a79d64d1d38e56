/*
 * Sets the process to ignore SIGXFSZ through sigaction with an empty mask.
 */
#include "FileSizeSignal.hpp"

#include <csignal>

namespace coherent {

void ignore_file_size_signal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace coherent
