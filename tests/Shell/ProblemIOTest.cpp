#include "Shell/ProblemIO.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

using namespace ProofPrinterTestSupport;
using Shell::ProblemIO;
using Shell::Statistics;

namespace {

// A fresh signature (equality alone) in place of the global one for the
// object's lifetime: whether a failed search is worded as complete depends
// on the interpreted symbols that earlier tests left in the global one.
class FreshSignature {
public:
  FreshSignature() : _saved(Lib::globalContext.signature) { Lib::globalContext.signature = new Kernel::Signature(); }
  ~FreshSignature() {
    delete Lib::globalContext.signature;
    Lib::globalContext.signature = _saved;
  }
  Kernel::Signature* operator->() { return Lib::globalContext.signature; }

private:
  Kernel::Signature* _saved;
};

// The result output of a recorded outcome, with the process-wide flags and
// the statistics' outcome put back afterwards. Statistics are off unless a
// test asks for them, so that the texts do not depend on time and memory.
class ProblemIOTest : public ::testing::Test {
protected:
  void SetUp() override {
    d.options->setInputFile("demo.p");
    d.options->setByLongName("statistics", "none");
    Clause* premise = d.input(10, {lit(true, "p", {app("a")})});
    Clause* negated = d.input(11, {lit(false, "p", {app("a")})});
    refutation = d.derived(12, {}, by(Inference::RESOLUTION, premise, negated));
    proof = d.print(refutation);
    ASSERT_NE(std::string::npos, proof.find("[resolution 10,11]"));
  }
  void TearDown() override {
    ProblemIO::szsOutput = savedSzs;
    ProblemIO::conjectureSeen = savedConjecture;
    stats().terminationReason = savedReason;
    stats().refutation = savedRefutation;
  }

  static Statistics& stats() { return *Lib::globalContext.statistics; }

  std::string output(Statistics::TerminationReason reason) {
    stats().terminationReason = reason;
    stats().refutation = reason == Statistics::REFUTATION ? refutation : nullptr;
    std::ostringstream out;
    ProblemIO::outputResult(out);
    return out.str();
  }

  Derivation d;
  Clause* refutation = nullptr;
  std::string proof;
  bool savedSzs = ProblemIO::szsOutput;
  bool savedConjecture = ProblemIO::conjectureSeen;
  Statistics::TerminationReason savedReason = stats().terminationReason;
  Kernel::Unit* savedRefutation = stats().refutation;
};

TEST_F(ProblemIOTest, SzsStatusIsTheoremOnlyAfterAConjecture) {
  ProblemIO::szsOutput = true;
  for (bool conjecture : {true, false}) {
    ProblemIO::conjectureSeen = conjecture;
    EXPECT_EQ("Refutation found. Thanks to Zorna!\n"
              "% SZS status " + std::string(conjecture ? "Theorem" : "Unsatisfiable") + " for demo\n"
              "% SZS output start Proof for demo\n" + proof +
              "% SZS output end Proof for demo\n",
              output(Statistics::REFUTATION));
  }
}

TEST_F(ProblemIOTest, ProofOffKeepsTheStatusLineAndDropsTheMarkers) {
  ProblemIO::szsOutput = true;
  ProblemIO::conjectureSeen = true;
  d.options->setByLongName("proof", "off");
  d.options->setByLongName("thanks", "X");
  EXPECT_EQ("Refutation found. Thanks to X!\n% SZS status Theorem for demo\n", output(Statistics::REFUTATION));
}

TEST_F(ProblemIOTest, WithoutSzsOutputOnlyTheProof) {
  ProblemIO::szsOutput = false;
  ProblemIO::conjectureSeen = true;
  EXPECT_EQ("Refutation found. Thanks to Zorna!\n" + proof, output(Statistics::REFUTATION));
}

TEST_F(ProblemIOTest, FailureLinesHaveNoSzsStatus) {
  FreshSignature signature;
  ProblemIO::szsOutput = true;
  const std::pair<Statistics::TerminationReason, const char*> cases[] = {
      {Statistics::SATISFIABLE, "Refutation not found!\n"},
      {Statistics::REFUTATION_NOT_FOUND, "Refutation not found, LRS age and weight limit was active for some time!\n"},
      {Statistics::UNKNOWN, "Unknown reason of termination!\n"},
      {Statistics::TIME_LIMIT, "Time limit reached!\n"},
      {Statistics::MEMORY_LIMIT, "Memory limit exceeded!\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.second, output(c.first));
  }
  d.options->setByLongName("sos", "on");
  EXPECT_EQ("Refutation not found with incomplete strategy!\n", output(Statistics::REFUTATION_NOT_FOUND));
}

// With a numeral in the signature even complete options word a failed
// search as incomplete, in the result line and in the statistics.
TEST_F(ProblemIOTest, InterpretedSymbolsMakeTheSearchIncomplete) {
  d.options->setByLongName("statistics", "brief");
  FreshSignature signature;
  std::string plain = output(Statistics::REFUTATION_NOT_FOUND);
  signature->addNumeralConstant(2);
  std::string numeral = output(Statistics::REFUTATION_NOT_FOUND);
  EXPECT_EQ(0u, plain.find("Refutation not found, LRS age and weight limit was active for some time!\n"));
  EXPECT_NE(std::string::npos, plain.find("Termination reason: Refutation not found, non-redundant clauses discarded\n"));
  EXPECT_EQ(0u, numeral.find("Refutation not found with incomplete strategy!\n"));
  EXPECT_NE(std::string::npos, numeral.find("Termination reason: Refutation not found, incomplete strategy\n"));
}

TEST_F(ProblemIOTest, StatisticsFollowTheResult) {
  d.options->setByLongName("statistics", "brief");
  d.options->setByLongName("proof", "off");
  std::string text = output(Statistics::REFUTATION);
  EXPECT_EQ(0u, text.find("Refutation found. Thanks to Zorna!\n------------------------------\n"));
  EXPECT_NE(std::string::npos, text.find("Termination reason: Refutation\n"));
}

// A folder opens but cannot be read: it is the user error of a missing
// problem file in both syntaxes, and no stream exception escapes.
TEST_F(ProblemIOTest, FoldersAndMissingFilesAreUnreadableProblems) {
  const std::string folder = ::testing::TempDir();
  const std::string missing = folder + "problem-io-test-missing.p";
  for (const char* syntax : {"tptp", "simplify"}) {
    d.options->setByLongName("input_syntax", syntax);
    for (const std::string& name : {folder, missing}) {
      d.options->setInputFile(name);
      std::string message = "<no error>";
      try {
        ProblemIO::readInputProblem();
      } catch (const Lib::UserErrorException& e) {
        message = e.message();
      }
      EXPECT_EQ("Cannot open problem file: " + name, message) << syntax;
    }
  }
  d.options->setByLongName("input_syntax", "tptp");
}

// With no problem file the problem is standard input; a read of it that
// fails, at the first character or after a part of the problem, is a user
// error and no problem, in both syntaxes. Standard input is swapped for a
// folder, or for a non-blocking pipe that holds some text and whose next
// read fails (its write end stays open), and put back afterwards.
TEST_F(ProblemIOTest, FailedReadsOfStandardInputAreUserErrors) {
  struct Case {
    const char* syntax;
    const char* text;  // null: a folder
  };
  const Case cases[] = {
      {"tptp", nullptr},
      {"tptp", ""},
      {"tptp", "fof(a, axiom,\np"},
      {"tptp", "fof(a, axiom, p).\nfof(c, conjecture, p).\n"},
      {"simplify", nullptr},
      {"simplify", ""},
      {"simplify", "(IMPLIES (> a 3)"},
      {"simplify", "(IMPLIES (> a 3) (Q a))\n"},
  };
  d.options->setInputFile("");
  int saved = ::dup(0);
  ASSERT_GE(saved, 0);
  for (const Case& c : cases) {
    d.options->setByLongName("input_syntax", c.syntax);
    int ends[2] = {-1, -1};
    int replacement;
    if (c.text) {
      ASSERT_EQ(0, ::pipe(ends));
      std::string text = c.text;
      ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(ends[1], text.data(), text.size()));
      ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
      replacement = ends[0];
    } else {
      replacement = ::open(::testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY);
      ASSERT_GE(replacement, 0);
    }
    ASSERT_EQ(0, ::dup2(replacement, 0));
    std::string message = "<no error>";
    try {
      ProblemIO::readInputProblem();
    } catch (const Lib::UserErrorException& e) {
      message = e.message();
    } catch (const Lib::Exception& e) {
      message = "not a user error: " + e.message();
    }
    ASSERT_EQ(0, ::dup2(saved, 0));
    ::close(replacement);
    if (ends[1] >= 0) {
      ::close(ends[1]);
    }
    EXPECT_EQ(std::string("Cannot read standard input: ") +
                  (c.text ? "Resource temporarily unavailable" : "Is a directory"),
              message)
        << c.syntax << " " << (c.text ? c.text : "<folder>");
  }
  ::close(saved);
  d.options->setByLongName("input_syntax", "tptp");
}

} // namespace
