#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/LexerException.hpp"
#include "Shell/Options.hpp"
#include "Shell/ParserException.hpp"
#include "Shell/TptpParser.hpp"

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

} // namespace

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
