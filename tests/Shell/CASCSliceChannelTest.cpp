#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>

#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/System.hpp"
#include "Shell/CASC/SliceChannel.hpp"
#include "Shell/Options.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::globalContext;
using Shell::CASC::SliceChannel;
using TestSupport::ChildProcess;

// A slice's first SIGTERM report goes to its channel's descriptor in order
// with the text: at once where the channel stands at a line's start with
// nothing buffered; held while text waits in the channel's buffer or a
// result is open, and written after the result's end and its section; at
// the process's end (the time limit here) after what the buffer holds, on
// a line of its own, before the report of the end.
TEST(CASCSliceChannelTest, FirstSigtermReportKeepsToTheChannelsOrder) {
  enum class When { IDLE, INSIDE_RESULT, BUFFERED_AT_THE_END };
  const std::string report = "Aborted by signal SIGTERM on Problems/PUZ001-1.p\n";
  const std::string mark = std::string(1, SliceChannel::MARK);
  const struct {
    When when;
    int code;
    std::string output;  // what the output begins with
  } cases[] = {
      {When::IDLE, 0, "strategy\n" + report + "after\n"},
      {When::INSIDE_RESULT, 0,
       "strategy\n" + mark + SliceChannel::RESULT_BEGINS + "proof line\n" + mark + SliceChannel::RESULT_WHOLE +
           "statistics\n" + report},
      {When::BUFFERED_AT_THE_END, 1, "strategy\nhalf a line\n" + report + "Time limit reached!\n"},
  };
  for (const auto& c : cases) {
    ChildProcess child([&c] {
      globalContext.options->setInputFile("Problems/PUZ001-1.p");
      System::setSignalHandlers();
      SliceChannel* channel = new SliceChannel(STDOUT_FILENO);
      channel->becomeStandardOutput();
      std::cout << "strategy" << std::endl;
      switch (c.when) {
      case When::IDLE:
        raise(SIGTERM);
        std::cout << "after" << std::endl;
        return System::reportHeld() ? 10 : 0;
      case When::INSIDE_RESULT:
        globalContext.lockOutput();
        channel->mark(SliceChannel::RESULT_BEGINS);
        std::cout << "proof ";
        raise(SIGTERM);
        std::cout << "line\n";
        channel->mark(SliceChannel::RESULT_WHOLE);
        std::cout << "statistics\n";
        globalContext.unlockOutput();
        return System::reportHeld() ? 11 : 0;
      case When::BUFFERED_AT_THE_END:
        std::cout << "half a line";
        raise(SIGTERM);
        Lib::MilliClock::onTimeLimit();
        return 12;
      }
      return 13;
    });
    ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited) << static_cast<int>(c.when);
    EXPECT_EQ(result.code, c.code) << static_cast<int>(c.when);
    EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << static_cast<int>(c.when);
  }
}
