#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AxiomConv.hpp"
#include "FormulaLines.hpp"
#include "axiomconv/ToolRunTestSupport.hpp"

using tool_test::OutputFolder;
using tool_test::ToolRun;

namespace {

ToolRun run_axiomconv(const OutputFolder& out, const std::vector<std::string>& args) {
  return tool_test::run_command(tool_test::program_command(AXIOMCONV_PROGRAM, TOOL_EMULATOR, args),
                                out.path());
}

std::string fact(const std::string& name) {
  return "premises\n#" + name + "\n\npoint(1)\n\nconclusions\n\np(1)\n\n";
}

// A stream of `length` copies of `fill` followed by `tail`, made while it is
// read, so that a reader holding the whole line shows in the peak memory.
// With `fail_at_end` the read after the tail fails as a failed read(2) does
// in a file stream.
class GeneratedInput : public std::streambuf {
 public:
  GeneratedInput(std::size_t length, char fill, std::string tail, bool fail_at_end)
      : chunk_(1 << 16, fill), left_(length), tail_(std::move(tail)), fail_at_end_(fail_at_end) {}

 protected:
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = left_ < chunk_.size() ? left_ : chunk_.size();
      left_ -= n;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
      return traits_type::to_int_type(chunk_[0]);
    }
    if (!tail_given_ && !tail_.empty()) {
      tail_given_ = true;
      setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
      return traits_type::to_int_type(tail_[0]);
    }
    if (fail_at_end_) {
      throw std::runtime_error("read failed");
    }
    return traits_type::eof();
  }

 private:
  std::string chunk_;
  std::size_t left_;
  std::string tail_;
  bool fail_at_end_;
  bool tail_given_ = false;
};

long peak_kib() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

// A line over the limit is refused by its number with a short prefix, the
// lines after it are still converted; an input with no line end at all and
// an input that cannot be read end the run with status 1.
TEST(AxiomConvHostileInputTest, HugeEndlessAndUnreadableInput) {
  const std::string xs(200000, 'x');
  const std::string prefix(60, 'x');
  struct Row {
    std::string input;  // written as problem.p unless it starts with '/'
    std::string err;
    std::set<std::string> axioms;
  } rows[] = {
      {"fof(a1,axiom,![X]:p(X)).\n" + xs + "\nfof(a2,axiom,![X]:p(X)).\n",
       "Line 2 is longer than 49999 characters: " + prefix + "...\n", {"a1", "a2"}},
      {"fof(a1,axiom,![X]:p(X)).\nfof(big,axiom,![X]:p(X))." + xs + "\nfof(a2,axiom,![X]:p(X)).",
       "Line 2 is longer than 49999 characters: fof(big,axiom,![X]:p(X)).\n", {"a1", "a2"}},
      {"/dev/zero", "Line 1 has no line end within 1073741824 characters; reading ends\n", {}},
      {"/proc/self/mem", "Error reading the input at line 1\n", {}},
  };
  for (const Row& row : rows) {
    const bool device = row.input[0] == '/';
    SCOPED_TRACE(device ? row.input : row.err);
    if (device && access(row.input.c_str(), R_OK) != 0) {
      continue;
    }
    OutputFolder out;
    if (!device) {
      tool_test::write_text(out / "problem.p", row.input);
    }
    const ToolRun run = run_axiomconv(out, {"-u", device ? row.input : "problem.p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    std::set<std::string> expected{"signature_tptp.txt", "axioms"};
    if (!device) {
      expected.insert("problem.p");
    }
    for (const std::string& name : row.axioms) {
      expected.insert("axioms/" + name + ".txt");
      EXPECT_EQ(tool_test::read_text(out / ("axioms/" + name + ".txt")), fact(name));
    }
    EXPECT_EQ(out.paths(), expected);
  }
}

// The reader keeps at most the line limit of a huge line, and reports a
// failed read after the lines before it.
TEST(AxiomConvHostileInputTest, ReaderHoldsABoundedPartOfALine) {
  const long before = peak_kib();
  GeneratedInput huge(300u << 20, 'y', "\nfof(a2,axiom,p).\n", false);
  std::istream in(&huge);
  std::ostringstream err;
  coherent::FormulaReader reader(in, coherent::LineLimits{axiomconv::kMaxLine, axiomconv::kMaxName}, err);
  coherent::FormulaLine formula;
  ASSERT_TRUE(reader.next(formula));
  EXPECT_EQ(formula.name, "a2");
  EXPECT_FALSE(reader.next(formula));
  EXPECT_EQ(reader.status(), 1);
  EXPECT_EQ(err.str(), "Line 1 is longer than 49999 characters: " + std::string(60, 'y') + "...\n");
  EXPECT_LT(peak_kib() - before, 64L << 10);

  GeneratedInput failing(0, 'y', "fof(a1,axiom,p).\nfof(a2,", true);
  std::istream failing_in(&failing);
  std::ostringstream failing_err;
  coherent::FormulaReader failing_reader(failing_in, coherent::LineLimits{100, 10}, failing_err);
  ASSERT_TRUE(failing_reader.next(formula));
  EXPECT_EQ(formula.name, "a1");
  EXPECT_FALSE(failing_reader.next(formula));
  EXPECT_EQ(failing_reader.status(), 1);
  EXPECT_EQ(failing_err.str(), "Error reading the input at line 2\n");
}

// Names whose files cannot exist: a NUL byte, and names whose longest
// derived file name passes the 255 bytes a file name may have ("_axioms_
// reversed.txt" for a theorem, ".txt" otherwise). Nothing is written for
// them; the formula after them is converted.
TEST(AxiomConvHostileInputTest, NamesThatCannotBeFileNames) {
  struct Row {
    std::string name;
    std::string refusal;  // empty when taken
  } rows[] = {
      {std::string("th\0a", 4), "Formula name is not a plain file name: th?a\n"},
      {std::string("a\0", 2), "Formula name is not a plain file name: a?\n"},
      {std::string(251, 'a'), ""},
      {std::string(252, 'a'), "Formula name is too long for its file names: " + std::string(60, 'a') + "...\n"},
      {"th" + std::string(233, 'a'), ""},
      {"th" + std::string(234, 'a'), "Formula name is too long for its file names: th" + std::string(58, 'a') + "...\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.refusal);
    OutputFolder out;
    tool_test::write_text(out / "problem.p", "fof(" + row.name + ",axiom,![X]:p(X)).\nfof(a2,axiom,![X]:p(X)).\n");
    const ToolRun run = run_axiomconv(out, {"-u", "problem.p"});
    std::set<std::string> expected{"problem.p", "signature_tptp.txt", "axioms", "axioms/a2.txt"};
    EXPECT_EQ(run.err, row.refusal);
    EXPECT_EQ(run.status, row.refusal.empty() ? 0 : 1);
    if (row.refusal.empty()) {
      const bool theorem = row.name.find("th") != std::string::npos;
      for (const char* suffix : {"", "_reversed", "_axioms", "_axioms_reversed"}) {
        expected.insert("axioms/" + row.name + suffix + ".txt");
        if (!theorem) {
          break;
        }
      }
    }
    EXPECT_EQ(out.paths(), expected);
  }
}

// An input that is one of the files the run writes is refused before that
// file is written: the signature file before anything, a formula's files
// before that formula's.
TEST(AxiomConvHostileInputTest, InputIsOneOfTheOutputs) {
  const std::string formulas = "fof(a1,axiom,![X]:p(X)).\nfof(th1,axiom,![X]:p(X)).\n";
  struct Row {
    std::string input;
    std::string err;
    int status;
    std::set<std::string> written;  // files beside the input that the run made
  } rows[] = {
      {"signature_tptp.txt", "Output file is the input file: signature_tptp.txt\n", 1, {}},
      {".axiomconv.lock", "Output file is the input file: .axiomconv.lock\n", 1, {}},
      {"axioms/a1.txt", "Output file is the input file: axioms/a1.txt\n", 1,
       {"signature_tptp.txt", "axioms/th1.txt", "axioms/th1_reversed.txt", "axioms/th1_axioms.txt",
        "axioms/th1_axioms_reversed.txt"}},
      {"axioms/th1_axioms_reversed.txt", "Output file is the input file: axioms/th1_axioms_reversed.txt\n", 1,
       {"signature_tptp.txt", "axioms/a1.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    for (bool linked : {false, true}) {
      OutputFolder out;
      std::filesystem::create_directory(out / "axioms");
      const std::string given = tool_test::write_input(out, row.input, formulas, linked);
      const ToolRun run = run_axiomconv(out, {"-u", given});
      EXPECT_EQ(run.status, row.status);
      EXPECT_EQ(run.err, row.err);
      EXPECT_EQ(tool_test::read_text(out / row.input), formulas);
      std::set<std::string> expected = row.written;
      expected.insert({"axioms", row.input, given});
      EXPECT_EQ(out.paths(), expected);
    }
  }
}

// With the axioms folder a link to the working folder (left from earlier
// work), a formula whose file would be the signature file is refused: the
// signature file stays empty, and the other formulas are converted.
TEST(AxiomConvHostileInputTest, FormulaFileIsTheSignatureThroughALink) {
  OutputFolder out;
  std::filesystem::create_directory_symlink(".", out / "axioms");
  tool_test::write_text(out / "problem.p", "fof(signature_tptp,axiom,![X]:p(X)).\nfof(a2,axiom,![X]:p(X)).\n");
  const ToolRun run = run_axiomconv(out, {"-u", "problem.p"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Formula signature_tptp refused: axioms/signature_tptp.txt is the run's file signature_tptp.txt\n");
  EXPECT_EQ(tool_test::read_text(out / "signature_tptp.txt"), "");
  EXPECT_EQ(tool_test::read_text(out / "a2.txt"), "premises\n#a2\n\npoint(1)\n\nconclusions\n\np(1)\n\n");
}
