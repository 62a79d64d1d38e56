#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/LexerException.hpp"
#include "Shell/Options.hpp"
#include "Shell/ParserException.hpp"
#include "Shell/ProblemIO.hpp"
#include "Shell/TptpParser.hpp"
#include "Shell/TptpTestSupport.hpp"

namespace {

std::string contentsOf(const std::string& path) {
  std::ifstream input(path);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

// The texts of the benchmark problems listed in problems.tsv that are
// small enough to mutate by the thousand, in the table's order.
std::vector<std::string> smallProblems(const std::string& bench) {
  std::vector<std::string> texts;
  std::ifstream table(bench + "/problems.tsv");
  std::string line;
  std::getline(table, line);  // header
  while (std::getline(table, line)) {
    std::string name = line.substr(0, line.find('\t'));
    std::string text = contentsOf(bench + "/problems/" + name);
    if (!text.empty() && text.size() < 12000) {
      texts.push_back(text);
    }
  }
  return texts;
}

// One to four edits: a byte replaced (by a TPTP character or any byte),
// a range deleted, or a slice copied to another place.
std::string mutate(std::string text, std::mt19937& random) {
  static const std::string interesting = "()[],.:&|~!?=<>+-'\\/*%$_ \nXa01";
  int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !text.empty(); e++) {
    size_t at = random() % text.size();
    switch (random() % 3) {
    case 0:
      text[at] = random() % 2 ? interesting[random() % interesting.size()] : static_cast<char>(random() % 256);
      break;
    case 1:
      text.erase(at, 1 + random() % 64);
      break;
    default: {
      size_t length = std::min<size_t>(1 + random() % 200, text.size() - at);
      std::string slice = text.substr(at, length);
      text.insert(random() % (text.size() + 1), slice);
      break;
    }
    }
  }
  return text;
}

// The text with every "\n" written as `end`.
std::string withLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += end;
    } else {
      out += c;
    }
  }
  return out;
}

// What reading the file gave: the units' texts, or the report of one of
// the reader's own errors, with every line end inside as "\n" (a quoted
// name may hold one); anything else is "unexpected".
std::string outcomeOfFile(const std::string& path) {
  std::ostringstream out;
  try {
    bool conjectureSeen = false;
    for (Shell::TptpParser::UnitList* cell = Shell::TptpParser::parseFile(path, conjectureSeen); cell;
         cell = cell->tail()) {
      Kernel::Unit* unit = cell->head();
      out << (unit->kind() == Kernel::Unit::CLAUSE ? static_cast<Kernel::Clause*>(unit)->literalsToString()
                                                   : static_cast<Kernel::FormulaUnit*>(unit)->formula()->toString())
          << "\n";
    }
    out << (conjectureSeen ? "conjecture" : "no conjecture");
  } catch (const Shell::ParserException& e) {
    e.report(out);
  } catch (const Shell::LexerException& e) {
    e.report(out);
  } catch (const Lib::UserErrorException& e) {
    e.report(out);
  } catch (...) {
    return "unexpected exception";
  }
  return TptpTestSupport::withNewlines(out.str());
}

const char* const FIXTURES[] = {
    "% Socrates\n%  with comments\nfof(men_are_mortal, axiom, ![X] : (man(X) => mortal(X))).\n"
    "/* a block\n comment */ fof(socrates_is_a_man, axiom, man(socrates)).\n"
    "fof(socrates_is_mortal, conjecture, mortal(socrates)).\n",
    "cnf(c1, axiom, p(X) | ~q(X, f(a))).\n% comment\ncnf(c2, negated_conjecture, q(b, Y)).\n"
    "fof(f1, axiom, ? [Y] : (r(Y) <=> (s(Y) & a != b))).\n",
    "input_clause(c1, axiom, [++p(a), --q(b)]).\ninput_formula(f, conjecture, (p(a)\n | q(b))).\n",
};

// Include items that lead to a folder, a file with lone "\r" line ends, a
// name holding a NUL character, and a missing file whose selection keeps
// no name.
const std::string INCLUDES[] = {
    "include('Axioms').\n",
    "include('cr.ax').\n",
    "include('cr.ax', [c1]).\n",
    "include('Outer.ax', [a1]).\n",
    std::string("include('a") + '\0' + "b.ax').\n",
};

} // namespace

// Problem files read alike with "\n", "\r\n" and lone "\r" line ends:
// the same units, or the same error at the same line. Files that are
// folders and includes that cannot be read are user errors. Nothing else
// escapes the reader.
TEST(TptpFuzzTest, LineEndsFoldersAndIncludesReadAlike) {
  std::vector<std::string> texts(std::begin(FIXTURES), std::end(FIXTURES));
  std::vector<std::string> bench = smallProblems(TALVORO_BENCH_DIR);
  texts.insert(texts.end(), bench.begin(), bench.end());
  TptpTestSupport::TptpFolder folder;
  Shell::Options saved = *Lib::globalContext.options;
  Lib::globalContext.options->setByLongName("include", folder.path());
  folder.write("Axioms/A.ax", "fof(a1, axiom, inFolder).\n");
  folder.write("a", "fof(a1, axiom, firstPartOfTheName).\n");
  folder.write("cr.ax", "% shared\rcnf(c1, axiom, crOne).\r% more\rcnf(c2, axiom, crTwo).\r");
  folder.write("Outer.ax", "fof(a1, axiom, outer).\ninclude('Missing.ax', [b1]).\n");
  const std::string problem = folder.path() + "/problem.p";
  const char* const ends[] = {"\n", "\r\n", "\r"};

  std::mt19937 random(20270104);
  const int mutants = 200;
  const int planned = mutants * 3 + 3;
  int tried = 0;
  int parsed = 0;
  int refused = 0;
  for (int i = 0; i < mutants; i++) {
    std::string text = mutate(texts[random() % texts.size()], random);
    // A stray "\r" would be a line end of its own in one form only.
    std::replace(text.begin(), text.end(), '\r', ' ');
    if (random() % 4 == 0) {
      text = INCLUDES[random() % (sizeof(INCLUDES) / sizeof(INCLUDES[0]))] + text;
    }
    std::string first;
    for (const char* end : ends) {
      std::ofstream(problem, std::ios::binary | std::ios::trunc) << withLineEnds(text, end);
      std::string outcome = outcomeOfFile(problem);
      tried++;
      if (end == ends[0]) {
        first = outcome;
        (outcome.find(" exception: ") == std::string::npos && outcome.find("User error: ") == std::string::npos
             ? parsed
             : refused)++;
      }
      EXPECT_NE("unexpected exception", outcome) << "mutant " << i << ":\n" << text;
      EXPECT_EQ(first, outcome) << "mutant " << i << " with line end " << testing::PrintToString(end) << ":\n"
                                << text;
    }
  }
  // A folder as the problem file, in both syntaxes and through the parser.
  EXPECT_EQ("User error: cannot open file " + folder.path() + "/Axioms\n", outcomeOfFile(folder.path() + "/Axioms"));
  tried++;
  for (const char* syntax : {"tptp", "simplify"}) {
    Lib::globalContext.options->setByLongName("input_syntax", syntax);
    Lib::globalContext.options->setInputFile(folder.path());
    std::string message;
    try {
      Shell::ProblemIO::readInputProblem();
    } catch (const Lib::UserErrorException& e) {
      message = e.message();
    }
    EXPECT_EQ("Cannot open problem file: " + folder.path(), message) << syntax;
    tried++;
  }
  *Lib::globalContext.options = saved;
  std::cout << "tried " << tried << " inputs: " << parsed << " read, " << refused << " refused\n";
  EXPECT_EQ(planned, tried);
  EXPECT_GT(parsed, 0);
  EXPECT_GT(refused, 0);
}

// Damaged problems are either read or refused with one of the reader's
// errors; nothing else escapes, nothing crashes and nothing takes long.
TEST(TptpFuzzTest, MutantsParseOrFailCleanly) {
  std::vector<std::string> texts = smallProblems(TALVORO_BENCH_DIR);
  if (texts.empty()) {
    GTEST_SKIP() << "no benchmark problems at " << TALVORO_BENCH_DIR;
  }
  std::string pattern = ::testing::TempDir() + "tptpfuzzXXXXXX";
  std::string emptyFolder = mkdtemp(pattern.data());
  Shell::Options saved = *Lib::globalContext.options;
  Lib::globalContext.options->setByLongName("include", emptyFolder);

  std::mt19937 random(20261215);
  const int mutants = 3000;
  int parsed = 0;
  int refused = 0;
  for (int i = 0; i < mutants; i++) {
    std::string text = mutate(texts[random() % texts.size()], random);
    auto start = std::chrono::steady_clock::now();
    try {
      std::istringstream input(text);
      bool conjectureSeen;
      Shell::TptpParser::parse(input, conjectureSeen);
      parsed++;
    } catch (const Shell::ParserException&) {
      refused++;
    } catch (const Shell::LexerException&) {
      refused++;
    } catch (const Lib::UserErrorException&) {
      refused++;
    } catch (...) {
      ADD_FAILURE() << "unexpected exception on mutant " << i << ":\n" << text;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << "mutant " << i;
  }
  *Lib::globalContext.options = saved;
  rmdir(emptyFolder.c_str());
  // Both outcomes occur, so the mutants are neither all harmless nor all
  // broken.
  EXPECT_GT(parsed, 0);
  EXPECT_GT(refused, 0);
}
