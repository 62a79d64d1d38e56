#ifndef SHELL_CASC_BATCH_INPUT_FILES_HPP
#define SHELL_CASC_BATCH_INPUT_FILES_HPP

#include <climits>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Shell {
namespace CASC {

// The files that a batch must leave as they are, for the check that no
// problem's output file replaces one of them. A file that exists is known
// by its device and inode, so also through another path or a link, and
// must stay as it is in any case. A file that does not exist yet is known
// by its normalised name and matters only up to the last problem that
// reads it: an output created before then is what that problem would read.
// Every file keeps the first description it was noted under.
//
// The include items of a file are scanned once, at its first visit, and
// followed from every problem that reaches the file again.
class BatchInputFiles {
public:
  // The "problem" of the files read before any problem runs.
  static const int BEFORE_PROBLEMS = -1;
  // The "problem" of a file kept to the end of the batch and after it.
  static const int TO_THE_END = INT_MAX;

  // Notes the file that path names, needed up to problem `until` (an index
  // into the batch's problems) when it does not exist yet.
  void note(const std::string& path, const std::string& description, int until);
  // Notes the files that the include items of the file at path name, as
  // the parser resolves them (Shell::Options::includeFileName), and those
  // of the files they name in turn, each described as an include file of
  // owner and needed up to problem `until`. Only regular files are read;
  // one that cannot be opened or read names nothing, and a lexical error
  // ends a file's scan where it would end the parser's reading.
  void noteIncludes(const std::string& path, const std::string& owner, int until);
  // The description of the noted file that an output file at path, written
  // by problem `writer`, would replace: an existing file, or a file not
  // there yet that a problem after the writer needs. Null for none.
  const std::string* clashOf(const std::string& path, int writer) const;

  // The absolute name of path with empty and "." components dropped and
  // "..", and symbolic links, resolved as far as the named files exist;
  // the part from the first missing component on follows by name.
  static std::string normalisedName(const std::string& path);

private:
  // The 64-bit form, so that on i386 a file with a large inode number does
  // not read as missing.
  typedef std::pair<dev_t, ino64_t> FileId;
  struct Missing {
    std::string description;
    int until;
  };

  static bool idOf(const std::string& path, FileId& id);
  // The resolved names of the include items of the file, scanned at the
  // first call for it.
  const std::vector<std::string>& includesOf(const FileId& id, const std::string& path);

  std::map<FileId, std::string> _existing;
  std::map<std::string, Missing> _missing;
  std::map<FileId, std::vector<std::string>> _includes;
};

} // namespace CASC
} // namespace Shell

#endif
