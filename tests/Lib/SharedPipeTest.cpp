#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/sem.h>

#include "Lib/SharedPipe.hpp"
#include "Lib/System.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::SharedPipe;
using TestSupport::ChildProcess;

namespace {

const int READ_LOCK = 0;
const int WRITE_LOCK = 1;

bool kernelSetExists(int id) { return semctl(id, 0, GETVAL) != -1; }

// Everything left in the pipe once all write ends are closed.
std::string readAll(SharedPipe& pipe) {
  pipe.acquireRead();
  std::string text;
  char buffer[4096];
  for (;;) {
    pipe.readStream()->read(buffer, sizeof(buffer));
    std::streamsize n = pipe.readStream()->gcount();
    text.append(buffer, static_cast<size_t>(n));
    if (n < static_cast<std::streamsize>(sizeof(buffer))) {
      break;
    }
  }
  pipe.releaseRead();
  return text;
}

} // namespace

// Each line goes out in several writes inside one output section; the write
// lock keeps the lines of the two writers from interleaving.
TEST(SharedPipeTest, TwoWritersDeliverWholeLines) {
  const int LINES = 1000;
  int id;
  {
    SharedPipe pipe;
    id = pipe.semaphores().id();
    ChildProcess* writers[2];
    for (int w = 0; w < 2; w++) {
      writers[w] = new ChildProcess(
          [&pipe, w] {
            pipe.closeReadEnd();
            for (int i = 0; i < LINES; i++) {
              pipe.acquireWrite();
              std::ostream& out = *pipe.writeStream();
              out << "writer " << w;
              out << " line " << i;
              out << " " << std::string(20 + i % 50, static_cast<char>('a' + w)) << "\n";
              pipe.releaseWrite();
            }
            return pipe.writeStream()->good() ? 0 : 1;
          },
          true);
    }
    pipe.closeWriteEnd();
    std::string text = readAll(pipe);
    for (ChildProcess* writer : writers) {
      EXPECT_EQ(writer->finish().code, 0);
      delete writer;
    }

    std::istringstream lines(text);
    std::string line;
    int next[2] = {0, 0};
    int bad = 0;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string word1, word2, padding;
      int w = -1, i = -1;
      fields >> word1 >> w >> word2 >> i >> padding;
      bool whole = word1 == "writer" && word2 == "line" && (w == 0 || w == 1) && i == next[w] &&
                   padding == std::string(20 + i % 50, static_cast<char>('a' + w)) && fields.eof();
      if (!whole) {
        if (bad++ < 3) {
          ADD_FAILURE() << "broken line: " << line;
        }
        continue;
      }
      next[w]++;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(next[0], LINES);
    EXPECT_EQ(next[1], LINES);
  }
  EXPECT_FALSE(kernelSetExists(id));
}

// A child forked inside the parent's output section does not hold the lock
// and cannot give it back: it waits until the parent leaves the section.
TEST(SharedPipeTest, ChildForkedInsideOutputSectionWaitsForParent) {
  SharedPipe pipe;
  pipe.acquireWrite();
  *pipe.writeStream() << "parent starts\n";
  ChildProcess child(
      [&pipe] {
        if (pipe.holdsWrite()) {
          return 1;
        }
        pipe.acquireWrite();
        *pipe.writeStream() << "child\n";
        pipe.releaseWrite();
        return 0;
      },
      true);
  // Wait until the child is queued on the write lock (or has wrongly got
  // through it and ended).
  EXPECT_TRUE(TestSupport::eventually(
      [&] { return semctl(pipe.semaphores().id(), WRITE_LOCK, GETNCNT) == 1 || child.hasEnded(); }));
  EXPECT_FALSE(child.hasEnded());
  *pipe.writeStream() << "parent ends\n";
  pipe.releaseWrite();
  EXPECT_EQ(child.finish().code, 0);
  pipe.closeWriteEnd();
  EXPECT_EQ(readAll(pipe), "parent starts\nparent ends\nchild\n");
}

// A character that one reader peeked at reaches the next reader first; the
// byte 0xFF is data, not end of file.
TEST(SharedPipeTest, LookaheadTravelsWithReadLock) {
  SharedPipe pipe;
  pipe.acquireWrite();
  *pipe.writeStream() << "A\xFFZ";
  pipe.releaseWrite();
  ChildProcess child(
      [&pipe] {
        pipe.acquireRead();
        int c = pipe.readStream()->peek();
        pipe.releaseRead();
        return c == 'A' ? 0 : 1;
      },
      true);
  EXPECT_EQ(child.finish().code, 0);
  EXPECT_EQ(pipe.semaphores().get(2), 'A');
  pipe.closeWriteEnd();
  pipe.acquireRead();
  std::istream& in = *pipe.readStream();
  EXPECT_EQ(in.get(), 'A');
  EXPECT_EQ(in.get(), 255);
  EXPECT_EQ(in.get(), 'Z');
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  pipe.releaseRead();
  EXPECT_EQ(pipe.semaphores().get(2), 256);
}

// A writer that ends inside its output section, killed or through exitNow,
// leaves the write lock free and its reference given back.
TEST(SharedPipeTest, WriterEndingInsideSectionFreesLock) {
  for (bool killed : {true, false}) {
    int id;
    {
      SharedPipe pipe;
      id = pipe.semaphores().id();
      ChildProcess child(
          [&pipe, killed] {
            pipe.acquireWrite();
            *pipe.writeStream() << "half a line";
            ChildProcess::tell('r');
            if (!killed) {
              System::exitNow(0);
            }
            for (;;) {
              pause();
            }
            return 0;
          },
          true);
      ASSERT_EQ(child.await(), 'r');
      if (killed) {
        child.signal(SIGKILL);
      }
      ChildProcess::Result result = child.finish();
      EXPECT_EQ(killed ? result.signal : result.code, killed ? SIGKILL : 0);
      EXPECT_EQ(pipe.semaphores().get(WRITE_LOCK), 1);
      EXPECT_EQ(pipe.semaphores().get(READ_LOCK), 1);
      EXPECT_TRUE(pipe.semaphores().isLastReference());
      pipe.acquireWrite();
      *pipe.writeStream() << "\n";
      pipe.releaseWrite();
      pipe.closeWriteEnd();
      EXPECT_EQ(readAll(pipe), "half a line\n");
    }
    EXPECT_FALSE(kernelSetExists(id));
  }
}

TEST(SharedPipeTest, ClosedEndsAndFailures) {
  SharedPipe pipe;
  pipe.closeWriteEnd();
  EXPECT_EQ(pipe.writeStream(), nullptr);
  pipe.closeReadEnd();
  EXPECT_EQ(pipe.readStream(), nullptr);
  // Releasing the write lock without a write end still gives the lock back.
  pipe.acquireWrite();
  pipe.releaseWrite();
  EXPECT_EQ(pipe.semaphores().get(WRITE_LOCK), 1);
}

// The exit handler may run in a signal handler: a pipe whose semaphores
// fail (here its kernel set is gone) throws nothing and does not keep an
// older pipe from giving back its locks.
TEST(SharedPipeTest, ReleaseAllGoesOnAfterAFailure) {
  ChildProcess child([] {
    SharedPipe* older = new SharedPipe();
    SharedPipe* newer = new SharedPipe();
    older->acquireWrite();
    older->acquireRead();
    newer->acquireWrite();
    semctl(newer->semaphores().id(), 0, IPC_RMID);
    SharedPipe::releaseAll();
    std::cout << older->holdsWrite() << older->holdsRead() << newer->holdsWrite() << " "
              << older->semaphores().get(WRITE_LOCK) << older->semaphores().get(READ_LOCK);
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "000 11");
}
