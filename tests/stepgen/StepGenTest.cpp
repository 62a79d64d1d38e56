/*
 * Checks the step generator's normal output byte for byte, along with its usage text, error
 * messages and exit status, and calls two of its helpers directly. The main test builds the
 * expected folder as a map from path to content: common_files() gives what does not depend on the
 * first switch, and each row adds the rest. Folder listings come before prove() where they must
 * show the generator's own output, since running the scripts adds more files.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "StepGen.hpp"
#include "stepgen/StepGenTestSupport.hpp"

using tool_test::mode_bits;
using tool_test::StepRun;
using tool_test::ToolRun;

namespace {

using Files = std::map<std::string, std::string>;

std::set<std::string> keys(const Files& files) {
  std::set<std::string> k;
  for (const auto& entry : files) {
    k.insert(entry.first);
  }
  return k;
}

// Axioms and steps alternate so that the contexts differ: t1 sees only ax1, while t2 sees both
// axioms and, under -e, t1 too.
const char* const kFourLines =
    "fof(ax1,axiom,p(a)).\n"
    "fof(t1,theorem,q(a)).\n"
    "fof(ax2,axiom,r(a)).\n"
    "fof(t2,theorem,s(a)).\n";

// The ampersands start both steps side by side, so the loop has to poll until both markers exist.
// Each step script writes its marker after its prover returns; merging earlier could read results
// that are not finished.
const char* const kMaster =
    "./prove_theorem_1.sh &\n./prove_theorem_2.sh &\n"
    "while [[ ! -f finished_t1 || ! -f finished_t2 ]]\n\ndo\nsleep 2\ndone\n./merge_results.sh\n";

const char* const kMerge =
    "cat results1.txt results2.txt > results_geo.txt\n"
    "while read line; do\n   echo \"$line\"\ndone < results_geo.txt\n";

// The files of the four-line input common to every switch.
Files common_files(const std::string& second_switch) {
  // theorems/t1.p belongs here because no theorem comes before t1, so -a and -e give it the same
  // context. tekuce.txt and theorems/t2.p differ between the two and are left to the rows.
  return {
      {"geo.p", kFourLines},
      {"parametri.txt", "t1.p\nt2.p\n"},
      {"tptp_axioms/ax1.txt", "fof(ax1,axiom,p(a)).\n"},
      {"tptp_axioms/t1.txt", "fof(t1,theorem,q(a)).\n"},
      {"tptp_axioms/ax2.txt", "fof(ax2,axiom,r(a)).\n"},
      {"tptp_axioms/t2.txt", "fof(t2,theorem,s(a)).\n"},
      {"tptp_axioms/t1_goal.txt", "fof(goal, conjecture,q(a)).\n"},
      {"tptp_axioms/t2_goal.txt", "fof(goal, conjecture,s(a)).\n"},
      {"theorems/t1.p", "fof(ax1,axiom,p(a)).\n\nfof(goal, conjecture,q(a)).\n\n"},
      {"prove_theorem_1.sh",
       "./Provus " + second_switch + " results1.txt proofs t1.p > izlaz_t1\necho > finished_t1\n"},
      {"prove_theorem_2.sh",
       "./Provus " + second_switch + " results2.txt proofs t2.p > izlaz_t2\necho > finished_t2\n"},
      {"prove_theorem.sh", kMaster},
      {"merge_results.sh", kMerge},
  };
}

}  // namespace

TEST(StepGenTest, FourLineInputWithEachSwitch) {
  // Under -a the running context collects axioms only. Under -e each step joins it under its own
  // name, but after its problem is written, so t2 appears in tekuce.txt while theorems/t2.p holds
  // it just as the goal.
  const std::string only_axioms = "fof(ax1,axiom,p(a)).\n\nfof(ax2,axiom,r(a)).\n\n";
  const std::string t2_axioms = "fof(ax1,axiom,p(a)).\n\nfof(ax2,axiom,r(a)).\n\nfof(goal, conjecture,s(a)).\n\n";
  struct Row {
    std::string first;
    std::string second;
    // Paths that common_files() does not have: insert() keeps an existing entry, so a repeated
    // path would be silently ignored. In the reversed problems the goal comes first and the axioms
    // run from last to first, so t2 gives goal, ax2, ax1.
    Files extra;
  } rows[] = {
      {"-a", "-n", {{"tekuce.txt", only_axioms}, {"theorems/t2.p", t2_axioms}}},
      {"-e", "-n",
       {{"tekuce.txt", "fof(ax1,axiom,p(a)).\n\nfof(t1,theorem,q(a)).\n\nfof(ax2,axiom,r(a)).\n\n"
                       "fof(t2,theorem,s(a)).\n\n"},
        {"theorems/t2.p", "fof(ax1,axiom,p(a)).\n\nfof(t1,theorem,q(a)).\n\nfof(ax2,axiom,r(a)).\n\n"
                          "fof(goal, conjecture,s(a)).\n\n"}}},
      {"-a", "-rev",
       {{"tekuce.txt", only_axioms},
        {"theorems/t2.p", t2_axioms},
        {"theorems/t1_reversed.p", "\nfof(goal, conjecture,q(a)).\n\nfof(ax1,axiom,p(a)).\n"},
        {"theorems/t2_reversed.p",
         "\nfof(goal, conjecture,s(a)).\n\nfof(ax2,axiom,r(a)).\n\nfof(ax1,axiom,p(a)).\n"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first + " " + row.second);
    StepRun s({row.first, row.second, "geo.p"}, "geo.p", kFourLines);
    EXPECT_EQ(s.run.status, 0);
    EXPECT_EQ(s.run.out, "");
    EXPECT_EQ(s.run.err, "");
    Files expected = common_files(row.second);
    expected.insert(row.extra.begin(), row.extra.end());
    std::set<std::string> paths = keys(expected);
    paths.insert({"theorems", "tptp_axioms"});
    // Has to come before prove(), which adds the prover, markers and results to the folder.
    EXPECT_EQ(s.paths(), paths);
    for (const auto& [path, content] : expected) {
      EXPECT_EQ(s.file(path), content) << path;
    }
    for (const char* path : {"theorems", "tptp_axioms", "prove_theorem.sh", "merge_results.sh",
                             "prove_theorem_1.sh", "prove_theorem_2.sh"}) {
      // Owner only, with the execute bit that the master script needs to start the others by path.
      EXPECT_EQ(mode_bits(s.out / path), 0700) << path;
    }

    const ToolRun proved = s.prove();
    EXPECT_EQ(proved.status, 0) << proved.err;
    // The steps run in parallel, yet the order is fixed because the merge reads results1.txt
    // before results2.txt. With -rev there is still one prover call per step, given the normal
    // problem's name.
    const std::string results = "[" + row.second + "]\n[results1.txt]\n[proofs]\n[t1.p]\n[" + row.second +
                                "]\n[results2.txt]\n[proofs]\n[t2.p]\n";
    EXPECT_EQ(s.file("results_geo.txt"), results);
    EXPECT_EQ(proved.out, results);
    for (const char* marker : {"finished_t1", "finished_t2", "izlaz_t1", "izlaz_t2"}) {
      EXPECT_TRUE(s.paths().count(marker)) << marker;
    }
  }
}

TEST(StepGenTest, NoStepNeitherWaitsNorReadsInput) {
  // The run is given a path that does not exist, while "x" is just the file placed in the folder.
  // The input is checked before anything is created, so not even the two folders appear.
  StepRun s({"-a", "-n", "dir.p/only.tptp"}, "x", "");
  EXPECT_EQ(s.run.status, 1);  // the input file is not there
  EXPECT_EQ(s.run.err, "File: dir.p/only.tptp is missing!\n");
  EXPECT_EQ(s.paths(), (std::set<std::string>{"x"}));
  StepRun folder({"-a", "-n", "."}, "x", "");
  EXPECT_EQ(folder.run.status, 1);
  EXPECT_EQ(folder.run.err, "File: . is missing!\n");
  EXPECT_EQ(folder.paths(), (std::set<std::string>{"x"}));

  // The last line has no newline and must still be read, and the comment line must add nothing to
  // the context.
  StepRun t({"-e", "-n", "axioms.p"}, "axioms.p", "% comment\nfof(max_bound,axiom,p(a)).");
  EXPECT_EQ(t.run.status, 0);
  EXPECT_EQ(t.file("prove_theorem.sh"), "./merge_results.sh\n");
  // Without a step there is no result to name, and cat without a file would wait on standard
  // input, so /dev/null takes its place.
  EXPECT_EQ(t.file("merge_results.sh"),
            "cat /dev/null > results_axioms.txt\nwhile read line; do\n   echo \"$line\"\n"
            "done < results_axioms.txt\n");
  EXPECT_EQ(t.file("tekuce.txt"), "fof(max_bound,axiom,p(a)).\n\n");
  EXPECT_EQ(t.file("parametri.txt"), "");
  const ToolRun proved = t.prove();
  EXPECT_EQ(proved.status, 0);
  EXPECT_EQ(proved.out, "");
  EXPECT_EQ(t.file("results_axioms.txt"), "");
}

TEST(StepGenTest, StepsAreNumberedAfterAnyAxioms) {
  // Numbers count steps, not formulas: the third line still gets number 1. AX1 and ax1 differ only
  // in case and are kept as separate names.
  StepRun s({"-a", "-n", "p.p"}, "p.p",
            "fof(ax1,axiom,p(a)).\nfof(max_bound,axiom,p(b)).\nfof(AX1,theorem,q(a)).\n");
  EXPECT_EQ(s.run.status, 0);
  EXPECT_EQ(s.file("prove_theorem_1.sh"),
            "./Provus -n results1.txt proofs AX1.p > izlaz_AX1\necho > finished_AX1\n");
  EXPECT_EQ(s.file("theorems/AX1.p"),
            "fof(ax1,axiom,p(a)).\n\nfof(max_bound,axiom,p(b)).\n\nfof(goal, conjecture,q(a)).\n\n");
}

TEST(StepGenTest, CommandLineErrors) {
  const std::string usage =
      "Run with: ./stepgen [-e|-a] [-n|-r] file_with_tptp_formulas\n"
      "Option -e will include all theorems and axioms in tptp file!\n"
      "Option -a will include only axioms in tptp file!\n"
      "Use -n for testing with normal order of axioms.\n"
      "Use -r for testing with normal and reversed order of axioms.\n"
      "Creates folders:\n"
      "(1) theorems - with tptp files for each individual step of original conjecture, and set of axioms and "
      "definitions;\n"
      "(2) tptp_axioms - with separate files for each axiom, definition and conjecture that will be proved, in "
      "two forms (with goal-name and with original-name).\n\n";
  // A wrong number of arguments, or a switch without its dash, prints the usage on standard output
  // and creates nothing.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"-a", "-n"}, {"-a", "-n", "geo.p", "x"}, {"a", "-n", "geo.p"}, {"-a", "n", "geo.p"}}) {
    StepRun s(args, "geo.p", kFourLines);
    EXPECT_EQ(s.run.status, 1);
    EXPECT_EQ(s.run.out, usage);
    EXPECT_EQ(s.paths(), (std::set<std::string>{"geo.p"}));
  }
  // -x has its dash and so passes the usage check. It is rejected later, on standard error, when
  // the two folders already exist.
  StepRun s({"-a", "-x", "geo.p"}, "geo.p", kFourLines);
  EXPECT_EQ(s.run.status, 1);
  EXPECT_EQ(s.run.err, "Error with parameter: -x\n[-r|-n] expected.\n");
  EXPECT_EQ(s.paths(), (std::set<std::string>{"geo.p", "theorems", "tptp_axioms"}));
}

// The folder part is dropped first, then the name is cut at its first ".p", not at its extension.
// So "my.problem.p" gives "my", "steps.tptp" has no ".p" and stays whole, and a path ending in a
// slash gives an empty name.
TEST(StepGenTest, BaseNameOfTheInputFile) {
  struct Row {
    const char* file;
    const char* base;
  } rows[] = {
      {"problems/geo.p", "geo"}, {"geo.pl", "geo"},   {"my.problem.p", "my"},
      {"dir.p/steps.tptp", "steps.tptp"}, {"plain", "plain"}, {"a/b/", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(stepgen::base_name(row.file), row.base) << row.file;
  }
  // Blanks and tabs go, and so does everything after the dot that ends the formula, here the start
  // of a second one.
  std::string line = " fof(a,\taxiom, p). fof(b";
  stepgen::eliminate_space(line);
  EXPECT_EQ(line, "fof(a,axiom,p).");
}

TEST(StepGenTest, RefusedLinesAndFailedSteps) {
  const std::string long_name(500, 'n');
  const std::string long_line = "fof(big,theorem,q(a))." + std::string(4999 - 22 + 1, ' ');
  StepRun s({"-a", "-n", "p.p"}, "p.p",
            "fof(" + long_name + ",theorem,q(a)).\n" + long_line + "\nfof(t1,theorem,q(a)).\n");
  EXPECT_EQ(s.run.status, 1);
  // Messages shorten what they quote: the 500-character name is cut to 60 characters and "...",
  // and the padding of the long line is not shown. Both lines are skipped and t1 is still taken.
  EXPECT_EQ(s.run.err, "Formula name is not a plain file name: " + long_name.substr(0, 60) +
                           "...\nLine 2 is longer than 4999 characters: fof(big,theorem,q(a)).\n");
  EXPECT_EQ(s.file("parametri.txt"), "t1.p\n");

  // a problem file that cannot be written is reported as the copy it stands
  // for, with the reason, and ends the run
  tool_test::OutputFolder out;
  // A folder standing where the problem file belongs makes opening it for writing fail. It has to
  // exist before the run, so this case sets up its own folder instead of using StepRun.
  std::filesystem::create_directories(out / "theorems/t1.p");
  tool_test::write_text(out / "p.p", "fof(t1,theorem,q(a)).\n");
  const ToolRun run = tool_test::run_command(
      tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, {"-a", "-n", "p.p"}), out.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Command: cp tekuce.txt theorems/t1.p failed!\n"
            "Cannot open theorems/t1.p for writing: Is a directory\n");
}
