#ifndef LIB_FORK_MANAGER_HPP
#define LIB_FORK_MANAGER_HPP

#include <sys/types.h>

#include "Lib/List.hpp"

namespace Lib {

// The one place that forks. Services with process-level state (the clock,
// semaphore sets, shared pipes) register handlers that bring that state into
// order around a fork: before-handlers run in the parent before the fork,
// parent handlers in the parent after it, child handlers in the child after
// it. Each list holds the newest registration first and runs in that order.
// Handlers stay registered for the life of the process; a forked child
// inherits the lists.
class ForkManager {
public:
  using Handler = void (*)();

  static ForkManager& instance();

  ForkManager(const ForkManager&) = delete;
  ForkManager& operator=(const ForkManager&) = delete;
  ~ForkManager();

  // Null arguments are skipped. Failed-handlers run in the parent instead
  // of the parent handlers when the fork failed.
  void registerForkHandlers(Handler before, Handler parent, Handler child, Handler failed = nullptr);

  // The child's process id in the parent, 0 in the child. Signals that end
  // the process from outside are blocked from before the handlers to after
  // them, so that neither process ends (and runs its exit handlers) with
  // its process-level state half adjusted. SIGCHLD gets its default action
  // first (restoreDefaultChildAction).
  pid_t fork();
  // Gives SIGCHLD its default action. A process started with SIGCHLD
  // ignored would have its children reaped by the kernel, so that no wait
  // ever reports their end; whoever starts children to wait for them calls
  // this before.
  static void restoreDefaultChildAction();
  // In a child of fork, the id of the process that forked it; 0 in a
  // process not made by fork.
  static pid_t parentAtFork() { return _parentAtFork; }

  // The one wait of the program (Lib::ChildTable::wait) calls this after
  // each reap: the reap handlers give back what the process holds for that
  // child. Only system calls.
  static void childReaped(pid_t pid);
  using ReapHandler = void (*)(pid_t);
  void registerReapHandler(ReapHandler handler);
  // The one place that sends SIGKILL to a child (Lib::ChildTable) calls
  // this right after: the kill handlers give back at once what the process
  // holds for that child and the child has not taken over yet, since the
  // child will never take it and this process may not live to reap it.
  // Only system calls.
  static void childKilled(pid_t pid);
  void registerKillHandler(ReapHandler handler);
  // In the parent, from the fork to the next one: the last child's id
  // (parent handlers read it).
  static pid_t lastChild() { return _lastChild; }

private:
  ForkManager() = default;
  static void runHandlers(const List<Handler>* handlers);

  static pid_t _parentAtFork;
  static pid_t _lastChild;

  List<Handler>* _beforeHandlers = nullptr;
  List<Handler>* _parentHandlers = nullptr;
  List<Handler>* _childHandlers = nullptr;
  List<Handler>* _failedHandlers = nullptr;
  List<ReapHandler>* _reapHandlers = nullptr;
  List<ReapHandler>* _killHandlers = nullptr;
};

} // namespace Lib

#endif
