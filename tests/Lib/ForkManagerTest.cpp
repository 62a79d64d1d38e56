#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iostream>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Lib/ChildTable.hpp"
#include "Lib/Exception.hpp"
#include "Lib/ForkManager.hpp"
#include "tests/Lib/ChildProcess.hpp"

using Lib::ChildTable;
using Lib::ForkManager;
using TestSupport::ChildProcess;

// Handlers registered here stay for the life of the process, so every test
// registers them inside a child of its own.
namespace {

std::string trace;
void handlerA() { trace += "A"; }
void handlerB() { trace += "B"; }
void handlerC() { trace += "C"; }
void handlerD() { trace += "D"; }
void handlerP() { trace += "P"; }
void handlerF() { trace += "F"; }

// Makes every later fork of this process fail with EAGAIN, as when the system
// has no room for another process. False where seccomp filters cannot be
// installed (user-mode emulation refuses them).
bool refuseForks() {
#ifndef __NR_clone3
  const int cloneThree = 435;
#else
  const int cloneThree = __NR_clone3;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 4, 0),
#ifdef __NR_fork
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fork, 3, 0),
#else
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 3, 0),
#endif
#ifdef __NR_vfork
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_vfork, 2, 0),
#else
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 2, 0),
#endif
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(cloneThree), 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAGAIN & SECCOMP_RET_DATA)),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Forks a child that exits with exitCode, or, when that is negative, kills
// itself with the signal.
pid_t forkEnding(int exitCode, int signal) {
  pid_t pid = ForkManager::instance().fork();
  if (pid == 0) {
    if (exitCode < 0) {
      raise(signal);
    }
    _exit(exitCode);
  }
  return pid;
}

// The child table's wait, the one that reaps: any child, its id and its exit
// code or the number of the signal that ended it.
pid_t reapAny(int& status) {
  ChildTable::End end = ChildTable::instance().reap();
  status = end.value;
  return end.pid;
}

} // namespace

TEST(ForkManagerTest, HandlersRunNewestFirstInTheirProcess) {
  ChildProcess child([] {
    ForkManager& manager = ForkManager::instance();
    manager.registerForkHandlers(&handlerA, nullptr, &handlerC);
    manager.registerForkHandlers(&handlerB, nullptr, &handlerD);
    manager.registerForkHandlers(nullptr, &handlerP, nullptr);
    pid_t pid = manager.fork();
    if (pid == 0) {
      std::cout << "child " << trace << "\n" << std::flush;
      _exit(0);
    }
    int status = -1;
    pid_t ended = reapAny(status);
    std::cout << "parent " << trace << " " << (ended == pid) << status << "\n";
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "child BADC\nparent BAP 10\n");
}

TEST(ForkManagerTest, WaitReportsExitCodeOrSignal) {
  ChildProcess child([] {
    struct Case {
      int exitCode;  // -1: kill itself with the signal instead
      int signal;
      int expected;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {-1, SIGKILL, 9}, {-1, SIGTERM, 15}};
    for (const Case& c : cases) {
      pid_t pid = forkEnding(c.exitCode, c.signal);
      int status = -1;
      pid_t ended = reapAny(status);
      std::cout << (ended == pid) << ":" << status << " ";
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "1:0 1:3 1:9 1:15 ");
}

// Exit code 9 and death by SIGKILL (9) have the same number; the end of
// the child table's wait tells them apart, and waiting by id skips other children.
TEST(ForkManagerTest, ChildEndTellsExitCodeFromSignal) {
  ChildProcess child([] {
    ForkManager& manager = ForkManager::instance();
    struct Case {
      int exitCode;  // -1: kill itself with the signal instead
      int signal;
    } cases[] = {{0, 0}, {9, 0}, {-1, SIGKILL}, {-1, SIGPIPE}};
    for (const Case& c : cases) {
      pid_t pid = forkEnding(c.exitCode, c.signal);
      ChildTable::End end = ChildTable::instance().reap();
      std::cout << (end.pid == pid) << (end.exited ? "x" : "s") << end.value << end.exitedWith(0) << " ";
    }
    pid_t late = manager.fork();
    if (late == 0) {
      usleep(200000);
      _exit(4);
    }
    pid_t early = manager.fork();
    if (early == 0) {
      _exit(5);
    }
    ChildTable::End first = ChildTable::instance().reap(late);
    ChildTable::End second = ChildTable::instance().reap(early);
    std::cout << (first.pid == late) << first.value << (second.pid == early) << second.value;
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "1x01 1x90 1s90 1s130 1415");
}

// The before-handlers have run, then the failed-handlers, and the parent
// handlers have not.
TEST(ForkManagerTest, RefusedForkThrowsAfterBeforeHandlers) {
  ChildProcess child([] {
    ForkManager::instance().registerForkHandlers(&handlerB, &handlerP, &handlerC, &handlerF);
    if (!refuseForks()) {
      return 77;
    }
    try {
      ForkManager::instance().fork();
      std::cout << "forked";
    } catch (const Lib::SystemFailException& e) {
      std::cout << trace << " " << e.message();
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  if (result.code == 77) {
    GTEST_SKIP() << "seccomp filters cannot be installed here (user-mode emulation refuses them), "
                    "so fork cannot be made to fail";
  }
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "BF Call to fork() function failed. error 11: Resource temporarily unavailable");
}

TEST(ForkManagerTest, WaitWithoutChildrenThrows) {
  ChildProcess child([] {
    int status;
    try {
      reapAny(status);
    } catch (const Lib::SystemFailException& e) {
      std::cout << e.message();
    }
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.output, "Call to waitid() function failed. error 10: No child processes");
}

// A process started with SIGCHLD ignored would have its children reaped by
// the kernel, and no wait would see them end; a fork gives SIGCHLD its
// default action first.
TEST(ForkManagerTest, ChildrenAreWaitedForWhenSIGCHLDWasIgnored) {
  ChildProcess child([] {
    signal(SIGCHLD, SIG_IGN);
    pid_t pid = forkEnding(3, 0);
    ChildTable::End end = ChildTable::instance().reap(pid);
    std::cout << (end.pid == pid) << (end.exited ? "x" : "s") << end.value << " ";
    struct sigaction action;
    sigaction(SIGCHLD, nullptr, &action);
    std::cout << (action.sa_handler == SIG_DFL);
    return 0;
  });
  ChildProcess::Result result = child.finish();
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.output, "1x3 1");
}
