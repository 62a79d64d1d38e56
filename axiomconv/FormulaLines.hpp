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
#include <vector>

#include "InputGuard.hpp"

namespace coherent {

// In place: drops blanks, tabs and line feeds (every other character stays,
// a carriage return too) and cuts right after the first '.'.
void prepare_line(std::string& s);

// A raw line that goes on this long without a line end ends the reading:
// past it the input is taken for one that never ends (a device such as
// /dev/zero), not for a text whose next line is worth waiting for.
constexpr std::size_t kUnendedLine = std::size_t{1} << 30;

// The longest file name (one path component) that is written, in bytes.
constexpr std::size_t kFileNameMax = 255;

// What the tools accept of one raw line.
struct LineLimits {
  std::size_t raw_line;                // longest raw line, in characters
  std::size_t name;                    // longest formula name, in characters
  std::size_t unended = kUnendedLine;  // longest stretch read without a line end
};

// `s` with its control characters (a NUL among them) shown as '?'.
std::string printable(const std::string& s);

// `s` as it is echoed in a message: at most its first 60 bytes, then "..."
// when it is longer; control characters shown as '?'.
std::string echo(const std::string& s);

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
// that could leave its folder, that holds a NUL or is too long gets "Formula
// name is not a plain file name: " + name (both echoed).
LineStatus read_formula_line(const std::string& raw, const LineLimits& limits, FormulaLine& out,
                             std::ostream& err);

// The formula lines of an input, in order; refused lines are reported and
// passed over, and remembered for the exit status. The input is read in
// chunks: of a line at most `limits.raw_line` characters are held, however
// long it is. A line over that limit is refused by its number and skipped
// to its end; a line without end within `limits.unended` characters, or a
// failed read, is reported and ends the reading.
class FormulaReader {
 public:
  FormulaReader(std::istream& in, const LineLimits& limits, std::ostream& err)
      : in_(in), limits_(limits), err_(err), chunk_(kChunk) {}
  // The next taken formula line; false at the end of the input (or of what
  // could be read of it).
  bool next(FormulaLine& out);
  // 1 when some line was refused or the input could not be read whole, 0
  // otherwise.
  int status() const { return refused_ ? 1 : 0; }

  // Whether the files of the formula `name` may be written: every path of
  // `written` (the files this run writes for it) and of `later` (files the
  // run's scripts will write for it) has a last component of at most
  // kFileNameMax bytes, and none of them is the input. Otherwise the
  // refusal is reported and counted, and nothing is to be written for it.
  bool may_write(const std::string& name, const std::vector<std::string>& written,
                 const std::vector<std::string>& later, const InputGuard& input);

  // Reports a refused formula on `err` and counts it for the status.
  void refuse(const std::string& message);

 private:
  enum class RawRead { End, Line, TooLong, Unended, Failed };
  static constexpr std::size_t kChunk = std::size_t{1} << 16;

  // The next raw line (without its line feed), of which at most
  // `limits_.raw_line` characters are kept in `raw`.
  RawRead read_raw(std::string& raw);

  std::istream& in_;
  LineLimits limits_;
  std::ostream& err_;
  std::vector<char> chunk_;
  std::size_t line_number_ = 0;
  bool ended_ = false;
  bool refused_ = false;
};

// True when the last component of `path` is at most kFileNameMax bytes.
bool fits_file_name(const std::string& path);

// True when `name` can be used as one component of a file name: not empty,
// no '/', no NUL, no "..", at most `limit` characters.
bool is_plain_file_name(const std::string& name, std::size_t limit);

// `s` as one shell word: unchanged when it holds only letters, digits, '_',
// '.' and '-'; otherwise single-quoted, a ' written as '\''.
std::string shell_word(const std::string& s);

// Opens the input file for reading; when it cannot be opened or is a
// folder (which would open and then give no line), writes "File: <path> is
// missing!" to `err` and gives false. When the system refused the stream
// its buffer, the file is not missing: the memory refusal is told instead
// (written as run_tool writes it; an exception may find no room here).
bool open_input(const std::string& path, std::ifstream& in, std::ostream& err);

}  // namespace coherent

#endif
