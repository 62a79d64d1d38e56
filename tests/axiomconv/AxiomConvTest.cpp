/*
 * Runs the axiomconv program as a separate process in a fresh folder and checks its exit status,
 * its two output streams and the files it leaves. Most tests go through Conversion, which writes
 * the input, runs the program and then reads back single axiom files. The expected texts are
 * compared whole, so blank lines and the point where writing stopped count as well. Comparing the
 * complete set of paths also catches files that should not be there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "axiomconv/ToolRunTestSupport.hpp"

using tool_test::paths_under;
using tool_test::read_text;
using tool_test::TempDir;
using tool_test::ToolRun;
using tool_test::write_text;

namespace {

// The program runs with the given folder as its working directory, which is why the tests can use
// relative names such as problem.p.
ToolRun run_axiomconv(const TempDir& dir, const std::vector<std::string>& args) {
  return tool_test::run_command(tool_test::program_command(AXIOMCONV_PROGRAM, TOOL_EMULATOR, args),
                                dir.path());
}

// Writes `input` as problem.p into a fresh folder and runs the program there.
struct Conversion {
  TempDir dir;
  ToolRun run;
  // The input is written exactly as given, without adding a line end, so a test can also cover a
  // last line that has none.
  Conversion(const std::string& mode, const std::string& input) {
    write_text(dir / "problem.p", input);
    run = run_axiomconv(dir, {mode, "problem.p"});
  }
  std::string axiom(const std::string& name) const { return read_text(dir / ("axioms/" + name + ".txt")); }
};

// Variables are numbered in order of appearance: X is 1, Y is 2 and the existential Z is 3. The
// two sides of the disjunction become two branches, parted in the output by a line with a single
// bar.
const char* const kAx1 = "fof(ax1,axiom,(![X,Y]:((p(X,Y)&q(Y))=>?[Z]:(r(X,Z)|s(Y,Z))))).\n";
// The inequality stands after point(A) and point(B), so in sorted mode both sorts are known when
// it is reached and it can be written as ~eq_point(1, 2).
const char* const kAx3 =
    "fof(ax3,axiom,(![A,B]:((point(A)&point(B)&A!=B)=>?[L]:(line(L)&inc(A,L)&inc(B,L))))).\n";

}  // namespace

// Both inputs are run in both modes. With -u the program adds a point line for each variable, and
// the new point 3 is declared again in each branch of ax1. With -s these lines are left out. ax3
// states point(A) and point(B) itself, so with -u point(1) and point(2) appear twice, once as
// declarations and once as atoms.
TEST(AxiomConvTest, WorkedExamplesInBothTheories) {
  struct Row {
    const char* mode;
    const char* input;
    const char* name;
    const char* text;
  } rows[] = {
      {"-u", kAx1, "ax1",
       "premises\n#ax1\n\npoint(1)\npoint(2)\np(1, 2)\nq(2)\n\nconclusions\n\n"
       "point(3)\nr(1, 3)\n\n|\npoint(3)\ns(2, 3)\n\n\n"},
      {"-s", kAx1, "ax1",
       "premises\n#ax1\n\np(1, 2)\nq(2)\n\nconclusions\n\nr(1, 3)\n\n|\ns(2, 3)\n\n\n"},
      {"-s", kAx3, "ax3",
       "premises\n#ax3\n\npoint(1)\npoint(2)\n~eq_point(1, 2)\n\nconclusions\n\n"
       "line(3)\ninc(1, 3)\ninc(2, 3)\n\n"},
      {"-u", kAx3, "ax3",
       "premises\n#ax3\n\npoint(1)\npoint(2)\npoint(1)\npoint(2)\n~eq_point(1, 2)\n\nconclusions\n\n"
       "point(3)\nline(3)\ninc(1, 3)\ninc(2, 3)\n\n"},
  };
  for (const Row& row : rows) {
    Conversion c(row.mode, row.input);
    EXPECT_EQ(c.run.status, 0) << row.mode << " " << row.name;
    EXPECT_EQ(c.run.err, "") << row.mode << " " << row.name;
    EXPECT_EQ(c.run.out, "") << row.mode << " " << row.name;
    EXPECT_EQ(c.axiom(row.name), row.text) << row.mode << " " << row.name;
    // The exact set of paths: a temporary or lock file left behind by the run would fail here.
    EXPECT_EQ(paths_under(c.dir.path()),
              (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms",
                                     std::string("axioms/") + row.name + ".txt"}));
    EXPECT_EQ(tool_test::mode_bits(c.dir / "axioms"), 0700);
    // The signature file is created by the run but gets no content.
    EXPECT_EQ(read_text(c.dir / "signature_tptp.txt"), "");
  }
}

// Each case: one formula line, the exact file, the exact standard error and
// the exit status. The fatal errors leave the lines written before them.
TEST(AxiomConvTest, WriterCases) {
  // Errors 1 to 4 end the run with status 1, while 5 and 6 are reported and leave the status at 0.
  // The text shows how far writing had come: for p(X)=>q(X) the premise p(1) and the conclusions
  // heading are in the file before q gives X a second type. In the rows with ?[Y] before ![X], Y
  // is met first and becomes 1, X becomes 2, and so q(X,Y) is written as q(2, 1).
  struct Row {
    const char* mode;
    const char* input;
    const char* name;
    const char* text;
    const char* err;
    int status;
  } rows[] = {
      // universal form: equality and an n-relation, no closing empty line
      {"-u", "fof(ax2,axiom,![X,Y]:(X=Y|ncol(X,Y))).", "ax2",
       "premises\n#ax2\n\npoint(1)\npoint(2)\n\nconclusions\n\neq_point(1, 2)\n\n|\n~col(1, 2)\n\n", "", 0},
      // a fact: X is a premise variable, the branch declares no point
      {"-u", "fof(f1,axiom,![X]:p(X)).", "f1", "premises\n#f1\n\npoint(1)\n\nconclusions\n\np(1)\n\n", "", 0},
      // purely existential: empty premise block
      {"-u", "fof(e1,axiom,?[X]:p(X)).", "e1", "premises\n#e1\n\n\nconclusions\n\npoint(1)\np(1)\n\n", "", 0},
      // $false has no argument: an empty atom line
      {"-u", "fof(c1,axiom,![X]:(p(X)=>$false)).", "c1",
       "premises\n#c1\n\npoint(1)\np(1)\n\nconclusions\n\n\n\n", "", 0},
      // != gives the n-relation; a '~' negation is not kept
      {"-u", "fof(d1,axiom,![X,Y]:(X!=Y=>~q(X,Y))).", "d1",
       "premises\n#d1\n\npoint(1)\npoint(2)\n~eq_point(1, 2)\n\nconclusions\n\nq(1, 2)\n\n", "", 0},
      // any relation name starting with n
      {"-u", "fof(n1,axiom,![X,Y]:(p(X,Y)=>null(X,Y))).", "n1",
       "premises\n#n1\n\npoint(1)\npoint(2)\np(1, 2)\n\nconclusions\n\n~ull(1, 2)\n\n", "", 0},
      // sorted equality once both sorts are known
      {"-s", "fof(s2,axiom,![X,Y]:((point(X)&point(Y)&X=Y)=>r(X,Y))).", "s2",
       "premises\n#s2\n\npoint(1)\npoint(2)\neq_point(1, 2)\n\nconclusions\n\nr(1, 2)\n\n", "", 0},
      // an equality operand ends at '_': X is then undeclared (error 4)
      {"-u", "fof(a,axiom,![X_1,Y]:((X_1=Y)=>r(X_1,Y))).", "a", "premises\n#a\n\npoint(1)\npoint(2)\n",
       "There is an error in the format: \nin the line: \n,![X_1,Y]:((X_1=Y)=>r(X_1,Y))).\n"
       "Variable X is not declared\n",
       1},
      // a constant in the premise (error 4): no part of its atom line is written
      {"-u", "fof(r1,axiom,![X]:(r(X,c)=>p(X))).", "r1", "premises\n#r1\n\npoint(1)\n",
       "There is an error in the format: \nin the line: \n,![X]:(r(X,c)=>p(X))).\nVariable c is not declared\n", 1},
      // two unary atoms on one variable (error 3)
      {"-u", "fof(a,axiom,![X]:(p(X)=>q(X))).", "a", "premises\n#a\n\npoint(1)\np(1)\n\nconclusions\n\n",
       "There is an error in the format: \nVariable X has two different types assined: \nq and p\n", 1},
      // sorted: the equality comes before any sort (error 1)
      {"-s", "fof(s1,axiom,![X,Y]:((X=Y&point(X)&point(Y))=>r(X,Y))).", "s1", "premises\n#s1\n\n",
       "There is an error in the format: \nOne of variables: X and Y are not defined, they are missing a type\n"
       "Or maybe there is an error in the file\n",
       1},
      // sorted: operands of different sorts (error 2)
      {"-s", "fof(s3,axiom,![A,L]:((point(A)&line(L)&A=L)=>r(A,L))).", "s3", "premises\n#s3\n\n",
       "There is an error in the format: \nVariables: A and L have different types\n", 1},
      // a disjunctive premise (error 5): header only, formula rejected
      {"-u", "fof(a5,axiom,![X]:((p(X)|q(X))=>r(X))).", "a5", "premises\n#a5\n\n",
       "We don't support branching in premises\nAxiom is not in the coherent logic format!\n"
       "fof(a5,axiom,![X]:((p(X)|q(X))=>r(X))).\n",
       0},
      // the premise ends at the first ':' after the first '!', whatever comes before it
      {"-u", "fof(a,axiom,(?[Y]:(p(Y)&![X]:q(X,Y)))).", "a",
       "premises\n#a\n\npoint(1)\np(1)\n\n\nconclusions\n\npoint(2)\nq(2, 1)\n\n", "", 0},
      {"-s", "fof(a,axiom,(?[Y]:(p(Y)&![X]:q(X,Y)))).", "a",
       "premises\n#a\n\np(1)\n\n\nconclusions\n\nq(2, 1)\n\n", "", 0},
      // no quantifier at all (error 6): goes on with an empty premise
      {"-u", "fof(k1,axiom,p(k)).", "k1", "premises\n#k1\n\n\nconclusions\n\npoint(1)\np(1)\n\n",
       "Error in the format: ! is missing in the line: \n,p(k)).\n", 0},
  };
  for (const Row& row : rows) {
    // The table leaves out the line end to stay readable; it is added here.
    Conversion c(row.mode, std::string(row.input) + "\n");
    EXPECT_EQ(c.axiom(row.name), row.text) << row.input;
    EXPECT_EQ(c.run.err, row.err) << row.input;
    EXPECT_EQ(c.run.status, row.status) << row.input;
    EXPECT_EQ(c.run.out, "") << row.input;
  }
}

TEST(AxiomConvTest, FatalErrorKeepsEarlierFormulasAndStopsTheFile) {
  // The second formula gives X two types and is fatal. f1 must be complete by then, and f2,
  // although valid, must not get a file.
  Conversion c("-u",
               "fof(f1,axiom,![X]:p(X)).\n"
               "fof(a,axiom,![X]:(p(X)=>q(X))).\n"
               "fof(f2,axiom,![X]:p(X)).\n");
  EXPECT_EQ(c.run.status, 1);
  EXPECT_EQ(c.axiom("f1"), "premises\n#f1\n\npoint(1)\n\nconclusions\n\np(1)\n\n");
  EXPECT_EQ(paths_under(c.dir.path()).count("axioms/f2.txt"), 0u);
}

// What counts is a lower-case "th" anywhere in the name: lemma_with_x has it inside "with" and is
// copied. THM1 in capitals and ax7 with the role theorem are not, so the role plays no part.
TEST(AxiomConvTest, NamesWithThMakeThreeCopies) {
  Conversion c("-u",
               "fof(thm_2,axiom,![X]:p(X)).\n"
               "fof(lemma_with_x,conjecture,![X]:q(X)).\n"
               "fof(THM1,theorem,![X]:r(X)).\n"
               "fof(ax7,theorem,![X]:s(X)).\n"
               "fof(th_bad,axiom,![X]:((p(X)|q(X))=>r(X))).\n");
  // The rejected th_bad is reported but does not change the exit status.
  EXPECT_EQ(c.run.status, 0);
  std::set<std::string> expected{"problem.p", "signature_tptp.txt", "axioms", "axioms/THM1.txt",
                                 "axioms/ax7.txt"};
  for (const char* name : {"thm_2", "lemma_with_x", "th_bad"}) {
    const std::string original = c.axiom(name);
    // Without this check, four empty files would compare equal and pass.
    EXPECT_NE(original, "") << name;
    // The empty suffix stands for the original file; it compares equal to itself and is listed so
    // that its path enters the expected set.
    for (const char* suffix : {"", "_reversed", "_axioms", "_axioms_reversed"}) {
      expected.insert(std::string("axioms/") + name + suffix + ".txt");
      EXPECT_EQ(c.axiom(std::string(name) + suffix), original) << name << suffix;
    }
  }
  EXPECT_EQ(paths_under(c.dir.path()), expected);
  // a rejected theorem is copied with what was written before the rejection
  EXPECT_EQ(c.axiom("th_bad_axioms"), "premises\n#th_bad\n\n");
}

// Blanks are dropped before anything else, the line ends at its first '.',
// comments and one-character lines are skipped, the last formula needs no
// line end; lines that are no one-line formula are reported and skipped.
TEST(AxiomConvTest, LineReading) {
  // The third line shrinks to a single '.' and is skipped as a one-character line. On the fourth
  // line a1 ends at its '.', so the a2 formula after it is not read. The formula inside the
  // comment must not produce a file either.
  Conversion c("-u",
               "   % indented comment, fof(x,axiom,p(X)).\n"
               "\n"
               "   .   \n"
               "fof( a1 , axiom , ![X]: p( X ) ).   fof(a2,axiom,![X]:q(X)).\n"
               "fof(a1b,axiom,![X]:q(X)).\n"
               "fof(a1b,axiom,![X]:r(X)).\n"
               "include(foo).\n"
               "garbage,with(a,comma).\n"
               "fof(last,axiom,![X]:s(X)).");
  // The two reported lines raise the status to 1, yet the reader goes on and still converts the
  // formula after them.
  EXPECT_EQ(c.run.status, 1);
  EXPECT_EQ(c.run.err,
            "Line is not a one-line formula: include(foo).\n"
            "Line is not a one-line formula: garbage,with(a,comma).\n");
  EXPECT_EQ(paths_under(c.dir.path()),
            (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms", "axioms/a1.txt",
                                   "axioms/a1b.txt", "axioms/last.txt"}));
  EXPECT_EQ(c.axiom("a1"), "premises\n#a1\n\npoint(1)\n\nconclusions\n\np(1)\n\n");
  // Two formulas have the name a1b; the later one replaces the file, so r is found here and not q.
  EXPECT_EQ(c.axiom("a1b"), "premises\n#a1b\n\npoint(1)\n\nconclusions\n\nr(1)\n\n");
  EXPECT_EQ(c.axiom("last"), "premises\n#last\n\npoint(1)\n\nconclusions\n\ns(1)\n\n");
}

TEST(AxiomConvTest, OverlongLinesAndNamesAreRefused) {
  // One character more than the longest name accepted by the reader, which is the 980 of the next
  // line.
  const std::string long_name(981, 'n');
  const std::string fits(980, 'm');
  // The formula itself has 25 characters, so 49999 - 25 + 1 = 49975 blanks bring the line to
  // 50000, one over the limit. Blanks therefore count towards the length although they are dropped
  // before parsing, and the message shows the formula without them.
  const std::string long_line = "fof(big,axiom,![X]:p(X))." + std::string(49999 - 25 + 1, ' ');
  Conversion c("-u", "fof(" + long_name + ",axiom,![X]:p(X)).\nfof(" + fits + ",axiom,![X]:p(X)).\n" +
                         long_line + "\n");
  EXPECT_EQ(c.run.status, 1);
  // names are echoed by a short prefix; 980 characters fit the name limit
  // but not a file name
  EXPECT_EQ(c.run.err, "Formula name is not a plain file name: " + long_name.substr(0, 60) +
                           "...\nFormula name is too long for its file names: " + fits.substr(0, 60) +
                           "...\nLine 3 is longer than 49999 characters: fof(big,axiom,![X]:p(X)).\n");
  // Each of the three lines is refused on its own, so the signature file and the axioms folder
  // exist but the folder stays empty.
  EXPECT_EQ(paths_under(c.dir.path()), (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms"}));
}

// Covers a wrong number of arguments, an input that cannot be used and an unknown mode. Usage text
// goes to standard output, the complaint about the input to standard error.
TEST(AxiomConvTest, CommandLineErrors) {
  const std::string program = AXIOMCONV_PROGRAM;
  // This part is the same for each usage message; the line before it repeats the command as it was
  // given, with a blank after the last argument.
  const std::string usage_tail =
      "Usage: ./axiomconv -u/-s name_of_the_tptp_file\n"
      "Choose -u if theory is unsorted\n"
      "Choose -s if theory is sorted\n"
      "Signature file will be: signature_tptp.txt\n"
      "Folder with all axioms and theorems in korvel format is axioms\n";
  struct Row {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } rows[] = {
      {{}, "Used with: " + program + " \n" + usage_tail, ""},
      {{"-u", "problem.p", "extra"}, "Used with: " + program + " -u problem.p extra \n" + usage_tail, ""},
      {{"-u", "absent.p"}, "", "File: absent.p is missing!\n"},
      {{"-u", "folder"}, "", "File: folder is missing!\n"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    // Made for each row, though only the last one names it: a directory given as input is reported
    // in the same words as an absent file.
    std::filesystem::create_directory(dir / "folder");
    const ToolRun run = run_axiomconv(dir, row.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    // These errors are found before anything is written, so only the directory made above remains.
    EXPECT_EQ(paths_under(dir.path()), std::set<std::string>{"folder"});
  }

  // An unknown mode is noticed later than the errors above: the signature file and the axioms
  // folder have been made by then, but no formula file.
  Conversion c("-x", std::string(kAx1));
  EXPECT_EQ(c.run.status, 1);
  EXPECT_EQ(c.run.out, "Not supported format!\n");
  EXPECT_EQ(paths_under(c.dir.path()), (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms"}));
}

// A second run in a used folder: the old signature file is emptied, while the axioms folder is
// used as it is found.
TEST(AxiomConvTest, ExistingAxiomsPathIsLeftAlone) {
  TempDir dir;
  // An input without any formula is not an error; the run still ends with status 0.
  write_text(dir / "problem.p", "% only comments\n");
  write_text(dir / "signature_tptp.txt", "old");
  std::filesystem::create_directory(dir / "axioms");
  // Mode 0740 differs from the 0700 of a folder made by the program, so a run that made the folder
  // anew or reset its mode would show.
  std::filesystem::permissions(dir / "axioms", std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  const ToolRun run = run_axiomconv(dir, {"-s", "problem.p"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read_text(dir / "signature_tptp.txt"), "");
  EXPECT_EQ(tool_test::mode_bits(dir / "axioms"), 0740);
  EXPECT_EQ(paths_under(dir.path()), (std::set<std::string>{"problem.p", "signature_tptp.txt", "axioms"}));
}

TEST(AxiomConvTest, FailedCopyIsReportedAsItsCommand) {
  TempDir dir;
  write_text(dir / "problem.p", "fof(th1,axiom,![X]:p(X)).\n");
  // A directory in the place of one copy makes just that copy fail. The call also creates the
  // axioms folder above it.
  std::filesystem::create_directories(dir / "axioms/th1_axioms.txt");
  const ToolRun run = run_axiomconv(dir, {"-u", "problem.p"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Command: cp axioms/th1.txt axioms/th1_axioms.txt failed!\n"
            "Cannot open axioms/th1_axioms.txt for writing: Is a directory\n");
  // One failed copy sets the status to 1 but does not hold back the other two, which must match
  // the original.
  EXPECT_EQ(read_text(dir / "axioms/th1_reversed.txt"), read_text(dir / "axioms/th1.txt"));
  EXPECT_EQ(read_text(dir / "axioms/th1_axioms_reversed.txt"), read_text(dir / "axioms/th1.txt"));
}
