#ifndef AXIOMCONV_FORMULALINES_HPP
#define AXIOMCONV_FORMULALINES_HPP

// Line handling shared by the two coherent-logic tools (axiomconv, stepgen):
// both read TPTP files whose annotated formulas stand one per line, both use
// formula names as parts of file names, and both spell file names into
// messages or shell scripts.

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <string>

namespace coherent {

// In place: drops blanks, tabs and line feeds (every other character stays,
// a carriage return too) and cuts right after the first '.'.
void prepare_line(std::string& s);

// What the tools accept of one raw line.
struct LineLimits {
  std::size_t raw_line;  // longest raw line, in characters
  std::size_t name;      // longest formula name, in characters
};

// One annotated formula fof(name,role,formula). cut from a prepared line:
// `name` lies between the first '(' and the first ',', `text` runs from the
// second ',' (included) to the end of `line`.
struct FormulaLine {
  std::string line;
  std::string name;
  std::string text;
};

enum class LineStatus {
  Skipped,  // empty, one character, or a comment
  Taken,    // `FormulaLine` filled
  Refused,  // reported on `err`; nothing is to be written for it
};

// Prepares `raw` and cuts it. A line over the limit or not shaped as one
// annotated formula gets "Line is not a one-line formula: " + line; a name
// that could leave its folder or is too long gets "Formula name is not a
// plain file name: " + name.
LineStatus read_formula_line(const std::string& raw, const LineLimits& limits, FormulaLine& out,
                             std::ostream& err);

// The formula lines of an input, in order; refused lines are reported and
// passed over, and remembered for the exit status.
class FormulaReader {
 public:
  FormulaReader(std::istream& in, const LineLimits& limits, std::ostream& err)
      : in_(in), limits_(limits), err_(err) {}
  // The next taken formula line; false at the end of the input.
  bool next(FormulaLine& out);
  // 1 when some line was refused, 0 otherwise.
  int status() const { return refused_ ? 1 : 0; }

 private:
  std::istream& in_;
  LineLimits limits_;
  std::ostream& err_;
  bool refused_ = false;
};

// True when `name` can be used as one component of a file name: not empty,
// no '/', no "..", at most `limit` characters.
bool is_plain_file_name(const std::string& name, std::size_t limit);

// `s` as one shell word: unchanged when it holds only letters, digits, '_',
// '.' and '-'; otherwise single-quoted, a ' written as '\''.
std::string shell_word(const std::string& s);

// Opens the input file for reading; false when it cannot be opened or is a
// folder (which would open and then give no line).
bool open_input(const std::string& path, std::ifstream& in);

// Reads the whole file into `content`; false when it cannot be read.
bool read_file(const std::string& path, std::string& content);

// Creates or empties `path` and writes `content`; false on any failure.
bool write_file(const std::string& path, const std::string& content);

// Copies `source` to `target` byte for byte; false on any failure.
bool copy_file(const std::string& source, const std::string& target);

// Creates the folder with permission bits 0700 unless a status query on the
// path succeeds (an existing file or folder is left alone).
void make_private_folder(const std::string& path);

}  // namespace coherent

#endif
