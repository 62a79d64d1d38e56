/*
 * Runs a tool's main function and turns a std::bad_alloc escaping from it into a message and exit
 * status 1, while other exceptions pass through.
 */
#include "MemoryRefusal.hpp"

#include <unistd.h>

#include <cstring>
#include <new>

namespace coherent {

namespace {

const char* const kMemoryRefused =
    "Insufficient system memory: the run stopped before its end; the files it had not written whole are "
    "removed\n";

}  // namespace

void report_memory_refused() {
  // Goes straight to the descriptor, because building a message could need memory again.
  const ssize_t written = write(STDERR_FILENO, kMemoryRefused, std::strlen(kMemoryRefused));
  (void)written;
}

int run_tool(int (*tool_main)(int, char**), int argc, char** argv) {
  try {
    return tool_main(argc, argv);
  } catch (const std::bad_alloc&) {
    report_memory_refused();
    return 1;
  }
}

}  // namespace coherent
