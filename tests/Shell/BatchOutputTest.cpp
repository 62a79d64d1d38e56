#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/CASC/BatchMode.hpp"
#include "Shell/Options.hpp"
#include "Shell/TptpTestSupport.hpp"

using Lib::globalContext;
using Shell::CASC::BatchMode;
using TptpTestSupport::TptpFolder;

namespace {

class BatchOutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    _saved = *globalContext.options;
    folder.write("p1.p", "fof(c, conjecture, p).\n");
    folder.write("p2.p", "fof(c, conjecture, q).\n");
    folder.write("A.ax", "fof(a, axiom, p).\n");
    folder.write("old.out", "an earlier run's output\n");
    folder.write("sub/x", "");
    ASSERT_EQ(link(at("@/p2.p").c_str(), at("@/hard.p").c_str()), 0);
    ASSERT_EQ(symlink(at("@/p1.p").c_str(), at("@/soft.p").c_str()), 0);
  }
  void TearDown() override { *globalContext.options = _saved; }

  // The text with every "@" replaced by the folder's path.
  std::string at(const std::string& text) const {
    std::string result;
    for (char c : text) {
      result += c == '@' ? folder.path() : std::string(1, c);
    }
    return result;
  }

  // The error of checking the problem lines against the include names (in
  // the order of their lines), or "" when there is none.
  std::string errorOf(const std::vector<std::pair<const char*, const char*>>& lines,
                      const std::vector<const char*>& includes, bool withIncludes) {
    BatchMode::ProblemStack problems(8);
    for (const auto& line : lines) {
      problems.push(BatchMode::ProblemNames(at(line.first), at(line.second)));
    }
    BatchMode::NameList* names = nullptr;
    for (const char* name : includes) {
      BatchMode::NameList::push(name, names);
    }
    std::string error;
    try {
      BatchMode::checkOutputFiles(problems, withIncludes ? names : nullptr);
    } catch (const Lib::UserErrorException& e) {
      error = e.message();
    }
    BatchMode::NameList::destroy(names);
    return error;
  }

  TptpFolder folder;

private:
  Shell::Options _saved;
};

// An output file that is a listed problem file or include file would be
// truncated by its problem's writer, before a later problem reads it or
// after the batch has read it. The files are compared, not the names.
TEST_F(BatchOutputTest, OutputThatIsAnInputStopsTheBatch) {
  const struct {
    std::vector<std::pair<const char*, const char*>> lines;
    const char* expected;
  } cases[] = {
      {{{"@/p1.p", "@/p2.p"}, {"@/p2.p", "@/out2.txt"}},
       "Output file @/p2.p of problem @/p1.p is the problem file @/p2.p."},
      // A later line's output names an earlier problem.
      {{{"@/p1.p", "@/out1.txt"}, {"@/p2.p", "@/p1.p"}},
       "Output file @/p1.p of problem @/p2.p is the problem file @/p1.p."},
      // The problem's own file, through another path.
      {{{"@/p1.p", "@/sub/../p1.p"}}, "Output file @/sub/../p1.p of problem @/p1.p is the problem file @/p1.p."},
      // A hard link and a symbolic link are the same file.
      {{{"@/p1.p", "@/hard.p"}, {"@/p2.p", "@/out2.txt"}},
       "Output file @/hard.p of problem @/p1.p is the problem file @/p2.p."},
      {{{"@/p1.p", "@/out1.txt"}, {"@/p2.p", "@/soft.p"}},
       "Output file @/soft.p of problem @/p2.p is the problem file @/p1.p."},
      {{{"@/p1.p", "@/out1.txt"}, {"@/p2.p", "@/.//A.ax"}},
       "Output file @/.//A.ax of problem @/p2.p is the include file @/A.ax."},
      // Files that are not yet there, another existing file, and a missing
      // problem's own name clash with nothing.
      {{{"@/p1.p", "@/out1.txt"}, {"@/p2.p", "@/old.out"}, {"@/missing.p", "@/missing.p"}}, ""},
      {{{"@/p1.p", "@/sub"}, {"@/p2.p", "@/p2.out"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.lines, {"A.ax"}, true), at(c.expected)) << at(c.lines.back().second);
  }
  // Without include names (the simple batch mode) problems are still compared.
  EXPECT_EQ(errorOf({{"@/p1.p", "@/A.ax"}}, {"A.ax"}, false), "");
  EXPECT_EQ(errorOf({{"@/p1.p", "@/p2.p"}, {"@/p2.p", "@/o"}}, {}, false),
            at("Output file @/p2.p of problem @/p1.p is the problem file @/p2.p."));
}

} // namespace
