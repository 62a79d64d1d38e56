/*
 * Checks ForkingCM::waitForSlice against real child processes: it has to return the child's wait
 * status even when signals keep interrupting the wait, and to throw when there is no child left to
 * wait for. InterruptingTimer supplies the signals, and its handler counts them in interruptions.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Shell/CASC/ForkingCM.hpp"

using Shell::CASC::ForkingCM;

namespace {

volatile sig_atomic_t interruptions = 0;

void countInterruption(int) { interruptions = interruptions + 1; }

// A SIGALRM every millisecond whose handler does not restart interrupted
// calls, as long as the object lives; the handler and timer found before
// come back afterwards.
class InterruptingTimer {
public:
  InterruptingTimer() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = countInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    // The handler goes in before the timer starts, because an unhandled SIGALRM ends the process.
    // The destructor stops the timer before it takes the handler away for the same reason.
    sigaction(SIGALRM, &action, &_oldAction);
    itimerval timer{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &timer, &_oldTimer);
  }
  ~InterruptingTimer() {
    itimerval off{{0, 0}, {0, 0}};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &_oldAction, nullptr);
    setitimer(ITIMER_REAL, &_oldTimer, nullptr);
  }

private:
  struct sigaction _oldAction;
  itimerval _oldTimer;
};

TEST(CASCForkingCMTest, WaitOutlastsInterruptingSignals) {
  pid_t child = fork();
  if (child == 0) {
    // 300 ms leave room for many ticks of 1 ms while the parent waits.
    usleep(300000);
    _exit(5);
  }
  ASSERT_GT(child, 0);
  int status;
  {
    InterruptingTimer timer;
    interruptions = 0;
    status = ForkingCM::waitForSlice(child);
  }
  EXPECT_GT(interruptions, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST(CASCForkingCMTest, FailedWaitThrows) {
  // No child of this process has this number.
  pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  ASSERT_GT(child, 0);
  // This wait collects the child, so the next one has nothing to wait for and must fail.
  ForkingCM::waitForSlice(child);
  std::string message;
  try {
    ForkingCM::waitForSlice(child);
  } catch (const Lib::SystemFailException& exception) {
    message = exception.message();
  }
  EXPECT_EQ(message.rfind("Error in waiting for forked process.", 0), 0u) << message;
}

} // namespace
