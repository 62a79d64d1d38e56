/*
 * Wraps the system fork in registered callbacks: the before list runs first, then the parent or
 * child list in the matching process, or the failed list ahead of the exception. The lists belong
 * to the single instance, while the pids that a fork records are static.
 */
#include "Lib/ForkManager.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/System.hpp"

namespace Lib {

pid_t ForkManager::_parentAtFork = 0;
pid_t ForkManager::_lastChild = 0;

ForkManager& ForkManager::instance() {
  static ForkManager manager;
  return manager;
}

ForkManager::~ForkManager() {
  List<Handler>::destroy(_beforeHandlers);
  List<Handler>::destroy(_parentHandlers);
  List<Handler>::destroy(_childHandlers);
  List<Handler>::destroy(_failedHandlers);
  List<ReapHandler>::destroy(_reapHandlers);
  List<ReapHandler>::destroy(_killHandlers);
}

// A null handler is left out here, because runHandlers calls every stored pointer unchecked.
void ForkManager::registerForkHandlers(Handler before, Handler parent, Handler child, Handler failed) {
  if (before) {
    List<Handler>::push(before, _beforeHandlers);
  }
  if (parent) {
    List<Handler>::push(parent, _parentHandlers);
  }
  if (child) {
    List<Handler>::push(child, _childHandlers);
  }
  if (failed) {
    List<Handler>::push(failed, _failedHandlers);
  }
}

void ForkManager::runHandlers(const List<Handler>* handlers) {
  for (List<Handler>::Iterator it(handlers); it.hasNext();) {
    it.next()();
  }
}

// Were SIGCHLD ignored, ended children would leave no status for waitpid to collect.
void ForkManager::restoreDefaultChildAction() { System::setSignalAction(SIGCHLD, SIG_DFL, 0); }

pid_t ForkManager::fork() {
  restoreDefaultChildAction();
  System::EndingSignalBlock block;
  runHandlers(_beforeHandlers);
  // Read before forking: a child asking getppid() later would get another pid if the parent had
  // already ended.
  pid_t parent = getpid();
  errno = 0;
  pid_t pid = ::fork();
  if (pid == -1) {
    // Saved first, since a failed handler may itself change errno.
    int error = errno;
    runHandlers(_failedHandlers);
    throw SystemFailException("Call to fork() function failed.", error);
  }
  if (pid == 0) {
    _parentAtFork = parent;
  } else {
    _lastChild = pid;
  }
  runHandlers(pid ? _parentHandlers : _childHandlers);
  return pid;
}

void ForkManager::registerReapHandler(ReapHandler handler) { List<ReapHandler>::push(handler, _reapHandlers); }

// Does no waiting itself: the caller hands over the pid, and each reap handler receives it in
// turn.
void ForkManager::childReaped(pid_t pid) {
  for (List<ReapHandler>::Iterator it(instance()._reapHandlers); it.hasNext();) {
    it.next()(pid);
  }
}

void ForkManager::registerKillHandler(ReapHandler handler) { List<ReapHandler>::push(handler, _killHandlers); }

void ForkManager::childKilled(pid_t pid) {
  for (List<ReapHandler>::Iterator it(instance()._killHandlers); it.hasNext();) {
    it.next()(pid);
  }
}

} // namespace Lib
