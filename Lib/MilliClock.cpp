#include "Lib/MilliClock.hpp"

#include <cerrno>
#include <csignal>
#include <climits>
#include <ctime>
#include <sys/time.h>

#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/Int.hpp"
#include "Lib/System.hpp"

namespace Lib {

namespace {

bool noTimeLimit() { return false; }

// Returns setitimer's result; the timer fires every `microseconds`, first
// after as many (0 stops it).
int setTimer(long microseconds) {
  itimerval timer;
  timer.it_interval.tv_sec = 0;
  timer.it_interval.tv_usec = microseconds;
  timer.it_value = timer.it_interval;
  return setitimer(ITIMER_REAL, &timer, nullptr);
}

const long TICK_MICROSECONDS = 1000;
const long long RESYNC_THRESHOLD = 20;

} // namespace

volatile int MilliClock::ticks = -1;
bool MilliClock::timeLimitEnforced = true;
long long MilliClock::startMilliseconds = 0;
bool (*MilliClock::timeLimitReached)() = &noTimeLimit;
void (*MilliClock::beforeTimeLimitReport)() = nullptr;

void MilliClock::initialize() {
  if (ticks != -1) {
    return;
  }
  // The tick's end at the time limit may interrupt the allocator.
  System::prepareSignalPaths();
  ticks = 0;
  // Before the first tick, which measures from here.
  startMilliseconds = systemMilliseconds();

  System::setSignalAction(SIGALRM, &MilliClock::onTick, SA_RESTART);

  setTimer(TICK_MICROSECONDS);

  // A fork that fails leaves the timer running too, or the limit would
  // never come.
  ForkManager::instance().registerForkHandlers(&MilliClock::suspend, &MilliClock::restore, &MilliClock::restore,
                                               &MilliClock::restore);
}

long long MilliClock::systemMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void MilliClock::resync() {
  // Before initialize there is no count to correct, and setting one would
  // make initialize believe the clock runs.
  if (ticks == -1) {
    return;
  }
  long long now = systemMilliseconds() - startMilliseconds;
  long long drift = now - ticks;
  if (drift > RESYNC_THRESHOLD || drift < -RESYNC_THRESHOLD) {
    ticks = static_cast<int>(now);
  }
}

void MilliClock::suspend() {
  errno = 0;
  if (setTimer(0) != 0) {
    throw SystemFailException("Call to setitimer failed when suspending timer.", errno);
  }
}

void MilliClock::restore() {
  if (ticks == -1) {
    return;
  }
  errno = 0;
  if (setTimer(TICK_MICROSECONDS) != 0) {
    throw SystemFailException("Call to setitimer failed when restoring timer.", errno);
  }
}

void MilliClock::onTick(int) {
  // The interrupted code may be between a failing call and its reading of
  // errno.
  int savedErrno = errno;
  long long elapsed = systemMilliseconds() - startMilliseconds;
  long long next = static_cast<long long>(ticks) + 1;
  if (elapsed > next) {
    next = elapsed;
  }
  ticks = next > INT_MAX ? INT_MAX : static_cast<int>(next);
  if (timeLimitEnforced && timeLimitReached()) {
    onTimeLimit();
  }
  errno = savedErrno;
}

// The report is best effort: nothing may keep the process from ending here
// (an output that takes nothing more drops it). Like every handler that
// ends the process, this allocates nothing and takes no lock but the
// output's (System::beginReport, System::writeReport), whatever the tick
// interrupted, and no other handler runs on top of it.
void MilliClock::onTimeLimit() {
  sigset_t ending;
  System::endingSignals(ending);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  if (beforeTimeLimitReport) {
    beforeTimeLimitReport();
  }
  System::Environment& run = System::environment;
  std::ostream& out = System::beginReport();
  System::writeSpiderLine(out, '?');
  // A proof printed whole keeps its status line as the only one.
  bool timeoutLines = run.reportsTimeout();
  if (!System::isSpiderMode()) {
    out << "Time limit reached!\n";
    if (timeoutLines) {
      out << "% Proof not found in time ";
      printMilliseconds(out, static_cast<int>(run.elapsedMilliseconds()));
      out << "\n% SZS status Timeout for " << run.problemName() << "\n";
    }
  }
  if (run.hasStatistics() && !timeoutLines) {
    run.printStatistics(out);
  }
  System::writeReport(true);
  System::endProcess(1);
}

void MilliClock::printMilliseconds(std::ostream& out, int milliseconds) {
  long long ms = milliseconds;
  if (ms < 0) {
    out << '-';
    ms = -ms;
  }
  int r = static_cast<int>(ms % 1000);
  char fraction[] = {'.', static_cast<char>('0' + r / 100), static_cast<char>('0' + r / 10 % 10),
                     static_cast<char>('0' + r % 10), ' ', 's', '\0'};
  out << ms / 1000 << fraction;
}

std::string MilliClock::secondsText(int milliseconds) {
  float seconds = static_cast<float>(milliseconds) / 1000.0f;
  return Int::doubleText(seconds) + " s";
}

} // namespace Lib
