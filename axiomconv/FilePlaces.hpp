#ifndef AXIOMCONV_FILEPLACES_HPP
#define AXIOMCONV_FILEPLACES_HPP

#include <sys/types.h>

#include <string>
#include <tuple>
#include <vector>

namespace coherent {

// One place where the writes to a path may land: a folder entry (the
// folder's device and inode, with `name` its last component), or, with
// `name` empty, a file that is there (its own device and inode).
struct FilePlace {
  dev_t dev;
  ino_t ino;
  std::string name;

  bool operator<(const FilePlace& other) const {
    return std::tie(dev, ino, name) < std::tie(other.dev, other.ino, other.name);
  }
};

// The places of `path`: the folder entry it names, its folder reached
// through any link; each entry that a symbolic link standing there leads
// to, link after link; and the file found at the end, when it is not a
// folder. Two paths that share a place are one file through some link, or
// a link between them would make them one: a hard link shares the file, a
// symbolic link or a linked folder the entry. A place that cannot be
// looked up (a folder that is missing) is left out.
std::vector<FilePlace> file_places(const std::string& path);

}  // namespace coherent

#endif
