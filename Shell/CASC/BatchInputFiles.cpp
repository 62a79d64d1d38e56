#include "Shell/CASC/BatchInputFiles.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Shell/Lexer.hpp"

namespace Shell {
namespace CASC {

namespace {

// The kernel gives up on a path after as many symbolic links.
const int MAX_LINKS = 40;

// Puts the components of text on the stack so that its first component
// comes off first.
void pushComponents(const std::string& text, std::vector<std::string>& components) {
  size_t end = text.size();
  while (end > 0) {
    size_t slash = text.rfind('/', end - 1);
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    components.push_back(text.substr(start, end - start));
    if (slash == std::string::npos) {
      break;
    }
    end = slash;
  }
}

// The target of the symbolic link at path; false when it cannot be read.
bool linkTarget(const std::string& path, std::string& target) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return false;
    }
    if (static_cast<size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(2 * buffer.size());
  }
}

} // namespace

std::string BatchInputFiles::normalisedName(const std::string& path) {
  // The components still to resolve, the next one on top.
  std::vector<std::string> pending;
  pushComponents(path, pending);
  if (path.empty() || path[0] != '/') {
    std::unique_ptr<char, void (*)(void*)> directory(getcwd(nullptr, 0), &std::free);
    if (directory) {
      pushComponents(directory.get(), pending);
    }
  }
  // "" stands for the root.
  std::string resolved;
  bool existing = true;
  int links = 0;
  while (!pending.empty()) {
    std::string component = pending.back();
    pending.pop_back();
    if (component.empty() || component == ".") {
      continue;
    }
    if (component == "..") {
      // While resolved names an existing folder without links, its parent
      // is the part before its last slash.
      resolved.erase(std::min(resolved.size(), resolved.rfind('/')));
      continue;
    }
    std::string candidate = resolved + "/" + component;
    struct stat64 status;
    if (existing && lstat64(candidate.c_str(), &status) != 0) {
      existing = false;
    }
    std::string target;
    if (existing && S_ISLNK(status.st_mode) && links < MAX_LINKS && linkTarget(candidate, target)) {
      links++;
      pushComponents(target, pending);
      if (!target.empty() && target[0] == '/') {
        resolved.clear();
      }
      continue;
    }
    resolved = candidate;
  }
  return resolved.empty() ? "/" : resolved;
}

bool BatchInputFiles::idOf(const std::string& path, FileId& id) {
  struct stat64 status;
  if (path.empty() || stat64(path.c_str(), &status) != 0) {
    return false;
  }
  id = FileId(status.st_dev, status.st_ino);
  return true;
}

void BatchInputFiles::note(const std::string& path, const std::string& description, int until) {
  if (path.empty()) {
    return;
  }
  FileId id;
  if (idOf(path, id)) {
    _existing.emplace(id, description);
    return;
  }
  auto entry = _missing.emplace(normalisedName(path), Missing{description, until});
  // A missing file is named by the last problem that needs it.
  if (!entry.second && entry.first->second.until < until) {
    entry.first->second = Missing{description, until};
  }
}

void BatchInputFiles::noteIncludes(const std::string& path, const std::string& owner, int until, Options& options,
                                   const NameList* skippedIncludes) {
  FileId root;
  std::ifstream input;
  if (!worthReading(path, root) || !Lexer::openFile(input, path)) {
    return;
  }
  _owner = owner;
  _until = until;
  _options = &options;
  _visits.assign(1, Visit{root, false, false, ReadState(), {}, 0, -1});
  try {
    TptpParser::scanIncludes(input, options, skippedIncludes, *this);
  } catch (const Lib::Exception&) {
    // The parse ends at the same item, and the solver with it.
  }
  _visits.clear();
  _options = nullptr;
}

bool BatchInputFiles::ReadState::operator<(const ReadState& other) const {
  return std::tie(id, options, hasSelection, selection) <
         std::tie(other.id, other.options, other.hasSelection, other.selection);
}

bool BatchInputFiles::worthReading(const std::string& path, FileId& id) const {
  // Reading a pipe or a device here would take its text from the solver.
  struct stat64 status;
  if (path.empty() || stat64(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  id = FileId(status.st_dev, status.st_ino);
  return _uneventful.count(id) == 0;
}

void BatchInputFiles::PathList::add(const std::string& path) {
  if (seen.insert(path).second) {
    inOrder.push_back(path);
  }
}

void BatchInputFiles::noteInclude(const std::string& path) {
  note(path, "the include file " + path + " of " + _owner, _until);
  _visits.back().paths.add(path);
}

bool BatchInputFiles::enterInclude(const std::string& path, const NameList* selection, bool hasSelection) {
  markEventful();
  Visit& includer = _visits.back();
  includer.deepestItem = std::max(includer.deepestItem, includer.depth);
  noteInclude(path);
  FileId id;
  if (!worthReading(path, id)) {
    return false;
  }
  int depth = includer.depth + 1;
  // A selection that left no name opens the file and reads nothing.
  bool kept = !hasSelection || selection;
  ReadState state{id, std::string(), hasSelection, {}};
  if (kept) {
    std::ostringstream options;
    _options->output(options);
    state.options = options.str();
    for (const NameList* names = selection; names; names = names->tail()) {
      state.selection.push_back(names->head());
    }
    std::sort(state.selection.begin(), state.selection.end());
    auto known = _effects.find(state);
    // From deeper down, the nesting limit could stop a reading that once
    // went through.
    if (known != _effects.end() &&
        (known->second.deepestItem < 0 || depth + known->second.deepestItem < TptpParser::MAX_INCLUDE_DEPTH)) {
      const ReadEffect& effect = known->second;
      for (const std::string& included : effect.paths.inOrder) {
        noteInclude(included);
      }
      if (effect.deepestItem >= 0) {
        includer.deepestItem = std::max(includer.deepestItem, depth + effect.deepestItem);
      }
      *_options = effect.options;
      return false;
    }
  }
  _visits.push_back(Visit{id, false, kept, std::move(state), {}, depth, -1});
  return true;
}

void BatchInputFiles::leaveInclude(bool read) {
  Visit visit = std::move(_visits.back());
  _visits.pop_back();
  // A reading that an exception ended leaves nothing to keep, and no later
  // scan of this one.
  if (!read) {
    return;
  }
  if (!visit.eventful) {
    _uneventful.insert(visit.id);
  }
  Visit& includer = _visits.back();
  for (const std::string& path : visit.paths.inOrder) {
    includer.paths.add(path);
  }
  includer.deepestItem = std::max(includer.deepestItem, visit.deepestItem);
  if (visit.kept) {
    int deepest = visit.deepestItem < 0 ? -1 : visit.deepestItem - visit.depth;
    _effects.emplace(std::move(visit.state), ReadEffect{std::move(visit.paths), *_options, deepest});
  }
}

void BatchInputFiles::optionSet() { markEventful(); }

void BatchInputFiles::markEventful() {
  for (Visit& visit : _visits) {
    visit.eventful = true;
  }
}

const std::string* BatchInputFiles::clashOf(const std::string& path, int writer) const {
  FileId id;
  if (idOf(path, id)) {
    auto existing = _existing.find(id);
    return existing == _existing.end() ? nullptr : &existing->second;
  }
  if (path.empty()) {
    return nullptr;
  }
  auto missing = _missing.find(normalisedName(path));
  return missing != _missing.end() && missing->second.until > writer ? &missing->second.description : nullptr;
}

} // namespace CASC
} // namespace Shell
