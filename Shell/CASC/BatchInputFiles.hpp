#ifndef SHELL_CASC_BATCH_INPUT_FILES_HPP
#define SHELL_CASC_BATCH_INPUT_FILES_HPP

#include <climits>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "Shell/Options.hpp"
#include "Shell/TptpParser.hpp"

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
// The files that include items name are found by the parser's own scan
// (TptpParser::scanIncludes), so they are resolved as the parse will
// resolve them, after the option directives that come before them. A file
// whose scan found neither an include item nor an option directive is not
// read again: it cannot change what a later scan finds. Any other file is
// read at most once for each state that reaches it (the options, the
// selection it is read under): what its reading noted and the options it
// left are kept and replayed at the next visit in the same state, so a
// file included twice at every level of a deep tree is not read once per
// path to it.
class BatchInputFiles : private TptpParser::IncludeListener {
public:
  typedef TptpParser::NameList NameList;

  // The "problem" of the files read before any problem runs.
  static const int BEFORE_PROBLEMS = -1;
  // The "problem" of a file kept to the end of the batch and after it.
  static const int TO_THE_END = INT_MAX;

  // Notes the file that path names, needed up to problem `until` (an index
  // into the batch's problems) when it does not exist yet.
  void note(const std::string& path, const std::string& description, int until);
  // Notes the files that a parse of the file at path with these options
  // and skipped includes reads through include items, also inside the
  // files they name, each described as an include file of owner and needed
  // up to problem `until`. The option directives met are applied to
  // options, as the parse applies them to the run's options. Only regular
  // files are read; one that cannot be opened or read names nothing, and
  // the scan ends where an error that it detects would end the parse.
  void noteIncludes(const std::string& path, const std::string& owner, int until, Options& options,
                    const NameList* skippedIncludes);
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

  // Paths in the order they were first met, each once.
  struct PathList {
    std::vector<std::string> inOrder;
    std::set<std::string> seen;
    void add(const std::string& path);
  };
  // The state a file is read in: the file, the options (as Options::output
  // prints them) and the selection of units (sorted names), if any.
  struct ReadState {
    FileId id;
    std::string options;
    bool hasSelection;
    std::vector<std::string> selection;
    bool operator<(const ReadState& other) const;
  };
  // What the whole reading of a file in a state did: the paths of the
  // include items it met, also in the files it read, the options it left,
  // and how deep below the file its deepest include item lay (-1 for
  // none), which decides whether the nesting limit of the parse stops a
  // reading of the file from deeper down.
  struct ReadEffect {
    PathList paths;
    Options options;
    int deepestItem;
  };
  // A file open in the scan: whether its reading met an include item or
  // an option directive, and what it has done so far. A file not read
  // whole (a selection left no name for it) has no state to be kept under.
  struct Visit {
    FileId id;
    bool eventful;
    bool kept;
    ReadState state;
    PathList paths;
    // Include depths of the parse: the file's own and that of the deepest
    // include item met in it so far (-1 for none).
    int depth;
    int deepestItem;
  };

  static bool idOf(const std::string& path, FileId& id);
  // The regular file at path, not known to be without effect on a scan.
  bool worthReading(const std::string& path, FileId& id) const;

  bool enterInclude(const std::string& path, const NameList* selection, bool hasSelection) override;
  void leaveInclude(bool read) override;
  void optionSet() override;
  // Every file open in the scan has met an include item or a directive.
  void markEventful();
  // Notes an include file at path as the include item of the current scan.
  void noteInclude(const std::string& path);

  std::map<FileId, std::string> _existing;
  std::map<std::string, Missing> _missing;
  // Files read whole without an include item or an option directive.
  std::set<FileId> _uneventful;
  // Files read whole, by the state they were read in.
  std::map<ReadState, ReadEffect> _effects;
  // The scan of noteIncludes: its owner, its problem, its options and its
  // open files.
  std::string _owner;
  int _until = BEFORE_PROBLEMS;
  Options* _options = nullptr;
  std::vector<Visit> _visits;
};

} // namespace CASC
} // namespace Shell

#endif
