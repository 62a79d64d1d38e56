#include "FolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ostream>

#include "FormulaLines.hpp"
#include "OutputFile.hpp"

namespace coherent {

namespace {

// How often a lock file that its holder removed between its opening here
// and its locking is opened anew: each time another run has taken and let
// go of the folder meanwhile, so after these the folder is taken for held.
constexpr int kAttempts = 100;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The working folder as a message names it.
std::string working_folder() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? printable(buffer) : std::string("(the working folder)");
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ < 0) {
    return;
  }
  // Removed while the lock is held, so that a run that opened the file in
  // the meantime sees, once it has the lock, that the file is gone.
  struct stat opened;
  struct stat there;
  if (fstat(fd_, &opened) == 0 && lstat(path_.c_str(), &there) == 0 && same_file(opened, there)) {
    unlink(path_.c_str());
  }
  ::close(fd_);
}

bool FolderLock::take(const std::string& tool, std::ostream& err) {
  for (int attempt = 0; attempt < kAttempts; attempt++) {
    // Only a regular file is taken: a link or anything else in its place is
    // no lock file of a run (O_NONBLOCK keeps a fifo from holding the run).
    int fd;
    do {
      fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    struct stat opened;
    if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const FileError error = fd < 0 ? file_error("Cannot make the lock file", path_)
                                     : FileError("Cannot make the lock file " + printable(path_) +
                                                 ": not a regular file");
      if (fd >= 0) {
        ::close(fd);
      }
      err << error.what() << '\n';
      return false;
    }
    int locked;
    do {
      locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int reason = errno;
      ::close(fd);
      if (reason == EWOULDBLOCK) {
        break;
      }
      errno = reason;
      err << file_error("Cannot lock", path_).what() << '\n';
      return false;
    }
    struct stat there;
    if (lstat(path_.c_str(), &there) == 0 && same_file(opened, there)) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  err << "Folder " << working_folder() << " is held by another " << tool << " run" << '\n';
  return false;
}

}  // namespace coherent
