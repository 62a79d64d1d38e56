#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "stepgen/StepGenTestSupport.hpp"

using tool_test::OutputFolder;
using tool_test::StepRun;
using tool_test::ToolRun;

namespace {

const std::set<std::string> kAlways{"theorems",         "tptp_axioms",     "parametri.txt", "tekuce.txt",
                                    "prove_theorem.sh", "merge_results.sh"};

// The files of one step numbered 1, made by stepgen itself.
void add_step(std::set<std::string>& paths, const std::string& name) {
  for (const std::string& p : {"tptp_axioms/" + name + ".txt", "tptp_axioms/" + name + "_goal.txt",
                               "theorems/" + name + ".p", std::string("prove_theorem_1.sh")}) {
    paths.insert(p);
  }
}

}  // namespace

// A line over the limit is refused by its number with a short prefix, the
// steps after it are still made; an input with no line end at all and an
// input that cannot be read end the run with status 1.
TEST(StepGenHostileInputTest, HugeEndlessAndUnreadableInput) {
  const std::string xs(200000, 'x');
  struct Row {
    std::string input;  // written as p.p unless it starts with '/'
    std::string err;
    bool step;  // the step t1 after the long line is made
  } rows[] = {
      {"fof(ax1,axiom,p(a)).\n" + xs + "\nfof(t1,theorem,q(a)).\n",
       "Line 2 is longer than 4999 characters: " + std::string(60, 'x') + "...\n", true},
      {"fof(big,theorem,q(a))." + xs + "\nfof(t1,theorem,q(a)).\n",
       "Line 1 is longer than 4999 characters: fof(big,theorem,q(a)).\n", true},
      {"/dev/zero", "Line 1 has no line end within 1073741824 characters; reading ends\n", false},
      {"/proc/self/mem", "Error reading the input at line 1\n", false},
  };
  for (const Row& row : rows) {
    const bool device = row.input[0] == '/';
    SCOPED_TRACE(device ? row.input : row.err);
    if (device && access(row.input.c_str(), R_OK) != 0) {
      continue;
    }
    StepRun s({"-a", "-n", device ? row.input : "p.p"}, "p.p", device ? "" : row.input);
    EXPECT_EQ(s.run.status, 1);
    EXPECT_EQ(s.run.err, row.err);
    std::set<std::string> expected = kAlways;
    expected.insert("p.p");
    if (row.step) {
      add_step(expected, "t1");
      EXPECT_EQ(s.file("parametri.txt"), "t1.p\n");
    }
    if (row.input.rfind("fof(ax1", 0) == 0) {
      expected.insert("tptp_axioms/ax1.txt");
    }
    EXPECT_EQ(s.paths(), expected);
  }
}

// Names whose files cannot exist: a NUL byte, and names whose longest
// derived file name passes the 255 bytes a file name may have: "finished_"
// and "_goal.txt" add 9 bytes to a step name, "_reversed.p" 11 with -r,
// ".txt" 4 to an axiom name. Nothing is made for a refused name, and the
// step after it is numbered 1.
TEST(StepGenHostileInputTest, NamesThatCannotBeFileNames) {
  struct Row {
    std::string second;
    std::string name;
    std::string refusal;  // empty when taken
  } rows[] = {
      {"-n", std::string("t\0x", 3), "Formula name is not a plain file name: t?x\n"},
      {"-n", std::string("ax\0y", 4), "Formula name is not a plain file name: ax?y\n"},
      {"-n", std::string(246, 't'), ""},
      {"-n", std::string(247, 't'), "Formula name is too long for its file names: " + std::string(60, 't') + "...\n"},
      {"-r", std::string(244, 't'), ""},
      {"-r", std::string(245, 't'), "Formula name is too long for its file names: " + std::string(60, 't') + "...\n"},
      {"-n", "ax" + std::string(249, 'a'), ""},
      {"-n", "ax" + std::string(250, 'a'), "Formula name is too long for its file names: ax" + std::string(58, 'a') + "...\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.second + " " + row.refusal);
    StepRun s({"-a", row.second, "p.p"}, "p.p", "fof(" + row.name + ",theorem,q(a)).\nfof(last,theorem,r(a)).\n");
    EXPECT_EQ(s.run.err, row.refusal);
    EXPECT_EQ(s.run.status, row.refusal.empty() ? 0 : 1);
    const bool axiom = row.name.find("ax") != std::string::npos;
    const bool taken_step = row.refusal.empty() && !axiom;
    EXPECT_EQ(s.file("parametri.txt"), (taken_step ? row.name + ".p\n" : std::string()) + "last.p\n");
    EXPECT_EQ(s.file(taken_step ? "prove_theorem_2.sh" : "prove_theorem_1.sh"),
              "./Provus " + row.second + " results" + (taken_step ? "2" : "1") +
                  ".txt proofs last.p > izlaz_last\necho > finished_last\n");
    if (!row.refusal.empty()) {
      for (const std::string& path : s.paths()) {
        EXPECT_EQ(path.find(row.name), std::string::npos) << path;
      }
    }
  }
}

// The result file "results_<base>.txt" that the scripts write must be a
// possible file name too: a longer input file name is refused before
// anything is written.
TEST(StepGenHostileInputTest, InputFileNameTooLongForTheResultFile) {
  const std::string fits(243, 'g');
  StepRun taken({"-a", "-n", fits + ".p"}, fits + ".p", "fof(t1,theorem,q(a)).\n");
  EXPECT_EQ(taken.run.status, 0);
  EXPECT_EQ(taken.run.err, "");
  const std::string too_long(244, 'g');
  StepRun refused({"-a", "-n", too_long + ".p"}, too_long + ".p", "fof(t1,theorem,q(a)).\n");
  EXPECT_EQ(refused.run.status, 1);
  EXPECT_EQ(refused.run.err, "Input file name is too long for the result file: results_" +
                                 std::string(52, 'g') + "...\n");
  EXPECT_EQ(refused.paths(), std::set<std::string>{too_long + ".p"});
}

// An input that is one of the files the run writes is refused before that
// file is written: the files of the whole run before anything, a step's or
// an axiom's files before that formula's.
TEST(StepGenHostileInputTest, InputIsOneOfTheOutputs) {
  const std::string formulas = "fof(ax1,axiom,p(a)).\nfof(t1,theorem,q(a)).\n";
  struct Row {
    std::string input;
    std::string second;
    bool whole_run;  // refused before anything; else only the formula
  } rows[] = {
      {"tekuce.txt", "-n", true},
      {"parametri.txt", "-n", true},
      {"prove_theorem.sh", "-n", true},
      {"merge_results.sh", "-n", true},
      {".stepgen.lock", "-n", true},
      {"tptp_axioms/ax1.txt", "-n", false},
      {"tptp_axioms/t1.txt", "-n", false},
      {"tptp_axioms/t1_goal.txt", "-n", false},
      {"theorems/t1.p", "-n", false},
      {"theorems/t1_reversed.p", "-r", false},
      {"prove_theorem_1.sh", "-n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    for (bool linked : {false, true}) {
      OutputFolder out;
      std::filesystem::create_directory(out / "theorems");
      std::filesystem::create_directory(out / "tptp_axioms");
      const std::string given = tool_test::write_input(out, row.input, formulas, linked);
      const ToolRun run = tool_test::run_command(
          tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, {"-a", row.second, given}), out.path());
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "Output file is the input file: " + row.input + "\n");
      EXPECT_EQ(tool_test::read_text(out / row.input), formulas);
      std::set<std::string> expected{"theorems", "tptp_axioms", row.input, given};
      if (!row.whole_run) {
        expected.insert(kAlways.begin(), kAlways.end());
        const bool axiom = row.input == "tptp_axioms/ax1.txt";
        if (axiom) {
          add_step(expected, "t1");
        } else {
          expected.insert("tptp_axioms/ax1.txt");
        }
      }
      EXPECT_EQ(out.paths(), expected);
    }
  }
}

// The files the scripts write when they run count as outputs too: a step
// whose marker, prover output or result file would be the input is refused
// before any of its files is written, and an input that is the merged
// result file refuses the whole run. Proving afterwards leaves the input
// as it was.
TEST(StepGenHostileInputTest, InputIsAFileTheScriptsWrite) {
  const std::string formulas = "fof(ax1,axiom,p(a)).\nfof(t1,theorem,q(a)).\n";
  struct Row {
    std::string input;
    bool whole_run;
    bool linked_only;  // only a link names the input so that it is hit
  } rows[] = {
      {"izlaz_t1", false, false},
      {"finished_t1", false, false},
      {"results1.txt", false, false},
      {"results_other.txt", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    for (bool linked : {false, true}) {
      if (row.linked_only && !linked) {
        continue;
      }
      SCOPED_TRACE(linked ? "linked" : "plain");
      OutputFolder out;
      const std::string given = tool_test::write_input(out, row.input, formulas, linked);
      const ToolRun run = tool_test::run_command(
          tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, {"-a", "-n", given}), out.path());
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "Output file is the input file: " + row.input + "\n");
      std::set<std::string> expected{row.input, given};
      if (!row.whole_run) {
        expected.insert(kAlways.begin(), kAlways.end());
        expected.insert("tptp_axioms/ax1.txt");
      }
      EXPECT_EQ(out.paths(), expected);
      if (!row.whole_run) {
        EXPECT_EQ(tool_test::prove_in(out).status, 0);
      }
      EXPECT_EQ(tool_test::read_text(out / row.input), formulas);
    }
  }
}
