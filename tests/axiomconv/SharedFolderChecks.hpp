#ifndef TESTS_AXIOMCONV_SHAREDFOLDERCHECKS_HPP
#define TESTS_AXIOMCONV_SHAREDFOLDERCHECKS_HPP

// Two runs of one tool in one folder, shared by the tests of both tools:
// a run is held in the middle of its work (its input a fifo) while a second
// run is started beside it.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "axiomconv/ToolRunTestSupport.hpp"

namespace tool_test {

struct SharedFolderCase {
  std::string tool;
  // The command line for an input path.
  std::function<std::vector<std::string>(const std::string&)> command;
  // Run a's input in two parts, and the file a makes for the first one.
  std::string first_of_a;
  std::string rest_of_a;
  std::string made_for_first;
  // Run b's input: the same names as a's with other formulas, so that any
  // file of one run in the other's folder shows.
  std::string b;
};

// What a run leaves alone in a fresh folder, its input being `input` at
// `name` outside it.
inline std::map<std::string, std::string> left_alone(const SharedFolderCase& c, const std::string& name,
                                                     const std::string& input) {
  TempDir inputs;
  write_text(inputs / name, input);
  TempDir dir;
  EXPECT_EQ(run_command(c.command(inputs / name), dir.path()).status, 0);
  return contents_under(dir.path());
}

// What run b ("b.p" in `dir`) makes beside a run a that holds the folder
// `dir` or was killed in it. Returns the folder's content after both, but
// for b's input.
inline std::map<std::string, std::string> beside_run_a(const SharedFolderCase& c, const TempDir& dir, bool kill_a,
                                                       ToolRun& a_run, ToolRun& b_run) {
  write_text(dir / "b.p", c.b);
  FifoRun a(c.command, dir.path());
  EXPECT_TRUE(a.write(c.first_of_a));
  EXPECT_TRUE(a.wait_for(dir / c.made_for_first));
  if (kill_a) {
    a_run = a.kill();
    b_run = run_command(c.command("b.p"), dir.path());
  } else {
    b_run = run_command(c.command("b.p"), dir.path());
    EXPECT_TRUE(a.write(c.rest_of_a));
    a_run = a.end();
  }
  auto left = contents_under(dir.path());
  EXPECT_EQ(left.erase("b.p"), 1u);
  return left;
}

// A second run in a folder that a run holds is refused at its start with
// status 1 and a message naming the folder, and writes nothing: the run
// that holds the folder leaves what it leaves alone.
inline void expect_second_run_refused(const SharedFolderCase& c) {
  TempDir dir;
  ToolRun a;
  ToolRun b;
  const auto left = beside_run_a(c, dir, false, a, b);
  EXPECT_EQ(b.status, 1);
  EXPECT_EQ(b.err, "Folder " + std::filesystem::canonical(dir.path()).string() + " is held by another " + c.tool +
                       " run\n");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(left, left_alone(c, "a.p", c.first_of_a + c.rest_of_a));
}

// A run that ended without releasing the folder (killed) does not hold it:
// the next run goes on and leaves what it leaves alone.
inline void expect_killed_run_holds_nothing(const SharedFolderCase& c) {
  TempDir dir;
  ToolRun a;
  ToolRun b;
  const auto left = beside_run_a(c, dir, true, a, b);
  EXPECT_EQ(a.status, 128 + SIGKILL);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.err, "");
  EXPECT_EQ(left, left_alone(c, "b.p", c.b));
}

}  // namespace tool_test

#endif
