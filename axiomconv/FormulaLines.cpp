#include "FormulaLines.hpp"

#include <sys/stat.h>

#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>

namespace coherent {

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

bool is_plain_file_name(const std::string& name, std::size_t limit) {
  return !name.empty() && name.size() <= limit && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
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
  const std::size_t second = comma == std::string::npos ? comma : line.find(',', comma + 1);
  if (raw.size() > limits.raw_line || open == std::string::npos || second == std::string::npos ||
      open > comma) {
    err << "Line is not a one-line formula: " << line << '\n';
    return LineStatus::Refused;
  }
  out.name = line.substr(open + 1, comma - open - 1);
  out.text = line.substr(second);
  if (!is_plain_file_name(out.name, limits.name)) {
    err << "Formula name is not a plain file name: " << out.name << '\n';
    return LineStatus::Refused;
  }
  return LineStatus::Taken;
}

bool FormulaReader::next(FormulaLine& out) {
  std::string raw;
  while (std::getline(in_, raw)) {
    const LineStatus taken = read_formula_line(raw, limits_, out, err_);
    if (taken == LineStatus::Taken) {
      return true;
    }
    refused_ = refused_ || taken == LineStatus::Refused;
  }
  return false;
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

bool open_input(const std::string& path, std::ifstream& in) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return false;
  }
  in.open(path);
  return static_cast<bool>(in);
}

bool read_file(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  return !out.fail();
}

bool copy_file(const std::string& source, const std::string& target) {
  std::string content;
  return read_file(source, content) && write_file(target, content);
}

void make_private_folder(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    mkdir(path.c_str(), 0700);
  }
}

}  // namespace coherent
