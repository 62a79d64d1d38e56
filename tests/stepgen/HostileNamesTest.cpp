/*
 * Runs the step generator on formula names, a switch and an input file name that hold shell
 * characters, slashes or dots, then compares what it wrote with exact expected text. Where a test
 * lists the folder, it calls prove() first, because running the scripts adds the markers, the
 * results and the prover to it. Comparing the whole set of paths shows that no name was run as a
 * command: a stray "pwned" file would make the sets differ.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stepgen/StepGenTestSupport.hpp"

using tool_test::StepRun;
using tool_test::ToolRun;

namespace {

struct Hostile {
  const char* name;
  const char* refusal;  // standard error when refused, with %s for the prefix "ax" or ""
};

// ${IFS} gives the shell a blank without putting one in the name, as blanks are dropped from
// formula lines. A line is also cut at its first dot, so "a..b" is reported as "fof(a." and never
// reaches the check for plain file names.
const Hostile kNames[] = {
    {"a/b", "Formula name is not a plain file name: %sa/b\n"},
    {"../x", "Line is not a one-line formula: fof(%s.\n"},
    {"a..b", "Line is not a one-line formula: fof(%sa.\n"},
    {"th'q", nullptr},
    {"th\"q", nullptr},
    {"th$(touch${IFS}pwned)", nullptr},
    {"th;touch${IFS}pwned", nullptr},
    {"th`touch${IFS}pwned`", nullptr},
};

// Call this only for a row whose refusal is set, since a std::string cannot be built from null.
// The text must hold "%s", or replace() throws. For "../x" and the prefix "ax" the message ends in
// "fof(ax.".
std::string refusal(const Hostile& h, const std::string& prefix) {
  std::string text = h.refusal;
  return text.replace(text.find("%s"), 2, prefix);
}

// Valid only after prove() and for an input called steps.p, which also gives results_steps.txt its
// name. Folders are listed as well as files.
const std::set<std::string> kAlways{"steps.p",          "theorems",         "tptp_axioms",
                                    "parametri.txt",    "tekuce.txt",       "prove_theorem.sh",
                                    "merge_results.sh", "results_steps.txt", "Provus"};

// The paths a taken step leaves once its scripts have run.
void add_step(std::set<std::string>& paths, const std::string& name) {
  // The number 1 is fixed here, so this fits runs that take a single step. The last two entries
  // are wrapped in std::string because a braced list in a range-for needs one element type.
  for (const std::string& p : {"tptp_axioms/" + name + ".txt", "tptp_axioms/" + name + "_goal.txt",
                               "theorems/" + name + ".p", "izlaz_" + name, "finished_" + name,
                               std::string("prove_theorem_1.sh"), std::string("results1.txt")}) {
    paths.insert(p);
  }
}

// One bracketed line per argument, so a name that the shell split into two words would show up as
// an extra line.
std::string prover_saw(const std::string& second_switch, const std::string& name) {
  return "[" + second_switch + "]\n[results1.txt]\n[proofs]\n[" + name + ".p]\n";
}

}  // namespace

// Each name as a step: nothing outside the output folder, no command run
// from a name, and the prover gets "<name>.p" as one argument.
TEST(StepGenHostileNamesTest, StepNames) {
  for (const Hostile& h : kNames) {
    SCOPED_TRACE(h.name);
    const std::string name = h.name;
    StepRun s({"-a", "-n", "steps.p"}, "steps.p", "fof(ax0,axiom,p(a)).\nfof(" + name + ",theorem,q(a)).\n");
    const ToolRun proved = s.prove();
    EXPECT_EQ(proved.status, 0) << proved.err;
    std::set<std::string> expected = kAlways;
    expected.insert("tptp_axioms/ax0.txt");
    // A refused step makes the exit status 1 but does not stop the run: the scripts are still
    // written, and the master script goes straight to the merge with no wait loop.
    if (h.refusal != nullptr) {
      EXPECT_EQ(s.run.status, 1);
      EXPECT_EQ(s.run.err, refusal(h, ""));
      EXPECT_EQ(s.file("parametri.txt"), "");
      EXPECT_EQ(s.file("prove_theorem.sh"), "./merge_results.sh\n");
      EXPECT_EQ(proved.out, "");
    } else {
      EXPECT_EQ(s.run.status, 0);
      EXPECT_EQ(s.run.err, "");
      add_step(expected, name);
      EXPECT_EQ(s.file("parametri.txt"), name + ".p\n");
      EXPECT_EQ(s.file("theorems/" + name + ".p"), "fof(ax0,axiom,p(a)).\n\nfof(goal, conjecture,q(a)).\n\n");
      EXPECT_EQ(s.file("results1.txt"), prover_saw("-n", name));
      EXPECT_EQ(proved.out, prover_saw("-n", name));
    }
    EXPECT_EQ(s.paths(), expected);
  }
}

// A single quote cannot stand inside single quotes, so th'q becomes 'th', then \', then 'q', which
// the shell joins into one word again. The ".p" and the "finished_" prefix stay outside the quotes
// and join the same word.
TEST(StepGenHostileNamesTest, QuotedScriptLines) {
  StepRun s({"-a", "-n", "steps.p"}, "steps.p", "fof(th'q,theorem,q(a)).\n");
  EXPECT_EQ(s.file("prove_theorem_1.sh"),
            "./Provus -n results1.txt proofs 'th'\\''q'.p > izlaz_'th'\\''q'\n"
            "echo > finished_'th'\\''q'\n");
  EXPECT_EQ(s.file("prove_theorem.sh"),
            "./prove_theorem_1.sh &\nwhile [[ ! -f finished_'th'\\''q' ]]\n\ndo\nsleep 2\ndone\n"
            "./merge_results.sh\n");
}

// Each name, prefixed ax, as an axiom: it joins the context of the step.
TEST(StepGenHostileNamesTest, AxiomNames) {
  for (const Hostile& h : kNames) {
    SCOPED_TRACE(h.name);
    // The prefix keeps the name from starting with a dot or a slash: "../x" becomes "ax../x" and
    // is cut to "fof(ax.".
    const std::string name = std::string("ax") + h.name;
    StepRun s({"-a", "-n", "steps.p"}, "steps.p", "fof(" + name + ",axiom,p(a)).\nfof(t1,theorem,q(a)).\n");
    const ToolRun proved = s.prove();
    EXPECT_EQ(proved.status, 0) << proved.err;
    std::set<std::string> expected = kAlways;
    add_step(expected, "t1");
    std::string context;
    // Refusing an axiom does not refuse the step after it: t1 is written and proved either way,
    // only with an empty context.
    if (h.refusal != nullptr) {
      EXPECT_EQ(s.run.status, 1);
      EXPECT_EQ(s.run.err, refusal(h, "ax"));
    } else {
      EXPECT_EQ(s.run.status, 0);
      EXPECT_EQ(s.run.err, "");
      expected.insert("tptp_axioms/" + name + ".txt");
      context = "fof(" + name + ",axiom,p(a)).\n\n";
    }
    EXPECT_EQ(s.file("theorems/t1.p"), context + "fof(goal, conjecture,q(a)).\n\n");
    EXPECT_EQ(proved.out, prover_saw("-n", "t1"));
    EXPECT_EQ(s.paths(), expected);
  }
}

// The second switch and the input file name reach the scripts too.
TEST(StepGenHostileNamesTest, SwitchAndInputFileName) {
  // The switch is accepted because it begins with -r, so a reversed problem is written as well,
  // and the prover gets the whole text as one argument.
  const std::string second = "-r;touch${IFS}pwned";
  const std::string input = "my prob;touch pwned.p";
  StepRun s({"-a", second, input}, input, "fof(t1,theorem,q(a)).\n");
  EXPECT_EQ(s.run.status, 0);
  EXPECT_EQ(s.file("merge_results.sh"),
            "cat results1.txt > results_'my prob;touch pwned'.txt\nwhile read line; do\n"
            "   echo \"$line\"\ndone < results_'my prob;touch pwned'.txt\n");
  const ToolRun proved = s.prove();
  EXPECT_EQ(proved.status, 0) << proved.err;
  EXPECT_EQ(proved.out, prover_saw(second, "t1"));
  EXPECT_EQ(s.file("results_my prob;touch pwned.txt"), prover_saw(second, "t1"));
  // Built from scratch because kAlways names steps.p and its merged result. With no axiom in the
  // input, the step's own copies are the only files in tptp_axioms.
  std::set<std::string> expected{input,           "theorems",          "tptp_axioms",
                                 "parametri.txt", "tekuce.txt",        "prove_theorem.sh",
                                 "merge_results.sh", "Provus",         "results_my prob;touch pwned.txt",
                                 "theorems/t1_reversed.p"};
  add_step(expected, "t1");
  EXPECT_EQ(s.paths(), expected);
}
