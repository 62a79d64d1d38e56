#include "FilePlaces.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace coherent {

namespace {

// The links followed from one path; past it the path is taken to lead
// nowhere further (the system refuses such a chain too).
constexpr int kMaxLinks = 40;

// The folder entry that `path` names; false when its folder cannot be
// looked up or the path ends in no plain name.
bool entry_of(const std::string& path, FilePlace& place) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  place.name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat info;
  if (place.name.empty() || place.name == "." || place.name == ".." || stat(folder.c_str(), &info) != 0) {
    return false;
  }
  place.dev = info.st_dev;
  place.ino = info.st_ino;
  return true;
}

// The target of the symbolic link `path`, as a path from the working
// directory; false when `path` is no symbolic link.
bool link_target(const std::string& path, std::string& target) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return false;
  }
  std::string text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
  const ssize_t n = readlink(path.c_str(), text.data(), text.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) {
    return false;
  }
  text.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  target = text[0] == '/' || slash == std::string::npos ? text : path.substr(0, slash + 1) + text;
  return true;
}

}  // namespace

std::vector<FilePlace> file_places(const std::string& path) {
  std::vector<FilePlace> places;
  std::string at = path;
  for (int links = 0; links <= kMaxLinks; links++) {
    FilePlace entry;
    if (!entry_of(at, entry)) {
      break;
    }
    places.push_back(entry);
    std::string next;
    if (!link_target(at, next)) {
      break;
    }
    at = next;
  }
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    places.push_back(FilePlace{info.st_dev, info.st_ino, ""});
  }
  return places;
}

}  // namespace coherent
