/*
 * Feeds batch file texts to the reader and compares one line of result: the settings it read, or
 * the message of the user error that stopped it. readText produces that line, so a case is just a
 * text and its expected summary. A text has a configuration, an include and a problem block, read
 * in this order, and the tables vary a few lines at a time. The last test goes through a real file
 * named in the options. Tests that change the global options copy them first and write the copy
 * back at their end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/CASC/BatchMode.hpp"
#include "Shell/CASC/SimpleBatchMode.hpp"
#include "Shell/Options.hpp"

using Shell::CASC::BatchMode;
using Shell::CASC::SimpleBatchMode;

namespace {

// The first line is 30 characters and a newline. Cases that replace it append
// CONFIGURATION.substr(31), the rest of the block.
const std::string CONFIGURATION =
    "% SZS start BatchConfiguration\n"
    "division.category LTB.SMO\n"
    "limit.time.problem.wc 60\n"
    "limit.time.overall.wc 600\n"
    "% SZS end BatchConfiguration\n";
// Like the other blocks it ends with a newline, so blocks can be joined with + and the next start
// marker begins a line of its own.
const std::string INCLUDES =
    "% SZS start BatchIncludes\n"
    "include('Axioms/A.ax').\n"
    "% SZS end BatchIncludes\n";
const std::string PROBLEMS =
    "% SZS start BatchProblems\n"
    "p.p out.txt\n"
    "% SZS end BatchProblems\n";

// What the reader made of a text: the settings, or the error message.
std::string readText(const std::string& text, bool includes) {
  std::istringstream in(text);
  std::string category = "<none>";
  int problemLimit = -1;
  int overallLimit = -1;
  BatchMode::NameList* names = nullptr;
  BatchMode::ProblemStack problems;
  try {
    // A null list pointer selects the reading of the simple mode, which skips the include block;
    // names then stays null and the summary lists no include.
    BatchMode::readBatchStream(in, category, problemLimit, overallLimit, includes ? &names : nullptr, problems);
  } catch (const Lib::UserErrorException& e) {
    // The error can come after names were stored, for example from the problem block, so the list
    // is freed on this path too. It may also still be null here.
    BatchMode::NameList::destroy(names);
    return "error: " + e.message();
  }
  std::ostringstream out;
  out << category << " " << problemLimit << " " << overallLimit << " includes";
  for (BatchMode::NameList::Iterator it(names); it.hasNext();) {
    // The brackets make an empty name visible as [], which differs from having no name at all.
    out << " [" << it.next() << "]";
  }
  BatchMode::NameList::destroy(names);
  out << " problems";
  for (const BatchMode::ProblemNames& p : problems) {
    out << " (" << p.first << "|" << p.second << ")";
  }
  return out.str();
}

// Both strings are quoted unchanged, so a trailing blank or carriage return in the found line is
// part of the expected message.
std::string mismatch(const std::string& expected, const std::string& found) {
  return "error: \"" + expected + "\" expected, \"" + found + "\" found.";
}

// One row of a table: what only labels a failure, and expected is compared with the whole result
// of readText for text.
struct ReaderCase {
  const char* what;
  std::string text;
  std::string expected;
};

TEST(BatchFileTest, ReadsSettingsOrReportsTheFirstMismatch) {
  // Also the result where the reader has to ignore something: empty lines before the first end
  // marker and text after the last one.
  const std::string good = "LTB.SMO 60 600 includes [Axioms/A.ax] problems (p.p|out.txt)";
  // An include name runs from the first quote to the last, so 'c'd.ax' gives c'd.ax and '' an
  // empty name; fewer than two quotes is an error. A problem line is cut at its first blank, which
  // may not be its first or last character, and the second name ends at the next blank: "p.p
  // out.txt more text" gives p.p and out.txt, while two blanks after q.p give an empty second
  // name. A last line without a newline is not taken as an item but reported in place of the end
  // marker.
  const ReaderCase cases[] = {
      {"well-formed", CONFIGURATION + INCLUDES + PROBLEMS, good},
      {"trailing blank on the first marker", "% SZS start BatchConfiguration \n" + CONFIGURATION.substr(31),
       mismatch("% SZS start BatchConfiguration", "% SZS start BatchConfiguration ")},
      {"carriage return on the first marker", "% SZS start BatchConfiguration\r\n" + CONFIGURATION.substr(31),
       mismatch("% SZS start BatchConfiguration", "% SZS start BatchConfiguration\r")},
      {"carriage return on an end marker",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p out.txt\n% SZS end BatchProblems\r\n",
       mismatch("% SZS end BatchProblems", "% SZS end BatchProblems\r")},
      {"keys out of order",
       "% SZS start BatchConfiguration\nlimit.time.problem.wc 60\n",
       mismatch("division.category", "limit.time.problem.wc")},
      {"problem limit 60.5",
       "% SZS start BatchConfiguration\ndivision.category C\nlimit.time.problem.wc 60.5\n"
       "limit.time.overall.wc 600\n% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       mismatch("limit.time.overall.wc", ".5")},
      {"overall limit 60.5",
       "% SZS start BatchConfiguration\ndivision.category C\nlimit.time.problem.wc 60\n"
       "limit.time.overall.wc 60.5\n% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       mismatch("% SZS end BatchConfiguration", ".5")},
      {"non-numeric problem limit",
       "% SZS start BatchConfiguration\ndivision.category C\nlimit.time.problem.wc soon\n"
       "limit.time.overall.wc 600\n% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       mismatch("limit.time.overall.wc", "limit.time.problem.wc")},
      {"three keys on one line",
       "% SZS start BatchConfiguration\ndivision.category C limit.time.problem.wc 5 limit.time.overall.wc 9\n"
       "% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       "C 5 9 includes [Axioms/A.ax] problems (p.p|out.txt)"},
      {"text after the overall limit",
       "% SZS start BatchConfiguration\ndivision.category C limit.time.problem.wc 5 limit.time.overall.wc 9 x y\n"
       "% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       mismatch("% SZS end BatchConfiguration", " x y")},
      {"empty lines before the end marker",
       "% SZS start BatchConfiguration\ndivision.category LTB.SMO\nlimit.time.problem.wc 60\n"
       "limit.time.overall.wc 600\n\n\n% SZS end BatchConfiguration\n" + INCLUDES + PROBLEMS,
       good},
      {"empty line between the configuration and the includes", CONFIGURATION + "\n" + INCLUDES + PROBLEMS,
       mismatch("% SZS start BatchIncludes", "")},
      {"empty blocks",
       CONFIGURATION + "% SZS start BatchIncludes\n% SZS end BatchIncludes\n"
                       "% SZS start BatchProblems\n% SZS end BatchProblems\n",
       "LTB.SMO 60 600 includes problems"},
      {"include names between the first and last quote",
       CONFIGURATION + "% SZS start BatchIncludes\ninclude('a.ax').\nx 'b.ax' y\n''\n"
                       "include('c'd.ax').\n% SZS end BatchIncludes\n" + PROBLEMS,
       "LTB.SMO 60 600 includes [c'd.ax] [] [b.ax] [a.ax] problems (p.p|out.txt)"},
      {"include without quotes",
       CONFIGURATION + "% SZS start BatchIncludes\ninclude(a.ax).\n% SZS end BatchIncludes\n" + PROBLEMS,
       "error: Include specification must contain the file name enclosed in the ' characters:\"include(a.ax).\"."},
      {"include with one quote",
       CONFIGURATION + "% SZS start BatchIncludes\ninclude('a.ax).\n% SZS end BatchIncludes\n" + PROBLEMS,
       "error: Include specification must contain the file name enclosed in the ' characters:\"include('a.ax).\"."},
      {"empty include line",
       CONFIGURATION + "% SZS start BatchIncludes\n\n% SZS end BatchIncludes\n" + PROBLEMS,
       "error: Include specification must contain the file name enclosed in the ' characters:\"\"."},
      {"problem lines",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p out.txt more text\nq.p  two.txt\n"
                                  "% SZS end BatchProblems\n",
       "LTB.SMO 60 600 includes [Axioms/A.ax] problems (p.p|out.txt) (q.p|)"},
      {"problem line beginning with a blank",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\n p.p out.txt\n% SZS end BatchProblems\n",
       "error: Two file names separated by a single space expected:\" p.p out.txt\"."},
      {"problem line without a blank",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p\n% SZS end BatchProblems\n",
       "error: Two file names separated by a single space expected:\"p.p\"."},
      {"problem line ending with its first blank",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p \n% SZS end BatchProblems\n",
       "error: Two file names separated by a single space expected:\"p.p \"."},
      {"last problem line without newline",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p out.txt",
       mismatch("% SZS end BatchProblems", "p.p out.txt")},
      {"last include line without newline", CONFIGURATION + "% SZS start BatchIncludes\ninclude('a.ax').",
       mismatch("% SZS end BatchIncludes", "include('a.ax').")},
      {"file ending inside the problem block",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p out.txt\n",
       mismatch("% SZS end BatchProblems", "")},
      {"text after the end marker", CONFIGURATION + INCLUDES + PROBLEMS + "anything\n% SZS start Other\n", good},
      {"empty file", "", mismatch("% SZS start BatchConfiguration", "")},
  };
  for (const ReaderCase& c : cases) {
    EXPECT_EQ(readText(c.text, true), c.expected) << c.what;
  }
}

// The simple reader does not look at the include block, so text that is no
// include item passes there; everything else is read alike.
TEST(BatchFileTest, SimpleReaderSkipsTheIncludeBlock) {
  // The block holds an item without quotes, an empty line and plain text, each of which is an
  // error when the items are read.
  const std::string text = CONFIGURATION +
                           "% SZS start BatchIncludes\ninclude(a.ax).\n\nanything at all\n% SZS end BatchIncludes\n" +
                           PROBLEMS;
  EXPECT_EQ(readText(text, false), "LTB.SMO 60 600 includes problems (p.p|out.txt)");
  // The same text fails in the full reader at its first include line, so only the flag makes the
  // difference.
  EXPECT_EQ(readText(text, true),
            "error: Include specification must contain the file name enclosed in the ' characters:\"include(a.ax).\".");
  // Skipping still needs the end marker: the unterminated x is reported where the marker should
  // be.
  EXPECT_EQ(readText(CONFIGURATION + "% SZS start BatchIncludes\nx", false), mismatch("% SZS end BatchIncludes", "x"));
}

// The last include line ends up at the head of the list, so code that walks the list meets the
// files from the last line to the first.
TEST(BatchFileTest, IncludeNamesComeInReverseOrder) {
  const std::string text = CONFIGURATION +
                           "% SZS start BatchIncludes\ninclude('A').\ninclude('B').\ninclude('C').\n"
                           "% SZS end BatchIncludes\n" + PROBLEMS;
  EXPECT_EQ(readText(text, true), "LTB.SMO 60 600 includes [C] [B] [A] problems (p.p|out.txt)");
}

// Lines and words are bounded, so that an endless line (a device, a damaged
// file) ends in a user error instead of growing memory outside the limit.
TEST(BatchFileTest, OverlongLinesAreUserErrors) {
  Shell::Options& options = *Lib::globalContext.options;
  // A copy by value, since options refers to the global object that is changed next.
  Shell::Options saved = options;
  // The texts still come from a string; the name is set because the error message quotes it.
  options.setInputFile("batch.txt");
  // 1 << 20 is the 1048576 of the message. A line of exactly this length is accepted, one
  // character more is not.
  const size_t limit = 1 << 20;
  const std::string tooLong = "error: Batch file batch.txt has a line longer than 1048576 characters";
  // Two characters short to leave room for the quotes, which makes the include line exactly limit
  // characters long.
  const std::string longName(limit - 2, 'n');
  // The NUL text has no newline in three times the limit, so the reader must stop by count and not
  // at a line end. The category case puts limit + 1 characters into a single word, as words are
  // read separately from lines. The problem line has limit + 4 characters, counting p.p and the
  // blank.
  const ReaderCase cases[] = {
      {"first line", std::string(limit + 1, 'x') + "\n" + CONFIGURATION.substr(31) + INCLUDES + PROBLEMS, tooLong},
      {"first line without newline", std::string(3 * limit, '\0'), tooLong},
      {"category word", "% SZS start BatchConfiguration\ndivision.category " + std::string(limit + 1, 'c'), tooLong},
      {"problem line",
       CONFIGURATION + INCLUDES + "% SZS start BatchProblems\np.p " + std::string(limit, 'o') +
           "\n% SZS end BatchProblems\n",
       tooLong},
      {"include line of the longest length",
       CONFIGURATION + "% SZS start BatchIncludes\n'" + longName + "'\n% SZS end BatchIncludes\n" + PROBLEMS,
       "LTB.SMO 60 600 includes [" + longName + "] problems (p.p|out.txt)"},
  };
  for (const ReaderCase& c : cases) {
    EXPECT_EQ(readText(c.text, true), c.expected) << c.what;
  }
  // Reached after failed cases too, as EXPECT_EQ does not leave the test.
  options = saved;
}

// The file is the one input_file names, for both modes.
TEST(BatchFileTest, OpensTheInputFile) {
  Shell::Options& options = *Lib::globalContext.options;
  Shell::Options saved = options;
  // Generic, so that it takes temporaries of both mode types. The return type is deduced and must
  // agree in both returns, hence the std::string around the last literal.
  auto errorOf = [](auto&& mode) {
    try {
      mode.readBatchFile();
    } catch (const Lib::UserErrorException& e) {
      return e.message();
    }
    return std::string("<no error>");
  };

  // An empty name has a message of its own, different from that of a file that cannot be opened.
  options.setInputFile("");
  EXPECT_EQ(errorOf(BatchMode()), "Input file must be specified for cltb mode");
  EXPECT_EQ(errorOf(SimpleBatchMode()), "Input file must be specified for cltb mode");

  const std::string missing = ::testing::TempDir() + "batch-file-test-missing.txt";
  // Removes a leftover of that name, so that the file is surely absent.
  std::remove(missing.c_str());
  options.setInputFile(missing);
  EXPECT_EQ(errorOf(BatchMode()), "Cannot open input file: " + missing);
  // A folder opens, but its first read fails.
  const std::string folder = ::testing::TempDir();
  // The message must be the one for a missing file, so a successful open alone is not enough for
  // the reader to go on.
  options.setInputFile(folder);
  EXPECT_EQ(errorOf(BatchMode()), "Cannot open input file: " + folder);
  EXPECT_EQ(errorOf(SimpleBatchMode()), "Cannot open input file: " + folder);

  const std::string path = ::testing::TempDir() + "batch-file-test.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a mode opens it.
  std::ofstream(path) << CONFIGURATION << INCLUDES << PROBLEMS;
  options.setInputFile(path);
  BatchMode batch;
  batch.readBatchFile();
  EXPECT_EQ(batch.problemTimeLimit, 60);
  EXPECT_EQ(batch.overallTimeLimit, 600);
  EXPECT_EQ(batch.category, "LTB.SMO");
  // ASSERT and not EXPECT, because head() in the next check needs a list that is not empty.
  ASSERT_EQ(BatchMode::NameList::length(batch.includeNames), 1u);
  EXPECT_EQ(batch.includeNames->head(), "Axioms/A.ax");
  SimpleBatchMode simple;
  simple.readBatchFile();
  // Checked with ASSERT before element 0 is read; its second name is the output file of the line
  // "p.p out.txt".
  ASSERT_EQ(simple.problems.size(), 1u);
  EXPECT_EQ(simple.problems[0].second, "out.txt");
  std::remove(path.c_str());
  options = saved;
}

} // namespace
