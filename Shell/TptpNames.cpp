/*
 * Converts names between the form the signature stores and TPTP text. The character tests decide
 * whether a name can stand bare; the other names go through quote, after any stored wrapping has
 * been removed.
 */
#include "Shell/TptpNames.hpp"

namespace Shell {

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) { return isLower(c) || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; }

bool isLowerWord(const std::string& name) {
  if (name.empty() || !isLower(name[0])) {
    return false;
  }
  for (char c : name) {
    if (!isWordChar(c)) {
      return false;
    }
  }
  return true;
}

bool isDigitRun(const std::string& name) {
  // The loop alone would accept an empty name, which has to be written as two quotes instead.
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    if (!isDigit(c)) {
      return false;
    }
  }
  return true;
}

} // namespace

std::string TptpNames::quote(const std::string& name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '\'';
  for (char c : name) {
    // The name it's comes out as 'it\'s'.
    if (c == '\'' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += '\'';
  return out;
}

std::string TptpNames::quoteIfNeeded(const std::string& name) {
  if (isLowerWord(name) || isDigitRun(name)) {
    return name;
  }
  return quote(name);
}

std::string TptpNames::unwrapStored(const std::string& storedName) {
  // A lone quote character is both front and back of its string; the length test keeps it from
  // being taken for a wrapping.
  if (storedName.size() >= 2 && storedName.front() == '\'' && storedName.back() == '\'') {
    return storedName.substr(1, storedName.size() - 2);
  }
  return storedName;
}

std::string TptpNames::symbol(const std::string& storedName) {
  // Unwrapping comes first, or the stored quotes would be escaped as part of the name.
  return quoteIfNeeded(unwrapStored(storedName));
}

std::string TptpNames::symbolText(const std::string& storedName, bool numeral) {
  if (numeral) {
    return storedName;
  }
  std::string name = unwrapStored(storedName);
  return isLowerWord(name) ? name : quote(name);
}

} // namespace Shell
