#include "Shell/StandardInput.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "Lib/Exception.hpp"
#include "Shell/TptpParser.hpp"

using Shell::StandardInput;

namespace {

// A pipe that holds text. With the write end left open and the read end
// non-blocking, a read past the text fails (EAGAIN) instead of waiting:
// a descriptor whose reads fail after some input.
class Pipe {
public:
  Pipe(const std::string& text, bool failAfterText) {
    EXPECT_EQ(0, ::pipe(_ends));
    EXPECT_EQ(static_cast<ssize_t>(text.size()), ::write(_ends[1], text.data(), text.size()));
    if (failAfterText) {
      ::fcntl(_ends[0], F_SETFL, ::fcntl(_ends[0], F_GETFL) | O_NONBLOCK);
    } else {
      closeWriteEnd();
    }
  }
  ~Pipe() {
    ::close(_ends[0]);
    closeWriteEnd();
  }
  int readEnd() const { return _ends[0]; }

private:
  void closeWriteEnd() {
    if (_ends[1] >= 0) {
      ::close(_ends[1]);
      _ends[1] = -1;
    }
  }
  int _ends[2];
};

// What read ends with: the number of units parsed, or the message of the
// error it throws, prefixed by whether that is a user error.
std::string parseThrough(const Pipe& pipe) {
  try {
    bool conjecture = false;
    Shell::TptpParser::UnitList* units = StandardInput::read(
        [&conjecture](std::istream& input) { return Shell::TptpParser::parse(input, conjecture); }, pipe.readEnd());
    return std::to_string(Shell::TptpParser::UnitList::length(units)) + " units";
  } catch (const Lib::UserErrorException& e) {
    return "user error: " + e.message();
  } catch (const Lib::Exception& e) {
    return "error: " + e.message();
  }
}

const char* const AGAIN = "user error: Cannot read standard input: Resource temporarily unavailable";

TEST(StandardInputTest, AnInputOfManyBuffersIsReadWhole) {
  std::string text;
  for (int i = 0; i < 400; i++) {
    text += "fof(a" + std::to_string(i) + ", axiom, p" + std::to_string(i) + "(a)).\n";
  }
  ASSERT_GT(text.size(), 2 * 4096u);
  EXPECT_EQ("400 units", parseThrough(Pipe(text, false)));
  // Cut at any point, the same text is refused rather than read in part.
  EXPECT_EQ(AGAIN, parseThrough(Pipe(text, true)));
  EXPECT_EQ(AGAIN, parseThrough(Pipe(text.substr(0, 5000), true)));
}

TEST(StandardInputTest, AFailedReadIsAUserErrorWhereverItComes) {
  // The first read, inside a token, between units.
  EXPECT_EQ(AGAIN, parseThrough(Pipe("", true)));
  EXPECT_EQ(AGAIN, parseThrough(Pipe("fof(a, axiom,\np", true)));
  EXPECT_EQ(AGAIN, parseThrough(Pipe("fof(a, axiom, p).\n", true)));
  // A syntax error with every read successful is the parser's own.
  std::string syntax = parseThrough(Pipe("fof(a, axiom, p)", false));
  EXPECT_EQ(0u, syntax.find("error: ")) << syntax;
  // A folder.
  int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  std::string message;
  try {
    StandardInput::read([](std::istream& input) { return input.get(); }, folder);
  } catch (const Lib::UserErrorException& e) {
    message = e.message();
  }
  ::close(folder);
  EXPECT_EQ("Cannot read standard input: Is a directory", message);
}

// A reader through the stream's own operations sees only a failed stream
// and returns; its result is refused all the same, and later reads fail
// again rather than report an end of input.
TEST(StandardInputTest, AReaderThatSwallowsTheFailureIsOverruled) {
  Pipe pipe("line one\nline two", true);
  std::string lines;
  std::string message;
  try {
    StandardInput::read(
        [&lines](std::istream& input) {
          std::string line;
          while (std::getline(input, line)) {
            lines += line + "|";
          }
          EXPECT_TRUE(input.bad());
          input.clear();
          EXPECT_EQ(std::char_traits<char>::eof(), input.get());
          EXPECT_TRUE(input.bad());
          return lines.size();
        },
        pipe.readEnd());
  } catch (const Lib::UserErrorException& e) {
    message = e.message();
  }
  EXPECT_EQ("line one|", lines);
  EXPECT_EQ("Cannot read standard input: Resource temporarily unavailable", message);
}

} // namespace
