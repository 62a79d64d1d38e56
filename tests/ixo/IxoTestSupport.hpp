#ifndef TESTS_IXO_IXOTESTSUPPORT_HPP
#define TESTS_IXO_IXOTESTSUPPORT_HPP

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ixo/rest/memory.h"
#include "ixo/rest/scanner.h"
#include "ixo/rest/terms.h"

namespace IxoTest {

// Checks, at the end of a test, that every size-class block taken since
// the fixture began was given back.
class BalancedMemoryTest : public ::testing::Test {
protected:
  void SetUp() override { _outstanding = IxoMemOutstanding(); }
  void TearDown() override { EXPECT_EQ(IxoMemOutstanding(), _outstanding) << "size-class blocks not given back"; }

private:
  long _outstanding = 0;
};

// What a function writes to a FILE*, as a string.
template <typename F>
std::string captureOutput(F write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  write(out);
  fclose(out);
  std::string result(buffer, size);
  free(buffer);
  return result;
}

// A scanner over `bytes` read from a file, so that any byte (a NUL too)
// reaches the scanner; the file is gone again once the scanner has read it.
inline Scanner_p scannerOverBytes(const std::string& bytes) {
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/ixo-scan-XXXXXX";
  int fd = mkstemp(&path[0]);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  Scanner_p in = CreateScannerFile(path.c_str());
  unlink(path.c_str());
  return in;
}

// Terms from text over a signature: lower-case names are function symbols,
// "X<n>" is variable -n, one cell per variable; e.g. "f(a,g(X1))". No
// blanks.
class TermBuilder {
public:
  explicit TermBuilder(Sig_p sig) : _bank(TBAlloc(sig)) {}
  ~TermBuilder() { TBFree(_bank); }
  TermBuilder(const TermBuilder&) = delete;
  TermBuilder& operator=(const TermBuilder&) = delete;

  TB_p bank() const { return _bank; }

  Term_p term(const std::string& text) {
    size_t pos = 0;
    Term_p result = parse(text, pos);
    EXPECT_EQ(pos, text.size()) << text;
    return result;
  }

private:
  Term_p parse(const std::string& text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && text[pos] != '(' && text[pos] != ',' && text[pos] != ')') {
      pos++;
    }
    std::string name = text.substr(start, pos - start);
    if (name[0] == 'X') {
      long code = -std::stol(name.substr(1));
      for (Term_p v : _variables) {
        if (v->f_code == code) return v;
      }
      _variables.push_back(TBVariable(_bank, code));
      return _variables.back();
    }
    std::vector<Term_p> args;
    if (pos < text.size() && text[pos] == '(') {
      do {
        pos++;
        args.push_back(parse(text, pos));
      } while (text[pos] == ',');
      pos++; // ')'
    }
    FunCode f = SigInsertId(_bank->sig, name.c_str(), static_cast<int>(args.size()));
    return TBTermApp(_bank, f, static_cast<int>(args.size()), args.data());
  }

  TB_p _bank;
  std::vector<Term_p> _variables;
};

// A signature with a term builder, made after the memory baseline.
class TermsFixture : public BalancedMemoryTest {
protected:
  void SetUp() override {
    BalancedMemoryTest::SetUp();
    sig = SigAlloc();
    terms = new TermBuilder(sig);
  }
  void TearDown() override {
    delete terms;
    SigFree(sig);
    BalancedMemoryTest::TearDown();
  }

  // A clause of positive atoms given as terms, in order.
  Clause_p clause(const std::vector<std::string>& atoms) {
    Eqn_p list = nullptr;
    for (auto it = atoms.rbegin(); it != atoms.rend(); ++it) {
      Eqn_p eqn = EqnAlloc(terms->term(*it), nullptr, sig, true);
      eqn->next = list;
      list = eqn;
    }
    return ClauseAlloc(list);
  }

  // Literals "s!=t", "s=t", "p(X1)", "~p(a)", in order; a trailing "*"
  // marks a literal maximal.
  Clause_p clauseOf(const std::vector<std::string>& literals) {
    Eqn_p list = nullptr;
    Eqn_p* tail = &list;
    for (std::string text : literals) {
      bool maximal = text.back() == '*';
      if (maximal) text.pop_back();
      Eqn_p eqn;
      size_t ne = text.find("!="), eq = text.find('=');
      if (ne != std::string::npos) {
        eqn = EqnAlloc(terms->term(text.substr(0, ne)), terms->term(text.substr(ne + 2)), sig, false);
      } else if (eq != std::string::npos) {
        eqn = EqnAlloc(terms->term(text.substr(0, eq)), terms->term(text.substr(eq + 1)), sig, true);
      } else {
        bool positive = text[0] != '~';
        eqn = EqnAlloc(terms->term(positive ? text : text.substr(1)), nullptr, sig, positive);
      }
      if (maximal) eqn->properties |= EPIsMaximal;
      *tail = eqn;
      tail = &eqn->next;
    }
    return ClauseAlloc(list);
  }

  // The literals joined by " | ", equations as s=t or s!=t, negative
  // atoms as ~p.
  std::string text(Clause_p clause) {
    std::string result;
    for (Eqn_p l = clause->literals; l; l = l->next) {
      if (!result.empty()) result += " | ";
      if (!l->rterm && !EqnIsPositive(l)) result += "~";
      result += print(l->lterm);
      if (l->rterm) result += (EqnIsPositive(l) ? "=" : "!=") + print(l->rterm);
    }
    return result;
  }

  std::string print(Term_p t) {
    return captureOutput([&](FILE* out) { TermPrint(out, t, sig, 0); });
  }

  Sig_p sig = nullptr;
  TermBuilder* terms = nullptr;
};

} // namespace IxoTest

#endif
