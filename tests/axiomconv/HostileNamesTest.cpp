/*
 * Runs the built converter once per name, each time in a fresh output folder whose problem.p holds
 * one formula of that name. Status, standard error and the complete set of paths left behind are
 * then compared with what the row allows. A null refusal marks a name that must be accepted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "axiomconv/ToolRunTestSupport.hpp"

using tool_test::OutputFolder;
using tool_test::ToolRun;

// Formula names become file names: names that could leave the folder are
// refused, every other name is used as it is and never reaches a shell.
TEST(AxiomConvHostileNamesTest, NamesStayFileNames) {
  struct Row {
    const char* name;
    const char* refusal;  // standard error when refused, else nullptr
  } rows[] = {
      {"a/b", "Formula name is not a plain file name: a/b\n"},
      {"../x", "Line is not a one-line formula: fof(.\n"},
      {"a..b", "Line is not a one-line formula: fof(a.\n"},
      {"th'q", nullptr},
      {"th\"q", nullptr},
      {"th$(touch${IFS}pwned)", nullptr},
      {"th;touch${IFS}pwned", nullptr},
      {"th`touch${IFS}pwned`", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = row.name;
    OutputFolder out;
    tool_test::write_text(out / "problem.p", "fof(" + name + ",axiom,![X]:p(X)).\n");
    const ToolRun run = tool_test::run_command(
        tool_test::program_command(AXIOMCONV_PROGRAM, TOOL_EMULATOR, {"-u", "problem.p"}), out.path());
    std::set<std::string> expected{"problem.p", "signature_tptp.txt", "axioms"};
    if (row.refusal != nullptr) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, row.refusal);
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      // The formula is the single fact p(X), so the four files differ in name alone, and X is
      // written as 1.
      for (const char* suffix : {"", "_reversed", "_axioms", "_axioms_reversed"}) {
        const std::string path = "axioms/" + name + suffix + ".txt";
        expected.insert(path);
        EXPECT_EQ(tool_test::read_text(out / path),
                  "premises\n#" + name + "\n\npoint(1)\n\nconclusions\n\np(1)\n\n");
      }
    }
    // Comparing the whole set makes a stray "pwned", or a path beside the folder (listed as
    // "../..."), fail the row.
    EXPECT_EQ(out.paths(), expected);
  }
}
