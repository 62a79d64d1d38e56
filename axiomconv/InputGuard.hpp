#ifndef AXIOMCONV_INPUTGUARD_HPP
#define AXIOMCONV_INPUTGUARD_HPP

#include <sys/types.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace coherent {

// The identity (device and inode) of a tool's input file, taken once it is
// open. Invariant: when `known_`, `dev_` and `ino_` are those of the input,
// so that a path the run is about to write is recognised as the input under
// any name, link or relative spelling. An input whose identity cannot be
// taken matches no path.
class InputGuard {
 public:
  explicit InputGuard(const std::string& input_path);

  // The first of `paths` that is the input file, or nullptr.
  const std::string* first_input(const std::vector<std::string>& paths) const;

 private:
  bool known_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// True when one of `outputs`, files every run writes, is the input file at
// `input_path`; it is then reported on `err` as "Output file is the input
// file: " + its path. Checked before any of them is created.
bool input_is_an_output(const std::string& input_path, const std::vector<std::string>& outputs, std::ostream& err);

}  // namespace coherent

#endif
