#ifndef TESTS_SHELL_TPTP_TEST_SUPPORT_HPP
#define TESTS_SHELL_TPTP_TEST_SUPPORT_HPP

// Helpers shared by the tests of the TPTP lexer, parser and writer.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Unit.hpp"
#include "Lib/Exception.hpp"
#include "Shell/TPTPLexer.hpp"
#include "Shell/TptpParser.hpp"

namespace TptpTestSupport {

struct Parsed {
  std::vector<Kernel::Unit*> units;
  bool conjectureSeen = false;
};

inline std::vector<Kernel::Unit*> toVector(Shell::TptpParser::UnitList* list) {
  std::vector<Kernel::Unit*> units;
  for (; list; list = list->tail()) {
    units.push_back(list->head());
  }
  return units;
}

inline Parsed parse(const std::string& text) {
  std::istringstream input(text);
  Parsed result;
  result.units = toVector(Shell::TptpParser::parse(input, result.conjectureSeen));
  return result;
}

// What the exception of the action reports ("Parser exception: ..."
// without the line end), or "<no error>".
template <typename Action>
std::string reportOf(Action action) {
  try {
    action();
  } catch (const Lib::Exception& exception) {
    std::ostringstream out;
    exception.report(out);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    return text;
  }
  return "<no error>";
}

inline std::string parseReport(const std::string& text) {
  return reportOf([&] { parse(text); });
}

// The text with every "\r\n" and lone "\r" written as "\n".
inline std::string withNewlines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        i++;
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

// A temporary folder of TPTP files; TPTP points at it while it lives.
class TptpFolder {
public:
  TptpFolder() {
    std::string pattern = ::testing::TempDir() + "tptpincludeXXXXXX";
    _path = mkdtemp(pattern.data());
    const char* old = std::getenv("TPTP");
    _hadTptp = old != nullptr;
    _oldTptp = old ? old : "";
    setenv("TPTP", _path.c_str(), 1);
  }
  ~TptpFolder() {
    if (_hadTptp) {
      setenv("TPTP", _oldTptp.c_str(), 1);
    } else {
      unsetenv("TPTP");
    }
    std::error_code error;
    std::filesystem::remove_all(_path, error);
    if (error) {
      ADD_FAILURE() << "cannot remove " << _path;
    }
  }
  const std::string& path() const { return _path; }
  void write(const std::string& name, const std::string& text) const {
    std::string file = _path + "/" + name;
    std::string::size_type slash = file.rfind('/');
    mkdir(file.substr(0, slash).c_str(), 0700);
    std::ofstream(file) << text;
  }

private:
  std::string _path;
  bool _hadTptp;
  std::string _oldTptp;
};

} // namespace TptpTestSupport

#endif
