#ifndef AXIOMCONV_INPUTGUARD_HPP
#define AXIOMCONV_INPUTGUARD_HPP

#include <sys/types.h>

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace coherent {

// The name and the identity (device and inode) of a tool's input file,
// taken once it is open. Invariant: `path_` is the name the input was given
// by, and when `known_`, `dev_` and `ino_` are those of the input, so that a
// path the run or its scripts are about to write is recognised as the input
// under any name, link or relative spelling. An input whose identity cannot
// be taken matches only its own name.
class InputGuard {
 public:
  explicit InputGuard(const std::string& input_path);

  // The first path of the lists, in order, that is the input file, or
  // nullptr.
  const std::string* first_input(std::initializer_list<const std::vector<std::string>*> lists) const;
  const std::string* first_input(const std::vector<std::string>& paths) const { return first_input({&paths}); }

 private:
  bool is_input(const std::string& path) const;

  std::string path_;
  bool known_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// True when one of `outputs`, files that every run or the scripts it writes
// will write, is the input file at `input_path`; it is then reported on
// `err` as "Output file is the input file: " + its path. Checked before any
// of them is created.
bool input_is_an_output(const std::string& input_path, const std::vector<std::string>& outputs, std::ostream& err);

}  // namespace coherent

#endif
