#include "FolderLock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>

#include "axiomconv/ToolRunTestSupport.hpp"

namespace fs = std::filesystem;
using coherent::FolderLock;
using tool_test::TempDir;

namespace {

std::string held_message(const std::string& tool) {
  char cwd[PATH_MAX];
  return "Folder " + std::string(getcwd(cwd, sizeof cwd)) + " is held by another " + tool + " run\n";
}

}  // namespace

// One holder at a time; the lock file goes with its holder, and a lock file
// that nobody holds (left by a run that was killed) is taken over.
TEST(FolderLockTest, OneHolderAtATime) {
  TempDir dir;
  const std::string path = dir / "lock";
  {
    FolderLock first(path);
    std::ostringstream err;
    ASSERT_TRUE(first.take("t", err));
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(fs::is_regular_file(path));
    FolderLock second(path);
    EXPECT_FALSE(second.take("t", err));
    EXPECT_EQ(err.str(), held_message("t"));
  }
  EXPECT_FALSE(fs::exists(path));
  tool_test::write_text(path, "");
  {
    FolderLock again(path);
    std::ostringstream err;
    EXPECT_TRUE(again.take("t", err));
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_FALSE(fs::exists(path));
}

// Anything but a regular file in the lock file's place is no lock of a run:
// it is reported and left alone.
TEST(FolderLockTest, NoLockFileInItsPlace) {
  TempDir dir;
  const std::string path = dir / "lock";
  struct Row {
    std::string kind;
    std::string reason;
  } rows[] = {
      {"folder", "Is a directory"},
      {"link", "Too many levels of symbolic links"},
      {"fifo", "not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    fs::remove_all(path);
    if (row.kind == "folder") {
      fs::create_directory(path);
    } else if (row.kind == "link") {
      fs::create_symlink("nowhere", path);
    } else {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    {
      FolderLock lock(path);
      std::ostringstream err;
      EXPECT_FALSE(lock.take("t", err));
      EXPECT_EQ(err.str(), "Cannot make the lock file " + path + ": " + row.reason + "\n");
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}
