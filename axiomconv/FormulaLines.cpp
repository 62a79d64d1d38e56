/*
 * Turns an input stream into formulas and holds the checks on names, paths and messages.
 * FormulaReader::next pulls a bounded raw line through read_raw, and read_formula_line strips it
 * and cuts out name and text, or skips or refuses it. A refused line is reported and remembered in
 * refused_ while reading goes on; a read error or an unended line sets ended_ and stops it.
 */
#include "FormulaLines.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <istream>
#include <ostream>

#include "MemoryRefusal.hpp"

namespace coherent {

// Stops after the first '.', even one inside a name, so what follows is dropped: "fof(a, axiom,
// p). x" becomes "fof(a,axiom,p).". A carriage return before it stays.
void prepare_line(std::string& s) {
  std::string kept;
  kept.reserve(s.size());
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') {
      continue;
    }
    kept += c;
    if (c == '.') {
      break;
    }
  }
  s.swap(kept);
}

std::string printable(const std::string& s) {
  std::string shown = s;
  for (char& c : shown) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for control characters
    // where char is signed.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      c = '?';
    }
  }
  return shown;
}

std::string echo(const std::string& s) {
  constexpr std::size_t kShown = 60;
  std::string shown = printable(s.substr(0, kShown));
  if (s.size() > kShown) {
    shown += "...";
  }
  return shown;
}

bool is_plain_file_name(const std::string& name, std::size_t limit) {
  return !name.empty() && name.size() <= limit && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.find("..") == std::string::npos;
}

bool fits_file_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // For "axioms/ab.txt" the slash is at 6, which leaves 13 - 7 = 6 characters to compare.
  return path.size() - (slash == std::string::npos ? 0 : slash + 1) <= kFileNameMax;
}

LineStatus read_formula_line(const std::string& raw, const LineLimits& limits, FormulaLine& out,
                             std::ostream& err) {
  out.line = raw;
  prepare_line(out.line);
  const std::string& line = out.line;
  if (raw.size() <= limits.raw_line && (line.size() < 2 || line[0] == '%')) {
    return LineStatus::Skipped;
  }
  const std::size_t open = line.find('(');
  const std::size_t comma = line.find(',');
  // npos + 1 would wrap to 0 and search from the start, so a missing first comma is passed on as
  // it is.
  const std::size_t second = comma == std::string::npos ? comma : line.find(',', comma + 1);
  if (raw.size() > limits.raw_line || open == std::string::npos || second == std::string::npos ||
      open > comma) {
    err << "Line is not a one-line formula: " << echo(line) << '\n';
    return LineStatus::Refused;
  }
  // In "fof(a,axiom,p)." the positions are 3, 5 and 11: the name is "a" and the text is ",p).",
  // its leading comma included.
  out.name = line.substr(open + 1, comma - open - 1);
  out.text = line.substr(second);
  if (!is_plain_file_name(out.name, limits.name)) {
    err << "Formula name is not a plain file name: " << echo(out.name) << '\n';
    return LineStatus::Refused;
  }
  return LineStatus::Taken;
}

FormulaReader::RawRead FormulaReader::read_raw(std::string& raw) {
  raw.clear();
  if (ended_) {
    return RawRead::End;
  }
  std::size_t length = 0;
  bool any = false;
  for (;;) {
    // getline stores at most kChunk - 1 characters; failbit without eofbit
    // then means that the line goes on.
    in_.getline(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
      return RawRead::Failed;
    }
    const bool at_end = in_.eof();
    const bool goes_on = !at_end && in_.fail();
    // gcount includes a line end that was taken but not stored: "ab" and its newline give 3, of
    // which 2 count.
    const std::size_t stored = at_end || goes_on ? got : got - 1;
    any = any || got > 0;
    // Only the first raw_line characters are kept while all are counted, so an overlong line costs
    // no more memory.
    if (raw.size() < limits_.raw_line) {
      raw.append(chunk_.data(), std::min(stored, limits_.raw_line - raw.size()));
    }
    length += stored;
    if (length > limits_.unended) {
      return RawRead::Unended;
    }
    if (goes_on) {
      // With failbit still set the next getline would read nothing.
      in_.clear();
      continue;
    }
    // A long line whose last chunk is empty at the end of input has set any before, so it still
    // counts as a line.
    if (at_end && !any) {
      return RawRead::End;
    }
    return length > limits_.raw_line ? RawRead::TooLong : RawRead::Line;
  }
}

void FormulaReader::refuse(const std::string& message) {
  err_ << message << '\n';
  refused_ = true;
}

bool FormulaReader::next(FormulaLine& out) {
  std::string raw;
  for (;;) {
    const RawRead read = read_raw(raw);
    if (read == RawRead::End) {
      return false;
    }
    line_number_++;
    const std::string line = "Line " + std::to_string(line_number_);
    switch (read) {
      case RawRead::Failed:
        ended_ = true;
        refuse("Error reading the input at line " + std::to_string(line_number_));
        return false;
      case RawRead::Unended:
        ended_ = true;
        refuse(line + " has no line end within " + std::to_string(limits_.unended) +
               " characters; reading ends");
        return false;
      case RawRead::TooLong:
        prepare_line(raw);
        refuse(line + " is longer than " + std::to_string(limits_.raw_line) + " characters: " + echo(raw));
        continue;
      default:
        break;
    }
    const LineStatus taken = read_formula_line(raw, limits_, out, err_);
    if (taken == LineStatus::Taken) {
      return true;
    }
    refused_ = refused_ || taken == LineStatus::Refused;
  }
}

bool FormulaReader::may_write(const std::string& name, const std::vector<std::string>& written,
                              const std::vector<std::string>& later, const InputGuard& input) {
  for (const std::vector<std::string>* paths : {&written, &later}) {
    for (const std::string& path : *paths) {
      if (!fits_file_name(path)) {
        refuse("Formula name is too long for its file names: " + echo(name));
        return false;
      }
    }
  }
  if (const std::string* same = input.first_input({&written, &later})) {
    refuse("Output file is the input file: " + echo(*same));
    return false;
  }
  return true;
}

std::string shell_word(const std::string& s) {
  bool plain = !s.empty();
  for (char c : s) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '.' && c != '-') {
      plain = false;
      break;
    }
  }
  if (plain) {
    return s;
  }
  // A quote inside closes the word, is written escaped, and opens it again: a'b gives 'a'\''b'. An
  // empty string gives ''.
  std::string word = "'";
  for (char c : s) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  word += '\'';
  return word;
}

bool open_input(const std::string& path, std::ifstream& in, std::ostream& err) {
  struct stat info;
  // A folder is ruled out first, since opening one for reading can succeed. A failed stat still
  // goes on to the open, whose errno tells refused memory from a missing file.
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    errno = 0;
    in.open(path);
    if (in) {
      return true;
    }
    if (errno == ENOMEM) {
      report_memory_refused();
      return false;
    }
  }
  err << "File: " << path << " is missing!" << '\n';
  return false;
}

}  // namespace coherent
