#include "Shell/CASC/SliceOutput.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdio_ext.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "Shell/ProblemIO.hpp"

namespace Shell {
namespace CASC {

namespace {

// The folder of temporary files: TMPDIR when it is set, else /tmp.
std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// An unlinked file for reading and writing, or -1 with errno set. Where
// the file system makes no nameless files, a named one is made and
// unlinked at once.
int unlinkedFile() {
  std::string folder = temporaryFolder();
  int file;
  do {
    file = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  } while (file < 0 && errno == EINTR);
  if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    return file;
  }
  std::string path = folder + "/talvoro-slice-XXXXXX";
  file = mkostemp(&path[0], O_CLOEXEC);
  if (file >= 0) {
    unlink(path.c_str());
  }
  return file;
}

bool awaitRoom(int descriptor, long long deadline, void*) {
  long long left = deadline == SliceOutput::NO_DEADLINE ? INT_MAX : deadline - Lib::MilliClock::systemMilliseconds();
  return left > 0 && System::awaitRoomWithin(descriptor, static_cast<int>(std::min<long long>(left, INT_MAX)));
}

} // namespace

SliceOutput::SliceOutput() : _file(unlinkedFile()), _mark(nullptr), _atLineStart(true) {
  if (_file < 0) {
    throw Lib::SystemFailException("Cannot make the temporary output file of a slice in " + temporaryFolder() + ".",
                                   errno);
  }
  try {
    _mark = static_cast<volatile int*>(System::sharedMemory(sizeof(int)));
  } catch (...) {
    close(_file);
    throw;
  }
}

SliceOutput::~SliceOutput() {
  close(_file);
  munmap(const_cast<int*>(_mark), sizeof(int));
}

void SliceOutput::becomeSliceOutput() {
  __fpurge(stdout);
  if (dup2(_file, STDOUT_FILENO) < 0) {
    throw Lib::SystemFailException("Call to dup2() function failed.", errno);
  }
  // A failure of the parent's output (a closed standard output, a reader
  // gone) is no failure of the file.
  clearerr(stdout);
  std::cout.clear();
  ProblemIO::proofMark = _mark;
}

SliceOutput::Delivery SliceOutput::writeLines(int target, const char* text, size_t size, long long deadline,
                                              RoomWait wait, void* context, bool& atLineStart) {
  if (!wait) {
    wait = &awaitRoom;
  }
  size_t written = 0;
  while (written < size) {
    if (!wait(target, deadline, context)) {
      return deadline != NO_DEADLINE && Lib::MilliClock::systemMilliseconds() >= deadline ? Delivery::CUT
                                                                                          : Delivery::OUTPUT_FAILED;
    }
    // At most PIPE_BUF bytes, which a pipe with room takes whole, ending
    // at a line's end where they hold one.
    size_t piece = std::min<size_t>(size - written, PIPE_BUF);
    const char* end = static_cast<const char*>(memrchr(text + written, '\n', piece));
    if (end) {
      piece = static_cast<size_t>(end - (text + written)) + 1;
    }
    ssize_t done = write(target, text + written, piece);
    if (done < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (done <= 0) {
      return Delivery::OUTPUT_FAILED;
    }
    written += static_cast<size_t>(done);
    atLineStart = text[written - 1] == '\n';
  }
  return Delivery::WHOLE;
}

SliceOutput::Delivery SliceOutput::deliver(int target, long long deadline, RoomWait wait, void* context) {
  char chunk[4 * PIPE_BUF];
  off_t offset = 0;
  for (;;) {
    ssize_t count = pread(_file, chunk, sizeof(chunk), offset);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return Delivery::OUTPUT_FAILED;
    }
    if (count == 0) {
      return Delivery::WHOLE;
    }
    Delivery delivery = writeLines(target, chunk, static_cast<size_t>(count), deadline, wait, context, _atLineStart);
    if (delivery != Delivery::WHOLE) {
      return delivery;
    }
    offset += count;
  }
}

} // namespace CASC
} // namespace Shell
