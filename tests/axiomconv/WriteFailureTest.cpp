#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "OutputFile.hpp"
#include "axiomconv/ToolRunTestSupport.hpp"

namespace fs = std::filesystem;
using tool_test::ChildSetup;
using tool_test::FileSizeSignal;
using tool_test::Link;
using tool_test::Obstacle;
using tool_test::TempDir;
using tool_test::ToolRun;

namespace {

ToolRun run_axiomconv(const TempDir& dir, const std::vector<std::string>& args, const ChildSetup& setup = {}) {
  return tool_test::run_command(tool_test::program_command(AXIOMCONV_PROGRAM, TOOL_EMULATOR, args), dir.path(),
                                setup);
}

const char* const kTheorem = "fof(th1,axiom,![X]:p(X)).\n";

// A theorem whose korvel file, with a point line per variable, is longer
// than 1,024 bytes.
std::string big_theorem() {
  std::string variables;
  for (int i = 1; i <= 150; i++) {
    variables += (i > 1 ? ",X" : "X") + std::to_string(i);
  }
  return "fof(th1,axiom,![" + variables + "]:(r(X1,X2)=>s(X1,X2))).\n";
}

}  // namespace

// With an obstacle in place of one of its files, that file is reported,
// by name and reason, and the run goes on with the rest: a theorem whose
// file cannot be made gets no copies, a failed copy does not keep the next
// ones from being made, and the formula after it is converted. The status
// is 1. Only a folder that cannot be made ends the run.
TEST(AxiomConvWriteFailureTest, FailedFileIsSkipped) {
  const std::string folder = " for writing: Is a directory\n";
  const std::set<std::string> theorem{"axioms/th1.txt", "axioms/th1_reversed.txt", "axioms/th1_axioms.txt",
                                      "axioms/th1_axioms_reversed.txt"};
  std::set<std::string> all{"problem.p", "signature_tptp.txt", "axioms", "axioms/ax2.txt"};
  all.insert(theorem.begin(), theorem.end());
  struct Row {
    Obstacle kind;
    std::string path;
    std::string err;
    std::set<std::string> absent;  // files that must not be made
  } rows[] = {
      {Obstacle::Folder, "axioms/th1.txt", "Cannot open axioms/th1.txt" + folder,
       {"axioms/th1_reversed.txt", "axioms/th1_axioms.txt", "axioms/th1_axioms_reversed.txt"}},
      {Obstacle::Folder, "axioms/th1_reversed.txt",
       "Command: cp axioms/th1.txt axioms/th1_reversed.txt failed!\nCannot open axioms/th1_reversed.txt" + folder,
       {}},
      {Obstacle::Folder, "signature_tptp.txt", "Cannot open signature_tptp.txt" + folder, {}},
      {Obstacle::DanglingLink, "axioms", "Cannot create the folder axioms: File exists\n",
       {"axioms/ax2.txt", "axioms/th1.txt", "axioms/th1_reversed.txt", "axioms/th1_axioms.txt",
        "axioms/th1_axioms_reversed.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    TempDir dir;
    tool_test::write_text(dir / "problem.p", std::string(kTheorem) + "fof(ax2,axiom,![X]:q(X)).\n");
    if (row.path.rfind("axioms/", 0) == 0) {
      fs::create_directory(dir / "axioms");
    }
    tool_test::place_obstacle(row.kind, dir / row.path);
    const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    std::set<std::string> made;
    for (const std::string& path : all) {
      if (row.absent.count(path) == 0) {
        made.insert(path);
      }
    }
    EXPECT_EQ(tool_test::paths_under(dir.path()), made);
    if (row.kind == Obstacle::Folder) {
      EXPECT_TRUE(fs::is_directory(dir / row.path));
    }
  }
}

// Links left from earlier work in place of the run's files, each to a file
// of its own outside the working folder, are not written through: the run
// leaves the same files as in a clean folder, and every outside file keeps
// what it held.
TEST(AxiomConvWriteFailureTest, LinksLeftInPlaceAreNotWrittenThrough) {
  TempDir plain;
  tool_test::write_text(plain / "problem.p", kTheorem);
  ASSERT_EQ(run_axiomconv(plain, {"-u", "problem.p"}).status, 0);
  const auto expected = tool_test::contents_under(plain.path());

  const std::vector<std::string> paths{"signature_tptp.txt", "axioms/th1.txt", "axioms/th1_reversed.txt",
                                       "axioms/th1_axioms.txt", "axioms/th1_axioms_reversed.txt"};
  for (const Link link : {Link::Symbolic, Link::Hard}) {
    SCOPED_TRACE(link == Link::Symbolic ? "symbolic" : "hard");
    TempDir beside;
    TempDir dir;
    tool_test::write_text(dir / "problem.p", kTheorem);
    fs::create_directory(dir / "axioms");
    for (std::size_t i = 0; i < paths.size(); i++) {
      tool_test::write_text(beside / std::to_string(i), "kept " + paths[i] + "\n");
      tool_test::place_link(link, beside / std::to_string(i), dir / paths[i]);
    }
    const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(tool_test::contents_under(dir.path()), expected);
    for (std::size_t i = 0; i < paths.size(); i++) {
      EXPECT_EQ(tool_test::read_text(beside / std::to_string(i)), "kept " + paths[i] + "\n") << paths[i];
    }
  }
}

// A copy stops at a source that is no regular file (one without end, such
// as /dev/zero) instead of reading on.
TEST(AxiomConvWriteFailureTest, CopyOfASourceWithoutEnd) {
  if (access("/dev/zero", R_OK) != 0) {
    GTEST_SKIP() << "no /dev/zero";
  }
  TempDir dir;
  try {
    coherent::copy_file("/dev/zero", dir / "copy.txt");
    ADD_FAILURE() << "copied";
  } catch (const coherent::FileError& error) {
    EXPECT_STREQ(error.what(), "Cannot read /dev/zero: not a regular file");
  }
  EXPECT_FALSE(fs::exists(dir / "copy.txt"));
}

// Under a limit on the size of the files it writes, the theorem's file is
// cut at the limit: that is reported, the cut file goes and no copy of it is
// made, and the next formula is converted, whether the caller left SIGXFSZ
// at its default action (which would end the run without a word), ignored
// it or blocked it.
TEST(AxiomConvWriteFailureTest, FileSizeLimit) {
  TempDir whole;
  tool_test::write_text(whole / "problem.p", big_theorem());
  ASSERT_EQ(run_axiomconv(whole, {"-u", "problem.p"}).status, 0);
  ASSERT_GT(fs::file_size(whole / "axioms/th1.txt"), 1024u);

  for (const FileSizeSignal signal : {FileSizeSignal::Default, FileSizeSignal::Ignored, FileSizeSignal::Blocked}) {
    SCOPED_TRACE(static_cast<int>(signal));
    TempDir dir;
    tool_test::write_text(dir / "problem.p", big_theorem() + "fof(ax2,axiom,![X]:q(X)).\n");
    ChildSetup setup;
    setup.file_size_limit = 1024;
    setup.file_size_signal = signal;
    const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write axioms/th1.txt: File too large\n");
    EXPECT_EQ(tool_test::paths_under(dir.path()),
              (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms", "axioms/ax2.txt"}));
  }
}

// With standard descriptors closed by the caller, the files of a run are
// those of an ordinary run: nothing meant for standard output or error
// lands in one of them, and with standard error open its messages are the
// same.
TEST(AxiomConvWriteFailureTest, ClosedStandardDescriptors) {
  struct Row {
    std::string mode;
    std::vector<int> closed;
  } rows[] = {
      {"-x", {0, 1}},     // "Not supported format!" is for standard output
      {"-u", {0, 1}},     // a rejected formula is reported on standard error
      {"-u", {0, 1, 2}},
      {"-u", {2}},
  };
  const std::string input = "fof(a,axiom,![X]:((p(X)|q(X))=>r(X))).\n" + std::string(kTheorem);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode + " closed " + std::to_string(row.closed.size()));
    TempDir plain;
    tool_test::write_text(plain / "problem.p", input);
    const ToolRun expected = run_axiomconv(plain, {row.mode, "problem.p"});
    TempDir dir;
    tool_test::write_text(dir / "problem.p", input);
    ChildSetup setup;
    setup.closed = row.closed;
    const ToolRun run = run_axiomconv(dir, {row.mode, "problem.p"}, setup);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.closed.back() == 2 ? "" : expected.err);
    EXPECT_EQ(tool_test::contents_under(dir.path()), tool_test::contents_under(plain.path()));
  }
}

// With standard error a pipe whose reader has gone, the messages are lost
// and the run is not: it makes the files of an ordinary run, past the first
// message (a refused line) and a later one (a rejected formula), and ends
// with the same status.
TEST(AxiomConvWriteFailureTest, StandardErrorWithoutReader) {
  const std::string input = "not a formula\n" + std::string(kTheorem) +
                            "fof(a,axiom,![X]:((p(X)|q(X))=>r(X))).\nfof(ax2,axiom,p(a)).\n";
  TempDir plain;
  tool_test::write_text(plain / "problem.p", input);
  const ToolRun expected = run_axiomconv(plain, {"-u", "problem.p"});
  ASSERT_EQ(expected.status, 1);
  ASSERT_TRUE(fs::exists(plain / "axioms/ax2.txt"));
  TempDir dir;
  tool_test::write_text(dir / "problem.p", input);
  ChildSetup setup;
  setup.error_to_closed_pipe = true;
  const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"}, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(tool_test::contents_under(dir.path()), tool_test::contents_under(plain.path()));
}
