/*
 * Checks that a strategy slice run through a shell command reaches the spawned program with its
 * words intact, and that a failing program comes back as a failed slice. The fixture makes a fresh
 * temporary folder whose name is full of shell metacharacters and keeps the problem file there,
 * beside a script that stands in for the prover and records its arguments. The tests run a slice
 * and then read the recorded arguments back. They change the global options and the time limit
 * flag, which the fixture saves before each test and restores after it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "OptionsTestSupport.hpp"
#include "Shell/CASC/SpawningCM.hpp"
#include "Shell/Options.hpp"

using Lib::globalContext;
using OptionsTestSupport::userErrorOf;
using Shell::Options;
using Shell::CASC::SpawningCM;

namespace {

// A folder name that a shell would split, expand and run commands from if
// it reached the command unquoted.
const char* const HOSTILE_NAME = "casc dir 'q\" $(touch x) `touch x`; touch x";

class CASCSpawningCMTest : public testing::Test {
protected:
  void SetUp() override {
    _saved = *globalContext.options;
    _enforced = Lib::MilliClock::timeLimitEnforced;
    // mkdtemp writes the generated name over the six X characters in place, so the pattern has to
    // be a writable string.
    std::string pattern = testing::TempDir() + "cascspawnXXXXXX";
    _root = mkdtemp(pattern.data());
    _folder = _root + "/" + HOSTILE_NAME;
    ASSERT_EQ(mkdir(_folder.c_str(), 0700), 0);
    _problem = _folder + "/a problem 'file'.p";
    std::ofstream(_problem) << "fof(a, axiom, p).\nfof(b, conjecture, p).\n";
  }
  void TearDown() override {
    *globalContext.options = _saved;
    Lib::MilliClock::timeLimitEnforced = _enforced;
    // With an error_code a failed removal is ignored instead of throwing out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(_root, error);
  }

  // An executable in the hostile folder that writes its arguments, one a
  // line, into args.txt beside it and exits with `code`.
  std::string argumentWriter(int code) const {
    std::string path = _folder + "/print args";
    // The stream is a temporary, so the file is closed at the end of this statement, before it is
    // made executable and run.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
                        << "exit " << code << "\n";
    chmod(path.c_str(), 0700);
    return path;
  }
  // A missing args.txt gives an empty vector, so a program that never ran shows up as zero
  // arguments.
  std::vector<std::string> writtenArguments() const {
    std::ifstream in(_folder + "/args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }
  // The commands inside HOSTILE_NAME would create a file called x, so finding one means that the
  // shell ran part of a name.
  bool strayFileMade() const {
    return std::filesystem::exists("x") || std::filesystem::exists(_root + "/x") ||
           std::filesystem::exists(_folder + "/x");
  }

  std::string _root;
  std::string _folder;
  std::string _problem;

private:
  Options _saved;
  bool _enforced = true;
};

TEST(CASCShellWordTest, EveryCharacterIsTakenLiterally) {
  const char* const texts[] = {
      "", "plain", "two words", "it's", "''", "$(touch x)", "`touch x`", "a;b&c|d", "\"quoted\"", "back\\slash",
      "*?[a]", "~", "new\nline", "'\\''", HOSTILE_NAME,
  };
  for (const char* text : texts) {
    // The bar marks the end of the word, which makes the empty string visible. If the word were
    // split in two, printf would reuse its format and print a second bar.
    std::string command = "printf '%s|' " + SpawningCM::shellWord(text);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
      output.append(buffer, read);
    }
    EXPECT_EQ(pclose(pipe), 0) << text;
    EXPECT_EQ(output, std::string(text) + "|") << text;
  }
  // The quoted part is closed, an escaped quote follows, and a new quoted part is opened for the
  // rest.
  EXPECT_EQ(SpawningCM::shellWord("it's"), "'it'\\''s'");
}

TEST_F(CASCSpawningCMTest, RefusesWithoutAnInputFile) {
  globalContext.options->setInputFile("");
  EXPECT_EQ(userErrorOf([] { SpawningCM mode("/bin/true"); }),
            "Value of the --input_file option must be specified for the CASC mode in Windows.");
}

TEST_F(CASCSpawningCMTest, SliceCommandReachesTheProgramWordForWord) {
  globalContext.options->setInputFile(_problem);
  globalContext.options->setByLongName("include", _folder + "/");
  Lib::MilliClock::timeLimitEnforced = false;
  SpawningCM mode(argumentWriter(0));
  EXPECT_TRUE(mode.runCodedSlice("dis+4_8_10000", 5));
  std::vector<std::string> arguments = writtenArguments();
  // Two words each for the strategy, the input file and the include folder; a path split at its
  // spaces would raise the count.
  ASSERT_EQ(arguments.size(), 6u);
  EXPECT_EQ(arguments[0], "-decode");
  // The code is decoded, not compared as text. The time limit must come out as the 5 given as the
  // second argument of runCodedSlice.
  Options slice;
  slice.decodeStrategyCode(arguments[1]);
  EXPECT_EQ(slice.saturationAlgorithm(), Options::SaturationAlgorithm::DISCOUNT);
  EXPECT_EQ(slice.selection(), 4);
  EXPECT_EQ(slice.weightRatio(), 8);
  EXPECT_EQ(slice.timeLimitInDeciseconds(), 5);
  EXPECT_EQ(arguments[2], "-input_file");
  EXPECT_EQ(arguments[3], _problem);
  EXPECT_EQ(arguments[4], "-include");
  EXPECT_EQ(arguments[5], _folder + "/");
  EXPECT_FALSE(strayFileMade());
}

TEST_F(CASCSpawningCMTest, FailedProgramIsAFailedSlice) {
  globalContext.options->setInputFile(_problem);
  Lib::MilliClock::timeLimitEnforced = false;
  SpawningCM failing(argumentWriter(1));
  EXPECT_FALSE(failing.runCodedSlice("dis+4_8_10000", 5));
  // No include folder is set here, so two words fewer arrive. That they arrive at all shows that
  // the script ran and that its exit status made the slice fail.
  EXPECT_EQ(writtenArguments().size(), 4u);
  SpawningCM missing(_folder + "/no such program");
  EXPECT_FALSE(missing.runCodedSlice("dis+4_8_10000", 5));
  EXPECT_FALSE(strayFileMade());
}

} // namespace
