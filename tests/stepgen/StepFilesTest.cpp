#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stepgen/StepGenTestSupport.hpp"

using tool_test::StepRun;
using tool_test::ToolRun;

namespace {

// What the default stand-in prover writes for step `k` named `name`.
std::string prover_saw(const std::string& second_switch, int k, const std::string& name) {
  return "[" + second_switch + "]\n[results" + std::to_string(k) + ".txt]\n[proofs]\n[" + name + ".p]\n";
}

}  // namespace

// A step whose files an earlier step writes is refused, and the earlier
// step's files keep what it wrote: its problem still holds its own goal,
// the master script waits for it alone and merges only its result.
TEST(StepGenStepFilesTest, StepsWhoseFilesCoincide) {
  struct Row {
    std::string second;
    std::string input;
    std::string err;                  // empty when every step is taken
    std::vector<std::string> taken;   // names of the steps written, in order
    std::string path;                 // a file of the earlier step
    std::string content;              // what it holds
  } rows[] = {
      {"-n", "fof(t1,theorem,q(a)).\nfof(t1,theorem,r(a)).\n",
       "Step t1 refused: theorems/t1.p is a file of the earlier step t1\n", {"t1"}, "theorems/t1.p",
       "fof(goal, conjecture,q(a)).\n\n"},
      {"-r", "fof(a,theorem,q(a)).\nfof(a_reversed,theorem,r(a)).\n",
       "Step a_reversed refused: theorems/a_reversed.p is a file of the earlier step a\n", {"a"},
       "theorems/a_reversed.p", "\nfof(goal, conjecture,q(a)).\n"},
      {"-r", "fof(a_reversed,theorem,q(a)).\nfof(a,theorem,r(a)).\n",
       "Step a refused: theorems/a_reversed.p is a file of the earlier step a_reversed\n", {"a_reversed"},
       "theorems/a_reversed.p", "fof(goal, conjecture,q(a)).\n\n"},
      {"-n", "fof(t,theorem,q(a)).\nfof(t_goal,theorem,r(a)).\n",
       "Step t_goal refused: tptp_axioms/t_goal.txt is a file of the earlier step t\n", {"t"},
       "tptp_axioms/t_goal.txt", "fof(goal, conjecture,q(a)).\n"},
      // without -r there is no reversed problem to share
      {"-n", "fof(a,theorem,q(a)).\nfof(a_reversed,theorem,r(a)).\n", "", {"a", "a_reversed"},
       "theorems/a_reversed.p", "fof(goal, conjecture,r(a)).\n\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    StepRun s({"-a", row.second, "p.p"}, "p.p", row.input);
    EXPECT_EQ(s.run.status, row.err.empty() ? 0 : 1);
    EXPECT_EQ(s.run.err, row.err);
    EXPECT_EQ(s.file(row.path), row.content);
    std::string parametri, results;
    for (std::size_t i = 0; i < row.taken.size(); i++) {
      parametri += row.taken[i] + ".p\n";
      results += prover_saw(row.second, static_cast<int>(i) + 1, row.taken[i]);
    }
    EXPECT_EQ(s.file("parametri.txt"), parametri);
    EXPECT_EQ(s.paths().count("prove_theorem_" + std::to_string(row.taken.size() + 1) + ".sh"), 0u);
    const ToolRun proved = s.prove();
    EXPECT_EQ(proved.status, 0);
    EXPECT_EQ(proved.err, "");
    EXPECT_EQ(proved.out, results);
  }
}

// A step refused because the input is one of its numbered files gives up
// its number: the steps after it are written under the next numbers.
TEST(StepGenStepFilesTest, RefusedNumberIsSkipped) {
  struct Row {
    std::string input_name;
    std::vector<std::pair<int, std::string>> taken;  // number and name of each step written
  } rows[] = {
      {"results1.txt", {{2, "t2"}, {3, "t3"}}},
      {"prove_theorem_2.sh", {{1, "t1"}, {3, "t3"}}},
  };
  const std::string input = "fof(t1,theorem,q(a)).\nfof(t2,theorem,r(a)).\nfof(t3,theorem,s(a)).\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input_name);
    StepRun s({"-a", "-n", row.input_name}, row.input_name, input);
    EXPECT_EQ(s.run.status, 1);
    EXPECT_EQ(s.run.err, "Output file is the input file: " + row.input_name + "\n");
    std::string parametri, master, wait = "while [[", merge = "cat ", results;
    for (const auto& [k, name] : row.taken) {
      parametri += name + ".p\n";
      master += "./prove_theorem_" + std::to_string(k) + ".sh &\n";
      wait += std::string(wait.size() > 8 ? "||" : "") + " ! -f finished_" + name + " ";
      merge += "results" + std::to_string(k) + ".txt ";
      results += prover_saw("-n", k, name);
    }
    EXPECT_EQ(s.file("parametri.txt"), parametri);
    EXPECT_EQ(s.file("prove_theorem.sh"), master + wait + "]]\n\ndo\nsleep 2\ndone\n./merge_results.sh\n");
    EXPECT_EQ(s.file("merge_results.sh").substr(0, merge.size()), merge);
    const ToolRun proved = s.prove();
    EXPECT_EQ(proved.status, 0);
    EXPECT_EQ(proved.out, results);
    EXPECT_EQ(s.file(row.input_name), input);
  }
}

// A second run in the same folder leaves no marker or result of the first
// behind, so its master script waits for its own (slower) prover and
// reports what that prover found, not the first run's results.
TEST(StepGenStepFilesTest, RerunWaitsForItsOwnSteps) {
  StepRun s({"-a", "-n", "p.p"}, "p.p", "fof(t1,theorem,q(a)).\nfof(t2,theorem,r(a)).\n");
  ASSERT_EQ(s.prove().out, prover_saw("-n", 1, "t1") + prover_saw("-n", 2, "t2"));
  ASSERT_TRUE(s.paths().count("finished_t1"));

  const ToolRun again = s.rerun({"-a", "-n", "p.p"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
  for (const char* stale : {"finished_t1", "finished_t2", "results1.txt", "results2.txt"}) {
    EXPECT_EQ(s.paths().count(stale), 0u) << stale;
  }
  const ToolRun proved = tool_test::prove_in(s.out, "#!/bin/sh\nsleep 1\necho \"second $4\" > \"$2\"\n");
  EXPECT_EQ(proved.status, 0);
  EXPECT_EQ(proved.out, "second t1.p\nsecond t2.p\n");
}

// A step whose file is, through a link left from earlier work, a file of an
// earlier step or one of the run's own files is refused as a step sharing
// the name is: the earlier step's files and the run's files keep what they
// hold, and the master script waits for and merges the taken steps alone.
TEST(StepGenStepFilesTest, StepsThatShareAFileThroughALink) {
  namespace fs = std::filesystem;
  using tool_test::Link;
  using tool_test::place_link;
  const std::string two_steps = "fof(ax1,axiom,p(a)).\nfof(t1,theorem,q(a)).\nfof(t2,theorem,r(a)).\n";
  const std::string t1_problem = "fof(ax1,axiom,p(a)).\n\nfof(goal, conjecture,q(a)).\n\n";
  const auto axiom_folder_is_working_folder = [](const tool_test::OutputFolder& out) {
    fs::remove(out / "tptp_axioms");
    place_link(Link::Symbolic, ".", out / "tptp_axioms");
  };
  struct Row {
    std::string trace;
    std::string input_name;
    std::string input;
    std::function<void(const tool_test::OutputFolder&)> links;
    std::string err;
    std::vector<std::string> taken;                   // names of the steps written, in order
    std::vector<std::pair<std::string, std::string>> files;  // what some files hold afterwards
  } rows[] = {
      {"problem a symbolic link to an earlier problem", "p.p", two_steps,
       [](const tool_test::OutputFolder& out) { place_link(Link::Symbolic, "t1.p", out / "theorems/t2.p"); },
       "Step t2 refused: theorems/t2.p is theorems/t1.p, a file of the earlier step t1\n", {"t1"},
       {{"theorems/t1.p", t1_problem}}},
      {"problem a hard link to an earlier problem", "p.p", two_steps,
       [](const tool_test::OutputFolder& out) {
         tool_test::write_text(out / "theorems/t1.p", "old\n");
         place_link(Link::Hard, out / "theorems/t1.p", out / "theorems/t2.p");
       },
       "Step t2 refused: theorems/t2.p is theorems/t1.p, a file of the earlier step t1\n", {"t1"},
       {{"theorems/t1.p", t1_problem}}},
      {"axiom folder a link to the working folder", "p.p",
       "fof(ax1,axiom,p(a)).\nfof(tekuce,theorem,q(a)).\nfof(t2,theorem,r(a)).\n",
       axiom_folder_is_working_folder,
       "Step tekuce refused: tptp_axioms/tekuce.txt is the run's file tekuce.txt\n", {"t2"},
       {{"tekuce.txt", "fof(ax1,axiom,p(a)).\n\n"},
        {"theorems/t2.p", "fof(ax1,axiom,p(a)).\n\nfof(goal, conjecture,r(a)).\n\n"}}},
      {"an axiom copy that is the merged result", "ax.p",
       "fof(results_ax,axiom,p(a)).\nfof(t1,theorem,q(a)).\n",
       axiom_folder_is_working_folder,
       "Axiom results_ax refused: tptp_axioms/results_ax.txt is the run's file results_ax.txt\n", {"t1"},
       {{"theorems/t1.p", "fof(goal, conjecture,q(a)).\n\n"}}},
      {"prover output a link to a later marker", "p.p", two_steps,
       [](const tool_test::OutputFolder& out) { place_link(Link::Symbolic, "finished_t2", out / "izlaz_t1"); },
       "Step t2 refused: finished_t2 is izlaz_t1, a file of the earlier step t1\n", {"t1"},
       {{"theorems/t1.p", t1_problem}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    tool_test::OutputFolder out;
    fs::create_directories(out / "theorems");
    fs::create_directories(out / "tptp_axioms");
    row.links(out);
    tool_test::write_text(out / row.input_name, row.input);
    const ToolRun run = tool_test::run_command(
        tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, {"-a", "-n", row.input_name}), out.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.err);
    for (const auto& [path, content] : row.files) {
      EXPECT_EQ(tool_test::read_text(out / path), content) << path;
    }
    std::string parametri, results;
    for (std::size_t i = 0; i < row.taken.size(); i++) {
      parametri += row.taken[i] + ".p\n";
      results += prover_saw("-n", static_cast<int>(i) + 1, row.taken[i]);
    }
    EXPECT_EQ(tool_test::read_text(out / "parametri.txt"), parametri);
    const ToolRun proved = tool_test::prove_in(out);
    EXPECT_EQ(proved.status, 0);
    EXPECT_EQ(proved.err, "");
    EXPECT_EQ(proved.out, results);
  }
}
