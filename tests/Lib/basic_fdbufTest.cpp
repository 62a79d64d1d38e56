#include <gtest/gtest.h>

#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Lib/basic_fdstream.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::basic_fdstream;
using TestSupport::ChildProcess;

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) {
      close(read);
      read = -1;
    }
  }
  void closeWrite() {
    if (write >= 0) {
      close(write);
      write = -1;
    }
  }
};

char patternAt(size_t i) { return static_cast<char>((i * 131 + i / 977) & 0xFF); }

} // namespace

TEST(basic_fdbufTest, LookaheadAndEndOfFile) {
  Pipe p;
  {
    basic_fdstream out(p.write);
    out << "pq\xFFrs" << std::flush;
    EXPECT_TRUE(out.good());
  }
  p.closeWrite();
  basic_fdstream in(p.read);
  EXPECT_EQ(in.peek(), 'p');
  EXPECT_EQ(in.peek(), 'p');
  EXPECT_EQ(in.buffer().lookahead(), 'p');
  EXPECT_EQ(in.get(), 'p');
  EXPECT_EQ(in.peek(), 'q');
  char block[3];
  in.read(block, 3);  // the look-ahead first, then the rest from the pipe
  ASSERT_EQ(in.gcount(), 3);
  EXPECT_EQ(std::string(block, 3), "q\xFFr");
  EXPECT_EQ(in.peek(), 's');
  in.sync();  // drops the look-ahead
  EXPECT_EQ(in.buffer().lookahead(), -1);
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  EXPECT_TRUE(in.eof());
}

// Reading asks for a count and gets it, or everything up to end of file,
// however the writer cut its data: the writer here sends each piece only
// when the pipe is empty again, so one system read never returns more than
// one piece.
TEST(basic_fdbufTest, ReadCollectsUpToCountOrEndOfFile) {
  Pipe p;
  ChildProcess writer([&p] {
    close(p.read);
    for (int piece = 0; piece < 5; piece++) {
      if (write(p.write, "abc", 3) != 3) {
        return 1;
      }
      int waiting = 0;
      if (!TestSupport::eventually([&] { return ioctl(p.write, FIONREAD, &waiting) == 0 && waiting == 0; })) {
        return 2;
      }
    }
    return 0;
  });
  p.closeWrite();
  basic_fdstream in(p.read);
  char buffer[64];
  in.read(buffer, 12);
  EXPECT_EQ(in.gcount(), 12);
  EXPECT_EQ(std::string(buffer, 12), "abcabcabcabc");
  in.read(buffer, sizeof(buffer));
  EXPECT_EQ(in.gcount(), 3);
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(writer.finish().code, 0);
}

// A megabytes-long write and read through a pipe while SIGALRM arrives every
// millisecond in both processes: interrupted and partial transfers are
// continued, nothing is lost or duplicated.
TEST(basic_fdbufTest, LongTransfersSurviveMillisecondAlarms) {
  const size_t SIZE = 4 << 20;
  TestSupport::sharedCounters();  // map the counters before forking, so the children share them
  Pipe p;
  ChildProcess writer([&p, SIZE] {
    close(p.read);
    TestSupport::startMillisecondAlarms(0);
    std::string data(SIZE, '\0');
    for (size_t i = 0; i < SIZE; i++) {
      data[i] = patternAt(i);
    }
    basic_fdstream out(p.write);
    out.write(data.data(), static_cast<std::streamsize>(SIZE));
    out << std::flush;
    return out.good() ? 0 : 1;
  });
  ChildProcess reader([&p, SIZE] {
    close(p.write);
    TestSupport::startMillisecondAlarms(1);
    std::string data(SIZE + 1, '\0');
    basic_fdstream in(p.read);
    in.read(&data[0], static_cast<std::streamsize>(SIZE + 1));
    if (static_cast<size_t>(in.gcount()) != SIZE) {
      std::cout << "read " << in.gcount();
      return 1;
    }
    for (size_t i = 0; i < SIZE; i++) {
      if (data[i] != patternAt(i)) {
        std::cout << "wrong byte at " << i;
        return 1;
      }
    }
    return 0;
  });
  p.closeRead();
  p.closeWrite();
  EXPECT_EQ(writer.finish().code, 0);
  ChildProcess::Result read = reader.finish();
  EXPECT_EQ(read.code, 0) << read.output;
  EXPECT_GT(TestSupport::sharedCounters()[0] + TestSupport::sharedCounters()[1], 0);
}

TEST(basic_fdbufTest, RefusedWriteIsReported) {
  Pipe p;
  basic_fdstream out(p.read);  // a read end cannot be written
  out << "lost";
  EXPECT_TRUE(out.bad());
  basic_fdstream single(p.read);
  single.put('x');
  EXPECT_TRUE(single.bad());
}
