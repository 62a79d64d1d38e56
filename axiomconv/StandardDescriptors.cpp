#include "StandardDescriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace coherent {

void reserve_standard_descriptors() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    const int flags = fd == 0 ? O_WRONLY : O_RDONLY;
    // The lower descriptors are open, so the lowest free one is `fd`; the
    // root folder stands in where /dev/null is missing (it can be neither
    // read nor written as a stream).
    int got = open("/dev/null", flags);
    if (got < 0) {
      got = open("/", O_RDONLY | O_DIRECTORY);
    }
    if (got < 0) {
      _exit(1);
    }
    if (got != fd) {
      if (dup2(got, fd) < 0) {
        _exit(1);
      }
      close(got);
    }
  }
}

}  // namespace coherent
