#ifndef LIB_MILLI_CLOCK_HPP
#define LIB_MILLI_CLOCK_HPP

#include <ostream>
#include <string>

namespace Lib {

// The run's time base. A real-time interval timer raises SIGALRM every
// millisecond and onTick counts the ticks, so reading the time is a single
// memory load. Expirations that arrive while the process is not scheduled
// (or while SIGALRM is blocked) merge into one signal; so that no tick is
// lost, onTick also reads the monotonic system clock and moves the count up
// to the milliseconds elapsed since initialize when it lags. The count never
// goes back in onTick; resync, called at a few points of the main loops,
// also takes back a count set ahead of the system clock. Interval
// timers are not inherited by fork: the timer is stopped before a fork and
// restarted in both processes (fork handlers); the child keeps the count.
//
// The tick also enforces the time limit: once the limit has passed it
// reports and ends the process with exit code 1.
//
// SIGALRM is installed with SA_RESTART, so system calls that the kernel can
// restart are restarted after a tick; calls that are never restarted after a
// handler (poll, select, nanosleep, semop, sigsuspend, ...) return EINTR up
// to a thousand times a second and must be retried by their callers. The
// handler keeps errno as it found it.
class MilliClock {
public:
  // Milliseconds counted since initialize; -1 before. Written by the tick
  // handler and by resync, read everywhere without locking (readers tolerate
  // a stale value); volatile so that a loop that waits on it reloads it.
  static volatile int ticks;
  // The tick handler ends the run at the time limit only while this is set.
  static bool timeLimitEnforced;
  // The system clock in milliseconds at initialize.
  static long long startMilliseconds;

  // Whether the run's time limit has passed; when it has, the test also
  // records the termination reason. The global context installs its test;
  // until then no limit is enforced.
  static bool (*timeLimitReached)();
  // Run by onTimeLimit before its report (null for none): ends what must
  // not write after the process's last line, its children that share its
  // standard output. Only system calls, as it runs in a signal handler.
  static void (*beforeTimeLimitReport)();

  // Starts the millisecond tick; once per process, later calls do nothing.
  static void initialize();
  // Replaces the tick count by the system clock's count when the two differ
  // by more than 20 ms. Does nothing before initialize.
  static void resync();
  // Stop and restart the timer (fork handlers); both throw
  // SystemFailException when setitimer fails. restore does nothing before
  // initialize, since an unhandled SIGALRM would end the process.
  static void suspend();
  static void restore();

  // The SIGALRM handler: one tick more, or the elapsed system-clock time
  // when that is further; then the time-limit test.
  static void onTick(int signal);
  // Ends the run at the time limit: reports (System::writeReport) and
  // leaves through System::endProcess(1), so that it never returns, though
  // it is not declared so (see System::endProcess).
  static void onTimeLimit();

  // The monotonic system clock in milliseconds, from an arbitrary point in
  // the past. Async-signal-safe.
  static long long systemMilliseconds();

  // Seconds with exactly three decimals and " s": 50 ms is "0.050 s".
  static void printMilliseconds(std::ostream& out, int milliseconds);
  // Seconds in the shortest general form and " s": 1,500 ms is "1.5 s".
  static std::string secondsText(int milliseconds);
};

} // namespace Lib

#endif
