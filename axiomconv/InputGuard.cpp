/*
 * Recognises the input file among paths by comparing the spelling first, then device and inode.
 * The input is looked up once, at construction, and a candidate when it is asked about.
 */
#include "InputGuard.hpp"

#include <sys/stat.h>

#include <ostream>

namespace coherent {

InputGuard::InputGuard(const std::string& input_path) : path_(input_path) {
  struct stat info;
  if (stat(input_path.c_str(), &info) == 0) {
    known_ = true;
    dev_ = info.st_dev;
    ino_ = info.st_ino;
  }
}

bool InputGuard::is_input(const std::string& path) const {
  if (path == path_) {
    return true;
  }
  struct stat info;
  // An output that does not exist yet fails stat and so counts as different. Both fields are
  // compared because inode numbers repeat across devices.
  return known_ && stat(path.c_str(), &info) == 0 && info.st_dev == dev_ && info.st_ino == ino_;
}

const std::string* InputGuard::first_input(std::initializer_list<const std::vector<std::string>*> lists) const {
  for (const std::vector<std::string>* paths : lists) {
    for (const std::string& path : *paths) {
      if (is_input(path)) {
        return &path;
      }
    }
  }
  return nullptr;
}

bool input_is_an_output(const std::string& input_path, const std::vector<std::string>& outputs, std::ostream& err) {
  // The temporary guard is gone after this statement, but the pointer refers into `outputs` and
  // stays valid.
  const std::string* same = InputGuard(input_path).first_input(outputs);
  if (same) {
    err << "Output file is the input file: " << *same << '\n';
  }
  return same != nullptr;
}

}  // namespace coherent
