#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "axiomconv/ToolRunTestSupport.hpp"

namespace fs = std::filesystem;
using tool_test::ChildSetup;
using tool_test::FileSizeSignal;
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

// With an obstacle in place of one of its files, the run ends with status
// 1 and names the file and the reason; no copy of a failed theorem file.
TEST(AxiomConvWriteFailureTest, FailedFileEndsTheRun) {
  if (!tool_test::devices_for_obstacles()) {
    GTEST_SKIP() << "no /dev/full or /dev/zero";
  }
  const std::string full = ": No space left on device\n";
  struct Row {
    Obstacle kind;
    std::string path;
    std::string err;
    std::vector<std::string> absent;  // files that must not be made
  } rows[] = {
      {Obstacle::FullDevice, "axioms/th1.txt", "Cannot write axioms/th1.txt" + full, {"axioms/th1_reversed.txt"}},
      {Obstacle::FullDevice, "axioms/th1_reversed.txt",
       "Command: cp axioms/th1.txt axioms/th1_reversed.txt failed!\nCannot write axioms/th1_reversed.txt" + full,
       {"axioms/th1_axioms.txt"}},
      {Obstacle::EndlessSource, "axioms/th1.txt",
       "Command: cp axioms/th1.txt axioms/th1_reversed.txt failed!\nCannot read axioms/th1.txt: not a regular file\n",
       {"axioms/th1_reversed.txt"}},
      {Obstacle::Folder, "signature_tptp.txt", "Cannot open signature_tptp.txt for writing: Is a directory\n",
       {"axioms"}},
      {Obstacle::DanglingLink, "axioms", "Cannot create the folder axioms: File exists\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    TempDir dir;
    tool_test::write_text(dir / "problem.p", kTheorem);
    if (row.path.rfind("axioms/", 0) == 0) {
      fs::create_directory(dir / "axioms");
    }
    tool_test::place_obstacle(row.kind, dir / row.path);
    const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    for (const std::string& path : row.absent) {
      EXPECT_FALSE(fs::exists(dir / path)) << path;
    }
  }
}

// Under a limit on the size of the files it writes, the theorem's file is
// cut at the limit: that is reported, and no copy of the cut file is made,
// whether the caller left SIGXFSZ at its default action (which would end
// the run without a word), ignored it or blocked it.
TEST(AxiomConvWriteFailureTest, FileSizeLimit) {
  TempDir whole;
  tool_test::write_text(whole / "problem.p", big_theorem());
  ASSERT_EQ(run_axiomconv(whole, {"-u", "problem.p"}).status, 0);
  ASSERT_GT(fs::file_size(whole / "axioms/th1.txt"), 1024u);

  for (const FileSizeSignal signal : {FileSizeSignal::Default, FileSizeSignal::Ignored, FileSizeSignal::Blocked}) {
    SCOPED_TRACE(static_cast<int>(signal));
    TempDir dir;
    tool_test::write_text(dir / "problem.p", big_theorem());
    ChildSetup setup;
    setup.file_size_limit = 1024;
    setup.file_size_signal = signal;
    const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write axioms/th1.txt: File too large\n");
    EXPECT_FALSE(fs::exists(dir / "axioms/th1_reversed.txt"));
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
