#ifndef TESTS_KERNEL_BDD_TEST_SUPPORT_HPP
#define TESTS_KERNEL_BDD_TEST_SUPPORT_HPP

// Fresh BDD managers, a view of their unique table, and a fixture that
// gives a test options and a signature of its own.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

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

} // namespace BDDTestSupport

#endif
