#ifndef TESTS_SHELL_TPTP_TEST_SUPPORT_HPP
#define TESTS_SHELL_TPTP_TEST_SUPPORT_HPP

// Helpers shared by the tests of the TPTP lexer, parser and writer.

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

} // namespace TptpTestSupport

#endif
