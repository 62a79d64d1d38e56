#include "InputGuard.hpp"

#include <sys/stat.h>

namespace coherent {

InputGuard::InputGuard(const std::string& input_path) {
  struct stat info;
  if (stat(input_path.c_str(), &info) == 0) {
    known_ = true;
    dev_ = info.st_dev;
    ino_ = info.st_ino;
  }
}

const std::string* InputGuard::first_input(const std::vector<std::string>& paths) const {
  if (!known_) {
    return nullptr;
  }
  for (const std::string& path : paths) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_dev == dev_ && info.st_ino == ino_) {
      return &path;
    }
  }
  return nullptr;
}

}  // namespace coherent
