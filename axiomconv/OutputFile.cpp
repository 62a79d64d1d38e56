#include "OutputFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FormulaLines.hpp"

namespace coherent {

FileError file_error(const std::string& what, const std::string& path, const char* tail) {
  const int error = errno;
  return FileError(what + " " + printable(path) + tail + ": " + std::strerror(error));
}

namespace {

// Removes what stands at `path` so that the file made there is a new one:
// a link left in its place (symbolic or hard) is not written through. A
// folder stays and fails the open as a folder.
void clear_place(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    throw file_error("Cannot open", path, " for writing");
  }
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw file_error("Cannot open", path, " for writing");
  }
}

}  // namespace

OutputFile::OutputFile(const std::string& path, Mode mode) : path_(path) {
  if (mode == Mode::Truncate) {
    clear_place(path);
  }
  // Neither mode follows a symbolic link in the file's own place.
  const int how = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (mode == Mode::Append ? O_APPEND : O_EXCL);
  do {
    fd_ = ::open(path.c_str(), how, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    throw file_error("Cannot open", path, " for writing");
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void OutputFile::write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      if (n == 0) {
        errno = EIO;
      }
      throw file_error("Cannot write", path_);
    }
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::close() {
  const int fd = fd_;
  fd_ = -1;
  // The descriptor is gone after close even when it reports a failure, so
  // it is not retried.
  if (::close(fd) != 0 && errno != EINTR) {
    throw file_error("Cannot write", path_);
  }
}

void OutputFile::write_whole(const std::string& text) {
  try {
    write(text);
    close();
  } catch (...) {
    // Memory refused while the error was composed leaves it cut too.
    discard();
    throw;
  }
}

void OutputFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  unlink(path_.c_str());
}

void read_file(const std::string& path, std::string& content) {
  content.clear();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw file_error("Cannot read", path);
  }
  // Only a regular file has an end to copy up to (a link to /dev/zero put in
  // place of one of the run's files has none).
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FileError("Cannot read " + printable(path) + ": not a regular file");
  }
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      const FileError error = file_error("Cannot read", path);
      ::close(fd);
      throw error;
    }
    if (n == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
}

void write_file(const std::string& path, const std::string& content) {
  OutputFile(path).write_whole(content);
}

void copy_file(const std::string& source, const std::string& target) {
  std::string content;
  read_file(source, content);
  write_file(target, content);
}

void make_private_folder(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 && mkdir(path.c_str(), 0700) != 0) {
    throw file_error("Cannot create the folder", path);
  }
}

void make_private(const std::string& path) {
  if (chmod(path.c_str(), 0700) != 0) {
    throw file_error("Cannot set the permission bits of", path);
  }
}

void remove_file(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw file_error("Cannot remove", path);
  }
}

}  // namespace coherent
