#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Lib/Exception.hpp"
#include "Kernel/Signature.hpp"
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
    folder.write("batch.txt", "% SZS start BatchConfiguration\n");
    // An include chain with a cycle, inside a selection, a quoted keyword
    // and a comment.
    folder.write("inc.p", "% include('not_an_item.ax').\nfof(c, conjecture, p).\n'include'('own.ax', [a]).\n");
    folder.write("own.ax", "fof(a, axiom, p).\ninclude('deep.ax').\n");
    folder.write("deep.ax", "include('own.ax').\ncnf(b, axiom, include(x)).\n");
    folder.write("B.ax", "include('deep.ax').\n");
    // Includes a file that is not there yet.
    folder.write("late.p", "include('new.ax').\nfof(c, conjecture, p).\n");
    ASSERT_EQ(link(at("@/p2.p").c_str(), at("@/hard.p").c_str()), 0);
    ASSERT_EQ(symlink(at("@/p1.p").c_str(), at("@/soft.p").c_str()), 0);
    ASSERT_EQ(link(at("@/old.out").c_str(), at("@/old.link").c_str()), 0);
    ASSERT_EQ(symlink("sub/../p4.p", at("@/dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(at("@/fifo.p").c_str(), 0600), 0);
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
      BatchMode::checkOutputFiles(at("@/batch.txt"), problems, withIncludes ? names : nullptr);
    } catch (const Lib::UserErrorException& e) {
      error = e.message();
    }
    BatchMode::NameList::destroy(names);
    return error;
  }

  // Problem lines and the error they give.
  struct Case {
    std::vector<std::pair<const char*, const char*>> lines;
    const char* expected;
  };

  TptpFolder folder;

private:
  Shell::Options _saved;
};

// An output file that is a listed problem file or include file would be
// truncated by its problem's writer, before a later problem reads it or
// after the batch has read it. The files are compared, not the names.
TEST_F(BatchOutputTest, OutputThatIsAnInputStopsTheBatch) {
  const Case cases[] = {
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

// The batch also reads the batch file and every file that an include item
// names, also inside included files, and an output may not replace an
// earlier output. A file that is not there yet matters when a later
// problem would read what the output created.
TEST_F(BatchOutputTest, OutputThatTheBatchReadsLaterStopsTheBatch) {
  const Case cases[] = {
      {{{"@/p1.p", "@/./batch.txt"}}, "Output file @/./batch.txt of problem @/p1.p is the batch file @/batch.txt."},
      // A problem's own include item, and one inside the included file.
      {{{"@/inc.p", "@/o1"}, {"@/p2.p", "@/sub/../own.ax"}},
       "Output file @/sub/../own.ax of problem @/p2.p is the include file @/own.ax of problem @/inc.p."},
      {{{"@/p1.p", "@/deep.ax"}, {"@/inc.p", "@/o2"}},
       "Output file @/deep.ax of problem @/p1.p is the include file @/deep.ax of problem @/inc.p."},
      // Files that are not there yet: a later problem, through a dangling
      // link too, and a later problem's include.
      {{{"@/p1.p", "@/sub/../p3.p"}, {"@/p3.p", "@/o3"}},
       "Output file @/sub/../p3.p of problem @/p1.p is the problem file @/p3.p."},
      {{{"@/p1.p", "@/dangling"}, {"@/p2.p", "@/o"}, {"@/p4.p", "@/o4"}},
       "Output file @/dangling of problem @/p1.p is the problem file @/p4.p."},
      {{{"@/p1.p", "@//new.ax"}, {"@/late.p", "@/o"}},
       "Output file @//new.ax of problem @/p1.p is the include file @/new.ax of problem @/late.p."},
      // The same output twice, a new file or an existing one by a link.
      {{{"@/p1.p", "@/out.txt"}, {"@/p2.p", "@/sub/../out.txt"}},
       "Output file @/sub/../out.txt of problem @/p2.p is the output file @/out.txt of problem @/p1.p."},
      {{{"@/p1.p", "@/old.out"}, {"@/p2.p", "@/old.link"}},
       "Output file @/old.link of problem @/p2.p is the output file @/old.out of problem @/p1.p."},
      // Not there yet, and read only before the output is created; a
      // comment and a term are no include items; a device is written again.
      {{{"@/p3.p", "@/o3"}, {"@/p1.p", "@/p3.p"}, {"@/late.p", "@/o"}, {"@/p2.p", "@/new.ax"}}, ""},
      {{{"@/inc.p", "@/not_an_item.ax"}, {"@/p1.p", "@/x"}}, ""},
      {{{"@/p1.p", "/dev/null"}, {"@/p2.p", "/dev/null"}}, ""},
      // A pipe is left to its solver unread.
      {{{"@/fifo.p", "@/o"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.lines, {"A.ax"}, true), at(c.expected)) << at(c.lines.front().second);
    // The simple batch mode reads the same files, except the shared ones.
    EXPECT_EQ(errorOf(c.lines, {}, false), at(c.expected)) << at(c.lines.front().second);
  }
  // Inside a shared include file.
  EXPECT_EQ(errorOf({{"@/p1.p", "@/own.ax"}}, {"A.ax", "B.ax"}, true),
            at("Output file @/own.ax of problem @/p1.p is the include file @/own.ax of the include file @/B.ax."));
}

// An include item is resolved with the include folder that the parse has
// at that item: after the directives before it, in the problem or in a file
// it read, and never with those of another problem. The scan builds
// nothing and leaves the run's options alone.
TEST_F(BatchOutputTest, IncludesAreResolvedAfterTheDirectivesBeforeThem) {
  folder.write("ax/e.ax", "fof(a, axiom, p).\n");
  folder.write("e.ax", "fof(a, axiom, p).\n");
  folder.write("dir.p", at("talvoro(option, include, '@/ax').\ninclude('e.ax').\nfof(c, conjecture, r(b)).\n"));
  folder.write("set.ax", at("talvoro(option, include, '@/ax').\n"));
  folder.write("viaset.p", "include('set.ax').\ninclude('e.ax').\n");
  folder.write("after.p", at("include('e.ax').\ntalvoro(option, include, '@/ax').\n"));
  folder.write("dirn.p", at("talvoro(option, include, '@/new').\ninclude('n.ax').\n"));
  folder.write("pn.p", "include('n.ax').\nfof(c, conjecture, p).\n");
  // The selection of f.ax leaves no name for set.ax, which is not read.
  folder.write("sel.p", "include('f.ax', [a]).\ninclude('e.ax').\n");
  folder.write("f.ax", "include('set.ax', [b]).\n");
  const Case cases[] = {
      {{{"@/dir.p", "@/ax/e.ax"}}, "Output file @/ax/e.ax of problem @/dir.p is the include file @/ax/e.ax of problem @/dir.p."},
      {{{"@/viaset.p", "@/ax/e.ax"}},
       "Output file @/ax/e.ax of problem @/viaset.p is the include file @/ax/e.ax of problem @/viaset.p."},
      {{{"@/after.p", "@/ax/e.ax"}}, ""},
      {{{"@/after.p", "@/e.ax"}}, "Output file @/e.ax of problem @/after.p is the include file @/e.ax of problem @/after.p."},
      {{{"@/p1.p", "@/new/n.ax"}, {"@/dirn.p", "@/o"}},
       "Output file @/new/n.ax of problem @/p1.p is the include file @/new/n.ax of problem @/dirn.p."},
      // The directive of dirn.p stays in its own solver.
      {{{"@/dirn.p", "@/o"}, {"@/p1.p", "@/n.ax"}, {"@/pn.p", "@/o3"}},
       "Output file @/n.ax of problem @/p1.p is the include file @/n.ax of problem @/pn.p."},
      {{{"@/sel.p", "@/ax/e.ax"}}, ""},
      {{{"@/sel.p", "@/e.ax"}}, "Output file @/e.ax of problem @/sel.p is the include file @/e.ax of problem @/sel.p."},
  };
  unsigned predicates = globalContext.signature->predicates();
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.lines, {}, false), at(c.expected)) << at(c.lines.front().first);
    EXPECT_EQ(errorOf(c.lines, {"A.ax"}, true), at(c.expected)) << at(c.lines.front().first);
  }
  EXPECT_EQ(globalContext.options->include(), "");
  EXPECT_EQ(globalContext.signature->predicates(), predicates);

  // A directive in a shared include file holds for the shared files read
  // after it (the last line first) and for every problem.
  EXPECT_EQ(errorOf({{"@/p1.p", "@/ax/e.ax"}}, {"e.ax", "set.ax"}, true),
            at("Output file @/ax/e.ax of problem @/p1.p is the include file @/ax/e.ax."));
  EXPECT_EQ(errorOf({{"@/p1.p", "@/e.ax"}}, {"e.ax", "set.ax"}, true), "");
  EXPECT_EQ(errorOf({{"@/pn.p", "@/ax/n.ax"}, {"@/pn.p", "@/o"}}, {"set.ax"}, true),
            at("Output file @/ax/n.ax of problem @/pn.p is the include file @/ax/n.ax of problem @/pn.p."));
  // In the simple batch mode nothing reads set.ax before the problems.
  EXPECT_EQ(errorOf({{"@/pn.p", "@/ax/n.ax"}, {"@/pn.p", "@/o"}}, {"set.ax"}, false), "");
}

// A file is read once for each state it is reached in (the options, the
// selection, the depth that the nesting limit cuts); a later visit in the
// same state notes what the first reading noted, for the later problem,
// and leaves the options as that reading left them.
TEST_F(BatchOutputTest, FilesReadAgainOnlyInAnotherState) {
  folder.write("ax/e.ax", "fof(a, axiom, p).\n");
  // Names a file that is not there yet.
  folder.write("w.ax", "include('n.ax').\n");
  folder.write("pw.p", "include('w.ax').\nfof(c, conjecture, p).\n");
  // Only a directive: its effect on a later include of the same problem.
  folder.write("f.ax", at("talvoro(option, include, '@/ax').\n"));
  folder.write("pf.p", "include('f.ax').\ninclude('m.ax').\n");
  // The same file before and after a directive.
  folder.write("x.ax", "include('m.ax').\n");
  folder.write("px.p", at("include('x.ax').\ntalvoro(option, include, '@/ax').\ninclude('@/x.ax').\n"));
  // The same file under two selections: only [b] reads set.ax.
  folder.write("set.ax", at("talvoro(option, include, '@/ax').\n"));
  folder.write("g.ax", "include('set.ax', [b]).\ninclude('m.ax').\n");
  folder.write("psel.p", at("include('g.ax', [a]).\ninclude('@/g.ax', [b]).\n"));
  // s.ax and the four levels below it fit under the nesting limit when
  // included from the problem and after 50 levels, not after 59: that
  // parse ends there, before after.ax.
  for (int level = 1; level < 60; level++) {
    folder.write("l" + std::to_string(level) + ".ax", "include('l" + std::to_string(level + 1) + ".ax').\n");
  }
  folder.write("l60.ax", "include('s.ax').\n");
  folder.write("s.ax", "include('t1.ax').\n");
  for (int level = 1; level < 5; level++) {
    folder.write("t" + std::to_string(level) + ".ax", "include('t" + std::to_string(level + 1) + ".ax').\n");
  }
  folder.write("t5.ax", "fof(a, axiom, p).\n");
  folder.write("deep.p", "include('s.ax').\ninclude('l1.ax').\ninclude('after.ax').\n");
  folder.write("ok.p", "include('s.ax').\ninclude('l10.ax').\ninclude('after.ax').\n");
  const Case cases[] = {
      {{{"@/pw.p", "@/n.ax"}, {"@/pw.p", "@/o"}},
       "Output file @/n.ax of problem @/pw.p is the include file @/n.ax of problem @/pw.p."},
      {{{"@/pf.p", "@/ax/m.ax"}, {"@/pf.p", "@/o"}},
       "Output file @/ax/m.ax of problem @/pf.p is the include file @/ax/m.ax of problem @/pf.p."},
      {{{"@/pf.p", "@/m.ax"}, {"@/pf.p", "@/o"}}, ""},
      {{{"@/p1.p", "@/m.ax"}, {"@/px.p", "@/o"}},
       "Output file @/m.ax of problem @/p1.p is the include file @/m.ax of problem @/px.p."},
      {{{"@/p1.p", "@/ax/m.ax"}, {"@/px.p", "@/o"}},
       "Output file @/ax/m.ax of problem @/p1.p is the include file @/ax/m.ax of problem @/px.p."},
      {{{"@/p1.p", "@/m.ax"}, {"@/psel.p", "@/o"}},
       "Output file @/m.ax of problem @/p1.p is the include file @/m.ax of problem @/psel.p."},
      {{{"@/p1.p", "@/ax/m.ax"}, {"@/psel.p", "@/o"}},
       "Output file @/ax/m.ax of problem @/p1.p is the include file @/ax/m.ax of problem @/psel.p."},
      {{{"@/p1.p", "@/after.ax"}, {"@/ok.p", "@/o"}},
       "Output file @/after.ax of problem @/p1.p is the include file @/after.ax of problem @/ok.p."},
      {{{"@/p1.p", "@/after.ax"}, {"@/deep.p", "@/o"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf(c.lines, {}, false), at(c.expected)) << at(c.lines.back().first);
  }
}

} // namespace
