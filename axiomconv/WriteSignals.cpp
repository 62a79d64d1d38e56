/*
 * Hands SIGXFSZ and SIGPIPE the SIG_IGN disposition, so they no longer end the process.
 */
#include "WriteSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace coherent {

void ignore_write_signals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGXFSZ, SIGPIPE}) {
    sigaction(signal, &ignore, nullptr);
  }
}

}  // namespace coherent
