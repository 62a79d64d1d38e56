#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "stepgen/StepGenTestSupport.hpp"

namespace fs = std::filesystem;
using tool_test::ChildSetup;
using tool_test::FileSizeSignal;
using tool_test::Link;
using tool_test::Obstacle;
using tool_test::OutputFolder;
using tool_test::ToolRun;

namespace {

ToolRun run_stepgen(const OutputFolder& out, const std::vector<std::string>& args, const ChildSetup& setup = {}) {
  return tool_test::run_command(tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, args), out.path(),
                                setup);
}

}  // namespace

// The files of a step `k` named `name`, as the run writes them with -r.
std::set<std::string> step_paths(int k, const std::string& name) {
  return {"prove_theorem_" + std::to_string(k) + ".sh", "tptp_axioms/" + name + ".txt",
          "tptp_axioms/" + name + "_goal.txt", "theorems/" + name + ".p", "theorems/" + name + "_reversed.p"};
}

// A file of the run that cannot be made is reported, by name and reason,
// and the run goes on with the rest; the status is 1. An axiom or a step
// with such a file is skipped (none of its files is left, and an axiom
// joins no context), the formulas after it are written. A file stands where
// a folder is, or a folder cannot be created (a dangling link in its
// place): that ends the run. (A write that fails is shown under a file-size
// limit below.)
TEST(StepGenWriteFailureTest, FailedFileIsSkipped) {
  const std::string folder = " for writing: Is a directory\n";
  const std::string input =
      "fof(ax1,axiom,p(a)).\nfof(t1,theorem,q(a)).\nfof(ax2,axiom,p(b)).\nfof(t2,theorem,q(b)).\n"
      "fof(t3,theorem,q(c)).\n";
  const std::string with_ax2 = "fof(ax1,axiom,p(a)).\n\nfof(ax2,axiom,p(b)).\n\nfof(goal, conjecture,q(c)).\n\n";
  const std::string without_ax2 = "fof(ax1,axiom,p(a)).\n\nfof(goal, conjecture,q(c)).\n\n";
  const std::string all_steps = "./prove_theorem_1.sh &\n./prove_theorem_2.sh &\n./prove_theorem_3.sh &\n"
                                "while [[ ! -f finished_t1 || ! -f finished_t2 || ! -f finished_t3 ]]\n";
  const std::string without_t2 =
      "./prove_theorem_1.sh &\n./prove_theorem_3.sh &\nwhile [[ ! -f finished_t1 || ! -f finished_t3 ]]\n";
  const std::string wait = "\ndo\nsleep 2\ndone\n./merge_results.sh\n";
  struct Row {
    Obstacle kind;
    std::string path;
    std::string err;
    std::string master;    // the master script, "" for none
    std::string t3;        // the last step's problem, "" for none
    bool step_t2 = true;   // t2 is written
  } rows[] = {
      {Obstacle::Folder, "tekuce.txt", "Cannot open tekuce.txt" + folder, all_steps + wait, with_ax2},
      {Obstacle::Folder, "parametri.txt", "Cannot open parametri.txt" + folder, all_steps + wait, with_ax2},
      {Obstacle::Folder, "prove_theorem.sh", "Cannot open prove_theorem.sh" + folder, "", with_ax2},
      {Obstacle::Folder, "merge_results.sh", "Cannot open merge_results.sh" + folder, all_steps + wait, with_ax2},
      {Obstacle::Folder, "tptp_axioms/ax2.txt", "Cannot open tptp_axioms/ax2.txt" + folder, all_steps + wait,
       without_ax2},
      {Obstacle::Folder, "tptp_axioms/t2.txt", "Cannot open tptp_axioms/t2.txt" + folder, without_t2 + wait,
       with_ax2, false},
      {Obstacle::Folder, "tptp_axioms/t2_goal.txt", "Cannot open tptp_axioms/t2_goal.txt" + folder,
       without_t2 + wait, with_ax2, false},
      {Obstacle::Folder, "theorems/t2.p",
       "Command: cp tekuce.txt theorems/t2.p failed!\nCannot open theorems/t2.p" + folder, without_t2 + wait,
       with_ax2, false},
      {Obstacle::Folder, "theorems/t2_reversed.p",
       "Command: tac theorems/t2.p > theorems/t2_reversed.p failed!\nCannot open theorems/t2_reversed.p" + folder,
       without_t2 + wait, with_ax2, false},
      {Obstacle::Folder, "prove_theorem_2.sh", "Cannot open prove_theorem_2.sh" + folder, without_t2 + wait,
       with_ax2, false},
      {Obstacle::Folder, "finished_t2", "Cannot remove finished_t2: Is a directory\n", without_t2 + wait, with_ax2,
       false},
      {Obstacle::DanglingLink, "theorems", "Cannot create the folder theorems: File exists\n", "", ""},
      {Obstacle::DanglingLink, "tptp_axioms", "Cannot create the folder tptp_axioms: File exists\n", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    OutputFolder out;
    tool_test::write_text(out / "p.p", input);
    fs::create_directories(out / "theorems");
    fs::create_directories(out / "tptp_axioms");
    tool_test::place_obstacle(row.kind, out / row.path);
    const ToolRun run = run_stepgen(out, {"-a", "-r", "p.p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    if (row.t3.empty()) {
      EXPECT_FALSE(fs::exists(out / "theorems/t3.p"));
      continue;
    }
    std::set<std::string> expected{"p.p", "theorems", "tptp_axioms", "tekuce.txt", "parametri.txt",
                                   "prove_theorem.sh", "merge_results.sh", "tptp_axioms/ax1.txt",
                                   "tptp_axioms/ax2.txt", row.path};
    for (const auto& [k, name] : {std::pair{1, "t1"}, std::pair{2, "t2"}, std::pair{3, "t3"}}) {
      if (k != 2 || row.step_t2) {
        const std::set<std::string> step = step_paths(k, name);
        expected.insert(step.begin(), step.end());
      }
    }
    EXPECT_EQ(out.paths(), expected);
    EXPECT_EQ(tool_test::read_text(out / "theorems/t3.p"), row.t3);
    if (row.master.empty()) {
      continue;
    }
    EXPECT_EQ(tool_test::read_text(out / "prove_theorem.sh"), row.master);
    // The scripts run (once: the master script waits in steps of 2 s).
    if (row.path == "theorems/t2.p") {
      const ToolRun proved = tool_test::prove_in(out);
      EXPECT_EQ(proved.status, 0);
      EXPECT_EQ(proved.err, "");
      EXPECT_EQ(proved.out, "[-r]\n[results1.txt]\n[proofs]\n[t1.p]\n[-r]\n[results3.txt]\n[proofs]\n[t3.p]\n");
    }
  }
}

// A script that cannot be written whole is not left behind half-made: under
// a limit on the size of the files it writes that only the master script
// is over, the master script is reported and goes, and everything else of
// the run is made.
TEST(StepGenWriteFailureTest, ScriptCutAtTheLimitGoes) {
  std::string input;
  std::set<std::string> expected{"p.p", "theorems", "tptp_axioms", "tekuce.txt", "parametri.txt",
                                 "merge_results.sh"};
  for (int k = 1; k <= 30; k++) {
    input += "fof(t" + std::to_string(k) + ",theorem,q(a)).\n";
    const std::set<std::string> step = step_paths(k, "t" + std::to_string(k));
    expected.insert(step.begin(), step.end());
  }
  OutputFolder plain;
  tool_test::write_text(plain / "p.p", input);
  ASSERT_EQ(run_stepgen(plain, {"-a", "-r", "p.p"}).status, 0);
  ASSERT_GT(fs::file_size(plain / "prove_theorem.sh"), 1024u);
  ASSERT_LT(fs::file_size(plain / "merge_results.sh"), 1024u);
  OutputFolder out;
  tool_test::write_text(out / "p.p", input);
  ChildSetup setup;
  setup.file_size_limit = 1024;
  const ToolRun run = run_stepgen(out, {"-a", "-r", "p.p"}, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Cannot write prove_theorem.sh: File too large\n");
  EXPECT_EQ(out.paths(), expected);
  EXPECT_EQ(tool_test::read_text(out / "merge_results.sh"), tool_test::read_text(plain / "merge_results.sh"));
}

// Links left from earlier work in place of the files that the run or its
// scripts write, each to a file of its own outside the output folder, are
// not written through: the run and its scripts leave the same files as in
// a clean folder, and every outside file keeps what it held.
TEST(StepGenWriteFailureTest, LinksLeftInPlaceAreNotWrittenThrough) {
  const std::string input = "fof(ax1,axiom,p(a)).\nfof(t1,theorem,q(a)).\n";
  const std::vector<std::string> args{"-a", "-r", "p.p"};
  OutputFolder plain;
  tool_test::write_text(plain / "p.p", input);
  ASSERT_EQ(run_stepgen(plain, args).status, 0);
  ASSERT_EQ(tool_test::prove_in(plain).status, 0);
  const auto expected = tool_test::contents_under(plain.path());

  const std::vector<std::string> paths{
      "tekuce.txt",         "parametri.txt",       "prove_theorem.sh",        "merge_results.sh",
      "prove_theorem_1.sh", "tptp_axioms/ax1.txt", "tptp_axioms/t1.txt",      "tptp_axioms/t1_goal.txt",
      "theorems/t1.p",      "theorems/t1_reversed.p", "izlaz_t1",             "finished_t1",
      "results1.txt",       "results_p.txt"};
  for (const Link link : {Link::Symbolic, Link::Hard}) {
    SCOPED_TRACE(link == Link::Symbolic ? "symbolic" : "hard");
    OutputFolder out;
    tool_test::write_text(out / "p.p", input);
    fs::create_directories(out / "theorems");
    fs::create_directories(out / "tptp_axioms");
    const std::string beside = fs::path(out.path()).parent_path();
    std::vector<std::string> outside;
    for (std::size_t i = 0; i < paths.size(); i++) {
      outside.push_back(beside + "/outside" + std::to_string(i));
      tool_test::write_text(outside.back(), "kept " + paths[i] + "\n");
      tool_test::place_link(link, outside.back(), out / paths[i]);
    }
    const ToolRun run = run_stepgen(out, args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const ToolRun proved = tool_test::prove_in(out);
    EXPECT_EQ(proved.status, 0);
    EXPECT_EQ(proved.err, "");
    EXPECT_EQ(tool_test::contents_under(out.path()), expected);
    for (std::size_t i = 0; i < paths.size(); i++) {
      EXPECT_EQ(tool_test::read_text(outside[i]), "kept " + paths[i] + "\n") << paths[i];
    }
  }
}

// Under a limit on the size of the files it writes, the context file and
// the step's problem, which holds it, are cut at the limit: both are
// reported, not passed over, the step is skipped and no cut file is left,
// whether the caller left SIGXFSZ at its default action (which would end
// the run without a word), ignored it or blocked it.
TEST(StepGenWriteFailureTest, FileSizeLimit) {
  std::string input;
  for (int i = 0; i < 60; i++) {
    input += "fof(ax" + std::to_string(i) + ",axiom,p(a)).\n";
  }
  input += "fof(t1,theorem,q(a)).\n";
  for (const FileSizeSignal signal : {FileSizeSignal::Default, FileSizeSignal::Ignored, FileSizeSignal::Blocked}) {
    SCOPED_TRACE(static_cast<int>(signal));
    OutputFolder out;
    tool_test::write_text(out / "p.p", input);
    ChildSetup setup;
    setup.file_size_limit = 1024;
    setup.file_size_signal = signal;
    const ToolRun run = run_stepgen(out, {"-a", "-n", "p.p"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Command: cp tekuce.txt theorems/t1.p failed!\nCannot write theorems/t1.p: File too large\n"
              "Cannot write tekuce.txt: File too large\n");
    EXPECT_FALSE(fs::exists(out / "theorems/t1.p"));
    EXPECT_FALSE(fs::exists(out / "tekuce.txt"));
    EXPECT_FALSE(fs::exists(out / "prove_theorem_1.sh"));
    EXPECT_EQ(tool_test::read_text(out / "prove_theorem.sh"), "./merge_results.sh\n");
  }
}

// With standard descriptors closed by the caller, the files of a run are
// those of an ordinary run: nothing meant for standard error lands in one
// of them, and with standard error open the messages are the same.
TEST(StepGenWriteFailureTest, ClosedStandardDescriptors) {
  const std::string input = "fof(ax1,axiom,p(a)).\nnot a formula\nfof(t1,theorem,q(a)).\n";
  OutputFolder plain;
  tool_test::write_text(plain / "p.p", input);
  const ToolRun expected = run_stepgen(plain, {"-a", "-n", "p.p"});
  ASSERT_EQ(expected.err, "Line is not a one-line formula: notaformula\n");
  for (const std::vector<int>& closed : {std::vector<int>{0, 1}, std::vector<int>{0, 1, 2}, std::vector<int>{2}}) {
    SCOPED_TRACE(closed.size() == 1 ? "2" : closed.size() == 2 ? "0 1" : "0 1 2");
    OutputFolder out;
    tool_test::write_text(out / "p.p", input);
    ChildSetup setup;
    setup.closed = closed;
    const ToolRun run = run_stepgen(out, {"-a", "-n", "p.p"}, setup);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.err, closed.back() == 2 ? "" : expected.err);
    EXPECT_EQ(tool_test::contents_under(out.path()), tool_test::contents_under(plain.path()));
  }
}

// With standard error a pipe whose reader has gone, the messages are lost
// and the run is not: past the first message (a refused line) and a later
// one, it makes the files of an ordinary run, and ends with the same
// status.
TEST(StepGenWriteFailureTest, StandardErrorWithoutReader) {
  const std::string input =
      "fof(ax1,axiom,p(a)).\nnot a formula\nfof(t1,theorem,q(a)).\nfof(t/2,theorem,q(b)).\nfof(t3,theorem,q(c)).\n";
  OutputFolder plain;
  tool_test::write_text(plain / "p.p", input);
  const ToolRun expected = run_stepgen(plain, {"-a", "-r", "p.p"});
  ASSERT_EQ(expected.status, 1);
  ASSERT_TRUE(fs::exists(plain / "theorems/t3.p"));
  OutputFolder out;
  tool_test::write_text(out / "p.p", input);
  ChildSetup setup;
  setup.error_to_closed_pipe = true;
  const ToolRun run = run_stepgen(out, {"-a", "-r", "p.p"}, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(tool_test::contents_under(out.path()), tool_test::contents_under(plain.path()));
}
