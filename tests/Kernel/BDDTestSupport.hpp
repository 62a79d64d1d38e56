#ifndef TESTS_KERNEL_BDD_TEST_SUPPORT_HPP
#define TESTS_KERNEL_BDD_TEST_SUPPORT_HPP

// Fresh BDD managers, a view of their unique table, and a fixture that
// gives a test options and a signature of its own.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

class BDDManagerTestAccess {
public:
  // Like the process-wide one, a test manager is never destroyed: its nodes
  // may be held by whatever a test still inspects.
  static BDDManager* fresh() { return new BDDManager(); }
  static unsigned capacity(const BDDManager* m) { return m->_uniqueTable.capacity; }
  static unsigned count(const BDDManager* m) { return m->_uniqueTable.count; }
  static unsigned threshold(const BDDManager* m) { return m->_uniqueTable.threshold; }
  static const BDDNode* spare() { return BDDManager::s_spareNode; }
};

} // namespace Kernel

namespace BDDTestSupport {

// Installs options, a signature and a term-sharing store of its own in the
// global context for the test's duration (names of variables and constants
// read the first two; shared terms keep what they learnt from the signature
// they were made under, so they must not outlive it).
class BDDWithGlobals : public ::testing::Test {
protected:
  void SetUp() override {
    _savedOptions = Lib::globalContext.options;
    _savedSignature = Lib::globalContext.signature;
    _savedSharing = Lib::globalContext.sharing;
    Lib::globalContext.options = &options;
    signature = new Kernel::Signature();
    Lib::globalContext.signature = signature;
    _sharing = new Indexing::TermSharing();
    Lib::globalContext.sharing = _sharing;
  }
  void TearDown() override {
    Lib::globalContext.options = _savedOptions;
    Lib::globalContext.signature = _savedSignature;
    Lib::globalContext.sharing = _savedSharing;
    delete _sharing;
    delete signature;
  }

  Shell::Options options;
  Kernel::Signature* signature = nullptr;
  Kernel::BDDManager* m = Kernel::BDDManagerTestAccess::fresh();

private:
  Shell::Options* _savedOptions = nullptr;
  Kernel::Signature* _savedSignature = nullptr;
  Indexing::TermSharing* _savedSharing = nullptr;
  Indexing::TermSharing* _sharing = nullptr;
};

// Captures standard output while it lives. Every line is recorded with
// whether it was written inside an output section and whether it was
// flushed before the next line began.
class OutputCapture : public std::streambuf {
public:
  OutputCapture() : _saved(std::cout.rdbuf(this)) {}
  ~OutputCapture() override { std::cout.rdbuf(_saved); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  const std::string& text() const { return _text; }
  // One character per line: 'L' written and flushed inside a section,
  // 'u' written outside one, 'n' not flushed before the next write.
  std::string lineLog() const { return _log; }
  void clear() {
    _text.clear();
    _log.clear();
  }

protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      put(static_cast<char>(c));
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; i++) {
      put(s[i]);
    }
    return n;
  }
  int sync() override {
    if (_pendingLine) {
      _log += _pendingOutside ? 'u' : 'L';
      _pendingLine = false;
    }
    return 0;
  }

private:
  void put(char c) {
    if (_pendingLine) {
      _log += 'n';
      _pendingLine = false;
    }
    _text += c;
    if (!Lib::globalContext.outputSectionOpen()) {
      _lineOutside = true;
    }
    if (c == '\n') {
      _pendingLine = true;
      _pendingOutside = _lineOutside;
      _lineOutside = false;
    }
  }

  std::streambuf* _saved;
  std::string _text;
  std::string _log;
  bool _lineOutside = false;
  bool _pendingLine = false;
  bool _pendingOutside = false;
};

// The parity of variables 1 to n: 2n nodes, each level reached from both
// nodes above it, so its tree text doubles with every variable.
inline Kernel::BDDNode* parity(Kernel::BDDManager* m, unsigned n) {
  Kernel::BDDNode* even = m->trueNode();
  Kernel::BDDNode* odd = m->falseNode();
  for (unsigned v = 1; v <= n; v++) {
    Kernel::BDDNode* nextEven = m->makeNode(v, odd, even);
    odd = m->makeNode(v, even, odd);
    even = nextEven;
  }
  return even;
}

// The value of a node under an assignment of its variables: the reference
// that the texts of nodes are checked against.
inline bool evaluateNode(const Kernel::BDDManager* m, const Kernel::BDDNode* node,
                         const std::function<bool(unsigned)>& value) {
  while (!m->isConstant(node)) {
    node = value(node->variable()) ? node->thenChild() : node->elseChild();
  }
  return m->isTrue(node);
}

// Reads the propositional TPTP formulas that node texts are made of
// (atoms, "$true", "$false", "~", and binary "=>", "<=>", "&", "|" in
// parentheses) and evaluates them. An atom that is a defined name stands
// for its definition; every other atom must be the variable prefix and a
// number. A text it cannot read fails the test.
class PropositionalText {
public:
  explicit PropositionalText(const std::string& variablePrefix) : _prefix(variablePrefix) {}

  void define(const std::string& name, const std::string& formula) { _definitions[name] = parse(formula); }
  bool isDefined(const std::string& name) const { return _definitions.count(name) != 0; }

  // The value of the formula text, its variables numbered as in value.
  bool evaluate(const std::string& text, const std::function<bool(unsigned)>& value) {
    _memo.clear();
    return evaluateAt(parse(text), value);
  }

private:
  struct Node {
    char op; // 'a' atom, 'n' negation, '>' '=' '&' '|' binary, 't' true, 'f' false
    std::string atom;
    int left = -1;
    int right = -1;
  };

  int parse(const std::string& text) {
    size_t at = 0;
    int root = parseUnary(text, at);
    skipBlanks(text, at);
    EXPECT_EQ(at, text.size()) << "unread text after a formula: " << text;
    return root;
  }
  static void skipBlanks(const std::string& text, size_t& at) {
    while (at < text.size() && text[at] == ' ') {
      at++;
    }
  }
  int add(Node node) {
    _nodes.push_back(node);
    return static_cast<int>(_nodes.size()) - 1;
  }
  int parseUnary(const std::string& text, size_t& at) {
    skipBlanks(text, at);
    if (at == text.size()) {
      ADD_FAILURE() << "formula expected at the end of " << text;
      return add(Node{'f', "", -1, -1});
    }
    if (text[at] == '~') {
      at++;
      int argument = parseUnary(text, at);
      return add(Node{'n', "", argument, -1});
    }
    if (text[at] == '(') {
      at++;
      int left = parseUnary(text, at);
      skipBlanks(text, at);
      static const char* const ops[] = {"<=>", "=>", "&", "|"};
      static const char codes[] = {'=', '>', '&', '|'};
      char op = 0;
      for (int i = 0; i < 4 && !op; i++) {
        if (text.compare(at, std::string(ops[i]).size(), ops[i]) == 0) {
          op = codes[i];
          at += std::string(ops[i]).size();
        }
      }
      int result = left;
      if (op) {
        int right = parseUnary(text, at);
        result = add(Node{op, "", left, right});
      }
      skipBlanks(text, at);
      if (at < text.size() && text[at] == ')') {
        at++;
      } else {
        ADD_FAILURE() << "')' expected at " << at << " of " << text;
      }
      return result;
    }
    size_t from = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '$' ||
                                text[at] == '_')) {
      at++;
    }
    std::string word = text.substr(from, at - from);
    if (word.empty()) {
      ADD_FAILURE() << "atom expected at " << from << " of " << text;
      at = text.size();
    }
    if (word == "$true") {
      return add(Node{'t', "", -1, -1});
    }
    if (word == "$false") {
      return add(Node{'f', "", -1, -1});
    }
    return add(Node{'a', word, -1, -1});
  }

  bool atomValue(const std::string& atom, const std::function<bool(unsigned)>& value) {
    auto definition = _definitions.find(atom);
    if (definition != _definitions.end()) {
      auto known = _memo.find(atom);
      if (known != _memo.end()) {
        return known->second;
      }
      bool result = evaluateAt(definition->second, value);
      _memo[atom] = result;
      return result;
    }
    bool numbered = atom.compare(0, _prefix.size(), _prefix) == 0 && atom.size() > _prefix.size();
    for (size_t i = _prefix.size(); numbered && i < atom.size(); i++) {
      numbered = std::isdigit(static_cast<unsigned char>(atom[i])) != 0;
    }
    if (!numbered) {
      ADD_FAILURE() << "undefined atom " << atom;
      return false;
    }
    return value(static_cast<unsigned>(std::stoul(atom.substr(_prefix.size()))));
  }

  bool evaluateAt(int at, const std::function<bool(unsigned)>& value) {
    const Node node = _nodes[static_cast<size_t>(at)];
    switch (node.op) {
    case 't':
      return true;
    case 'f':
      return false;
    case 'a':
      return atomValue(node.atom, value);
    case 'n':
      return !evaluateAt(node.left, value);
    default:
      break;
    }
    bool left = evaluateAt(node.left, value);
    bool right = evaluateAt(node.right, value);
    switch (node.op) {
    case '>':
      return !left || right;
    case '=':
      return left == right;
    case '&':
      return left && right;
    default:
      return left || right;
    }
  }

  std::string _prefix;
  std::vector<Node> _nodes;
  std::map<std::string, int> _definitions;
  std::map<std::string, bool> _memo;
};

} // namespace BDDTestSupport

#endif
