#ifndef AXIOMCONV_FOLDERLOCK_HPP
#define AXIOMCONV_FOLDERLOCK_HPP

#include <iosfwd>
#include <string>

namespace coherent {

// The working folder held by one run of a tool for the whole run, so that
// two runs of the tool never write, or read back, each other's files: an
// exclusive lock (flock) on a lock file in the folder. The system drops the
// lock when the process ends however it ends, so a lock file left by a run
// that was killed holds nothing, and the next run takes it over. A run that
// ends as it should removes the file.
// Invariant: while `fd_` >= 0, this process holds the lock on the open file
// `fd_`, and that file is the one standing at `path_`.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) : path_(path) {}
  // Removes the lock file and drops the lock, when it is held.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock, making the lock file when it is missing. False when
  // another process holds it (reported on `err` as "Folder " + the working
  // folder + " is held by another " + `tool` + " run") or when the lock file
  // cannot be made or locked (reported with its reason). Nothing else is
  // made in the folder either way.
  bool take(const std::string& tool, std::ostream& err);

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace coherent

#endif
