#include "Shell/CASC/BatchOutputFile.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/System.hpp"

namespace Shell {
namespace CASC {

volatile int* BatchOutputFile::failureCount = nullptr;
size_t BatchOutputFile::problemCount = 0;
size_t BatchOutputFile::ownProblem = 0;

namespace {
// The cells of the count before those of the problems.
constexpr size_t PROBLEM_CELLS = 2;
} // namespace

BatchOutputFile::BatchOutputFile(const std::string& path, const std::string& problem)
    : _path(path), _problem(problem), _descriptor(-1), _failed(false), _mayStall(true) {
  // Without blocking: a fifo that nobody reads fails at once (ENXIO)
  // instead of holding the writer, and with it the batch, in open.
  do {
    _descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (_descriptor < 0 && errno == EINTR);
  if (_descriptor < 0) {
    fail("open", errno);
    return;
  }
  // The writes wait as on any file, also on a fifo or a terminal.
  int flags = fcntl(_descriptor, F_GETFL);
  if (flags == -1 || fcntl(_descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    int error = errno;
    ::close(_descriptor);
    _descriptor = -1;
    fail("open", error);
    return;
  }
  // A write to a regular file ends however slow the disk is; only a reader
  // (a fifo, a terminal, a socket) can hold it for good.
  struct stat info;
  _mayStall = fstat(_descriptor, &info) != 0 || !S_ISREG(info.st_mode);
}

BatchOutputFile::~BatchOutputFile() {
  if (_descriptor >= 0) {
    ::close(_descriptor);
  }
}

void BatchOutputFile::write(const std::string& text) {
  size_t written = 0;
  while (!_failed && written < text.size()) {
    // The writer's parent cuts a writer that stays busy without progress;
    // busy again after each part that a reader took, since what is left
    // may block as the first part did. Where a reader sets the pace, a
    // write takes at most PIPE_BUF bytes, which returns as soon as there
    // is room for them: a longer one would return only once the reader had
    // taken all of it, and a slow but steady reader would look stalled.
    size_t piece = text.size() - written;
    if (_mayStall) {
      Lib::ChildTable::noteBusy();
      piece = std::min<size_t>(piece, PIPE_BUF);
    }
    ssize_t n = ::write(_descriptor, text.data() + written, piece);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      fail("write", n < 0 ? errno : EIO);
      return;
    }
    written += static_cast<size_t>(n);
    Lib::ChildTable::noteProgress();
  }
  Lib::ChildTable::noteProgress();
}

bool BatchOutputFile::close() {
  if (_descriptor >= 0) {
    int descriptor = _descriptor;
    _descriptor = -1;
    // After an interrupted close the descriptor is gone all the same.
    if (::close(descriptor) != 0 && errno != EINTR && !_failed) {
      fail("close", errno);
    }
  }
  return !_failed;
}

void BatchOutputFile::fail(const char* action, int error) {
  _failed = true;
  report(action, _path, _problem, std::strerror(error));
}

void BatchOutputFile::report(const char* action, const std::string& path, const std::string& problem,
                             const std::string& reason) {
  reportAtExit(ownProblem, action, path.c_str(), problem.c_str(), reason.c_str());
}

void BatchOutputFile::report(size_t number, const char* action, const std::string& path,
                             const std::string& problem, const std::string& reason) {
  reportAtExit(number < problemCount ? number : ownProblem, action, path.c_str(), problem.c_str(), reason.c_str());
}

void BatchOutputFile::reportAtExit(const char* action, const char* path, const char* problem,
                                   const char* reason) {
  reportAtExit(ownProblem, action, path, problem, reason);
}

void BatchOutputFile::reportAtExit(size_t number, const char* action, const char* path, const char* problem,
                                   const char* reason) {
  for (const char* part : {"Cannot ", action, " output file ", path, " of problem ", problem, ": ", reason, "\n"}) {
    ssize_t ignored = ::write(STDERR_FILENO, part, strlen(part));
    (void)ignored;
  }
  if (failureCount) {
    __atomic_add_fetch(failureCount, 1, __ATOMIC_SEQ_CST);
    __atomic_add_fetch(failureCount + PROBLEM_CELLS + number, 1, __ATOMIC_SEQ_CST);
  }
}

void BatchOutputFile::startCounting(size_t problems) {
  problems = problems > 0 ? problems : 1;
  if (!failureCount || problemCount < problems) {
    failureCount = static_cast<volatile int*>(System::sharedMemory((PROBLEM_CELLS + problems) * sizeof(int)));
    problemCount = problems;
  }
  for (size_t cell = 0; cell < PROBLEM_CELLS + problemCount; cell++) {
    failureCount[cell] = 0;
  }
  ownProblem = 0;
}

void BatchOutputFile::countForProblem(size_t problem) { ownProblem = problem < problemCount ? problem : 0; }

bool BatchOutputFile::lost(size_t problem) {
  return failureCount && problem < problemCount &&
         __atomic_load_n(failureCount + PROBLEM_CELLS + problem, __ATOMIC_SEQ_CST) != 0;
}

int BatchOutputFile::failures() { return failureCount ? __atomic_load_n(failureCount, __ATOMIC_SEQ_CST) : 0; }

void BatchOutputFile::countLostProofFile() {
  if (failureCount) {
    __atomic_add_fetch(failureCount + 1, 1, __ATOMIC_SEQ_CST);
  }
}

int BatchOutputFile::lostProofFiles() {
  return failureCount ? __atomic_load_n(failureCount + 1, __ATOMIC_SEQ_CST) : 0;
}

} // namespace CASC
} // namespace Shell
