#ifndef TESTS_LIB_CHILD_PROCESS_HPP
#define TESTS_LIB_CHILD_PROCESS_HPP

// Runs a function in a forked child with its standard output captured and
// two one-byte channels to talk to the test: tell/await (child to test) and
// send/receive (test to child). Waiting is bounded by a generous deadline so
// that a broken lock fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"

namespace TestSupport {

const int DEADLINE_MS = 120000;

inline long long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Polls a condition every millisecond until it holds or the deadline passes.
inline bool eventually(const std::function<bool()>& condition) {
  long long end = nowMs() + DEADLINE_MS;
  while (!condition()) {
    if (nowMs() > end) {
      return false;
    }
    timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return true;
}

// Counters shared between the test and its children.
inline volatile int* sharedCounters() {
  static volatile int* counters = static_cast<volatile int*>(
      mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  return counters;
}

// A SIGALRM every millisecond, as the millisecond clock sends, with a handler
// installed without SA_RESTART so that every interruptible system call is
// interrupted; each tick raises sharedCounters()[counter].
inline int& alarmCounterIndex() {
  static int index = 0;
  return index;
}

inline void countAlarm(int) { sharedCounters()[alarmCounterIndex()]++; }

inline void startMillisecondAlarms(int counter) {
  alarmCounterIndex() = counter;
  sharedCounters()[counter] = 0;
  struct sigaction action = {};
  action.sa_handler = &countAlarm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGALRM, &action, nullptr);
  itimerval timer = {{0, 1000}, {0, 1000}};
  setitimer(ITIMER_REAL, &timer, nullptr);
}

class ChildProcess {
public:
  struct Result {
    bool exited;
    int code;    // exit code when exited
    int signal;  // terminating signal otherwise
    std::string output;
  };

  // Forks with the system's fork, or through the fork manager so that the
  // registered fork handlers run.
  explicit ChildProcess(const std::function<int()>& body, bool throughForkManager = false) {
    int out[2], up[2], down[2];
    if (pipe(out) != 0 || pipe(up) != 0 || pipe(down) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    std::cout.flush();
    std::fflush(nullptr);
    _pid = throughForkManager ? Lib::ForkManager::instance().fork() : ::fork();
    if (_pid == 0) {
      close(out[0]);
      close(up[0]);
      close(down[1]);
      dup2(out[1], 1);
      close(out[1]);
      upFd() = up[1];
      downFd() = down[0];
      int code;
      try {
        code = body();
      } catch (const Lib::Exception& e) {
        e.report(std::cout);
        code = 120;
      } catch (...) {
        code = 121;
      }
      std::cout.flush();
      std::fflush(nullptr);
      _exit(code);
    }
    close(out[1]);
    close(up[1]);
    close(down[0]);
    _output = out[0];
    _up = up[0];
    _down = down[1];
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  ~ChildProcess() {
    if (!_reaped && _pid > 0) {
      kill(_pid, SIGKILL);
      reap();
    }
    closeAll();
  }

  pid_t pid() const { return _pid; }

  // In the child.
  static void tell(char c) {
    while (write(upFd(), &c, 1) < 0 && errno == EINTR) {
    }
  }
  static char receive() {
    char c = 0;
    ssize_t r;
    while ((r = read(downFd(), &c, 1)) < 0 && errno == EINTR) {
    }
    return r == 1 ? c : 0;
  }

  // In the test. await returns 0 at end of file or after the deadline.
  char await() {
    char c = 0;
    return readWithin(_up, &c, 1) == 1 ? c : 0;
  }
  void send(char c) {
    while (write(_down, &c, 1) < 0 && errno == EINTR) {
    }
  }
  void signal(int s) { kill(_pid, s); }

  // Waits until the child sleeps in a system call (its state is S).
  bool awaitSleeping() {
    std::string stat = "/proc/" + std::to_string(_pid) + "/stat";
    return eventually([&stat] {
      std::ifstream in(stat);
      std::string pid, name, state;
      in >> pid >> name >> state;
      return state == "S";
    });
  }

  bool hasEnded() {
    if (_reaped) {
      return true;
    }
    siginfo_t info = {};
    if (waitid(P_PID, _pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == _pid) {
      return true;
    }
    return false;
  }

  // Reads the output to its end and reaps the child.
  Result finish() {
    Result result = {false, -1, 0, std::string()};
    char buffer[4096];
    ssize_t n;
    while ((n = readWithin(_output, buffer, sizeof(buffer))) > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
    }
    if (n < 0) {
      ADD_FAILURE() << "child " << _pid << " did not finish in time";
      kill(_pid, SIGKILL);
    }
    int status = reap();
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
  }

private:
  static int& upFd() {
    static int fd = -1;
    return fd;
  }
  static int& downFd() {
    static int fd = -1;
    return fd;
  }

  // One read once data is there; -1 after the deadline.
  static ssize_t readWithin(int fd, char* buffer, size_t n) {
    long long end = nowMs() + DEADLINE_MS;
    for (;;) {
      pollfd p = {fd, POLLIN, 0};
      int left = static_cast<int>(end - nowMs());
      if (left <= 0) {
        return -1;
      }
      int r = poll(&p, 1, left);
      if (r < 0 && errno == EINTR) {
        continue;
      }
      if (r <= 0) {
        return -1;
      }
      ssize_t got = read(fd, buffer, n);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      return got;
    }
  }

  // Through the program's one reaping wait, which gives back what the
  // process holds for the child (semaphore references).
  int reap() {
    Lib::ChildTable::End end = Lib::ChildTable::instance().wait(_pid);
    _reaped = true;
    return end.pid == _pid ? end.waitStatus() : 0;
  }

  void closeAll() {
    for (int* fd : {&_output, &_up, &_down}) {
      if (*fd >= 0) {
        close(*fd);
        *fd = -1;
      }
    }
  }

  pid_t _pid = -1;
  bool _reaped = false;
  int _output = -1;
  int _up = -1;
  int _down = -1;
};

} // namespace TestSupport

#endif
