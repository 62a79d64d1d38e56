#include "Lib/System.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <limits.h>
#include <poll.h>
#include <stdio_ext.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include "Lib/Exception.hpp"
#include "Lib/FixedBufferStream.hpp"
#include "Lib/ForkManager.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"

namespace {

bool noOptions() { return false; }
bool notSpider() { return false; }
const char* noText() { return ""; }
bool noStatistics() { return false; }
void noStatisticsPrint(std::ostream&) {}
long long noStopwatch() { return 0; }
void noLock() {}
void flushOutput() { std::cout.flush(); }
std::ostream& standardOutput() { return std::cout; }
bool noReportLock(int) { return true; }
int standardOutputDescriptor() { return STDOUT_FILENO; }
bool standardOutputIdle() { return !System::standardOutputPending(); }
bool writeStandardOutputBuffer(long long deadline) { return System::writePendingStandardOutput(deadline); }
bool noTimeoutReport() { return false; }

const int SIGNAL_TABLE_SIZE = 24;

const char* signalNames[SIGNAL_TABLE_SIZE] = {
    "SIGHUP",         "SIGINT",         "SIGQUIT",        "SIGILL",         "SIGTRAP",
    "SIGABRT",        "SIGBUS",         "SIGFPE",         "UNKNOWN SIGNAL", "UNKNOWN SIGNAL",
    "SIGSEGV",        "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "SIGTERM",
    "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "UNKNOWN SIGNAL",
    "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "UNKNOWN SIGNAL", "SIGXCPU"};

const int handledSignals[] = {SIGTERM, SIGINT,  SIGILL,  SIGFPE, SIGSEGV, SIGABRT,
                              SIGQUIT, SIGHUP, SIGXCPU, SIGBUS, SIGTRAP};

// With the real-time signals, from SIGRTMIN to SIGRTMAX (see
// forEachDefaultEndingSignal), every signal whose default action ends the
// process, less SIGKILL and those that onSignal or the clock handles.
const int defaultEndingSignals[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGPROF,  SIGVTALRM, SIGIO,
                                    SIGPWR,  SIGXFSZ, SIGSYS,
#ifdef SIGSTKFLT
                                    SIGSTKFLT,
#endif
};

template <class Action>
void forEachDefaultEndingSignal(Action action) {
  for (int s : defaultEndingSignals) {
    action(s);
  }
  // The C library keeps the first real-time numbers for itself.
  for (int s = SIGRTMIN; s <= SIGRTMAX; s++) {
    action(s);
  }
}

// The handler now set for the signal (SIG_DFL when it cannot be read).
void (*currentHandler(int signal))(int) {
  struct sigaction now;
  if (sigaction(signal, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO)) {
    return SIG_DFL;
  }
  return now.sa_handler;
}

// Handlers stay installed after they run, the signal being handled is
// blocked while its handler runs, and system calls that can be restarted
// after the millisecond clock's SIGALRM are restarted.
const int HANDLER_FLAGS = SA_RESTART;

// The largest report: the statistics with the time measurements take a few
// kilobytes.
const size_t REPORT_CAPACITY = 64 * 1024;
// The stream of beginReport, made with the program and never destroyed, so
// that a report finds it whenever a signal comes.
Lib::FixedBufferStream* const reportText = new Lib::FixedBufferStream(REPORT_CAPACITY);
// The stream of the report of a signal that does not end the run (one line
// naming the input file), kept apart from reportText: the report of the
// process's end may be composed while it is held.
const size_t HELD_REPORT_CAPACITY = 8 * 1024;
Lib::FixedBufferStream* const heldText = new Lib::FixedBufferStream(HELD_REPORT_CAPACITY);
// The process whose held report heldText is, 0 when none is held.
volatile pid_t reportHolder = 0;

const char STANDARD_OUTPUT_FAILURE[] = "Error writing to standard output";

// The process that told a failed write of a report, 0 when none did.
volatile pid_t failureTeller = 0;

// A write to the output at the process's end that failed (System::writeWithin
// left errno other than ETIMEDOUT), told once, as the main loop's flush
// tells it. A run that goes on after a report tells it at its own end, and
// the output pipe's stream tells no failure of its own, nor does this.
void tellWriteFailure(int descriptor, bool processEnds) {
  // A reader that is gone (a slice whose solver was killed) is no output
  // refused: nobody waits for that report, as before.
  if (processEnds && errno != ETIMEDOUT && errno != EPIPE && descriptor == STDOUT_FILENO &&
      failureTeller != getpid()) {
    failureTeller = getpid();
    System::writeError(STANDARD_OUTPUT_FAILURE, "");
  }
}

// Writes the report to the descriptor until the deadline; one that the
// output takes only in part in time, or that did not fit its stream, is
// told on standard error, and so is a write that failed (tellWriteFailure).
void writeReportText(int descriptor, const Lib::FixedBufferStream& report, long long deadline, bool processEnds) {
  if (report.size() == 0) {
    return;
  }
  size_t written = System::writeWithin(descriptor, report.text(), report.size(), deadline);
  if (written < report.size() && errno != ETIMEDOUT) {
    tellWriteFailure(descriptor, processEnds);
  } else if ((written != 0 && written < report.size()) || report.overflowed()) {
    System::writeError("A report of the run was cut: ", "its output took no more in time");
  }
}

// The stack that onSignal runs on, so that it can report a stack overflow:
// room for the report with the statistics and for the exit handlers, also
// with the larger frames of a sanitizer build, above one inaccessible page
// that turns an overflow of this stack into a fault of its own.
const size_t ALTERNATE_STACK_BYTES = 256 * 1024;

// Once per process; a forked child inherits the stack. Without one (the
// mapping refused) the handlers run on the program's stack as they would
// otherwise.
void installAlternateStack() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* memory = mmap(nullptr, page + ALTERNATE_STACK_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
  if (memory == MAP_FAILED) {
    return;
  }
  mprotect(memory, page, PROT_NONE);
  stack_t stack;
  std::memset(&stack, 0, sizeof(stack));
  stack.ss_sp = static_cast<char*>(memory) + page;
  stack.ss_size = ALTERNATE_STACK_BYTES;
  stack.ss_flags = 0;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, page + ALTERNATE_STACK_BYTES);
  }
}

// sigaction with the handler and flags, and, while the handler runs, the
// ending signals (every one) blocked or only the one it handles.
int installAction(int signal, void (*handler)(int), int flags, bool blockAll) {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = handler;
  if (blockAll) {
    System::endingSignals(action.sa_mask);
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = flags;
  return sigaction(signal, &action, nullptr);
}

// Makes a closed descriptor refer to something that fails in its direction.
void occupyIfClosed(int descriptor, int failingDirection) {
  errno = 0;
  if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
    return;
  }
  // The lowest free number is taken: this one, since the lower ones are
  // open. Without /dev/null a directory serves: it can be neither read nor
  // written.
  int opened = open("/dev/null", failingDirection);
  if (opened == -1) {
    opened = open("/", O_RDONLY | O_DIRECTORY);
  }
  if (opened > descriptor) {
    dup2(opened, descriptor);
    close(opened);
  }
}

} // namespace

System::Environment System::environment = {
    &noOptions,      &notSpider,    &noText, &noText,   &noText,
    &noStatistics,   &noStatisticsPrint, &noStopwatch, &noLock, &flushOutput,
    &standardOutput, &noReportLock, &noLock, &standardOutputDescriptor, &standardOutputIdle,
    &writeStandardOutputBuffer, &noTimeoutReport};

bool System::exitHandlersRan = false;
bool System::initialisationOver = false;
bool System::signalHandled = false;
bool System::interrupted = false;
bool System::spiderLinePrinted = false;
bool System::ignoreSIGINT = false;

// Both tables are made on first use and never destroyed, so that exit
// handlers can still be found from the atexit hook and from signal handlers
// late in the process.
System::HandlerTable& System::exitHandlers() {
  static HandlerTable* table = new HandlerTable(2);
  return *table;
}

System::HandlerTable& System::initHandlers() {
  static HandlerTable* table = new HandlerTable(31);
  return *table;
}

void System::prepareSignalPaths() {
  static bool prepared = false;
  if (prepared) {
    return;
  }
  prepared = true;
  exitHandlers();
  static char outputBuffer[PIPE_BUF];
  setvbuf(stdout, outputBuffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof(outputBuffer));
}

void System::settleInheritedState() {
  occupyIfClosed(STDIN_FILENO, O_WRONLY);
  occupyIfClosed(STDOUT_FILENO, O_RDONLY);
  occupyIfClosed(STDERR_FILENO, O_RDONLY);
  // Interval timers are kept through exec. The real-time one too: its
  // SIGALRM would end the process before the millisecond clock, which arms
  // it again, has its handler in place.
  itimerval stopped;
  std::memset(&stopped, 0, sizeof(stopped));
  setitimer(ITIMER_REAL, &stopped, nullptr);
  setitimer(ITIMER_VIRTUAL, &stopped, nullptr);
  setitimer(ITIMER_PROF, &stopped, nullptr);
}

int System::setSignalAction(int signal, void (*handler)(int), int flags) {
  return installAction(signal, handler, flags, false);
}

int System::setEndingAction(int signal, void (*handler)(int), int flags) {
  return installAction(signal, handler, flags, true);
}

void System::setSignalHandlers() {
  prepareSignalPaths();
  installAlternateStack();
  for (int s : handledSignals) {
    setEndingAction(s, &System::onSignal, HANDLER_FLAGS | SA_ONSTACK);
  }
  // A write past a file-size limit then fails with its reason, which the
  // writer reports, instead of ending the process (and every process forked
  // from it) without a word, also after a proof has been printed.
  setSignalAction(SIGXFSZ, SIG_IGN, 0);
  errno = 0;
  if (atexit(&System::onExit) != 0) {
    throw Lib::SystemFailException("Call of atexit() function in System::setSignalHandlers failed.", errno);
  }
}

void System::unblockHandledSignals() {
  sigset_t handled;
  sigemptyset(&handled);
  for (int s : handledSignals) {
    sigaddset(&handled, s);
  }
  sigaddset(&handled, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

const char* System::signalName(int signal) {
  if (signal < 1 || signal > SIGNAL_TABLE_SIZE) {
    return "UNKNOWN SIGNAL";
  }
  return signalNames[signal - 1];
}

void System::addExitHandler(Handler handler, unsigned priority) {
  Lib::List<Handler>::push(handler, exitHandlers()[priority]);
}

void System::runExitHandlers() {
  // The process ends after the handlers: a further ending signal must not
  // cut them short (a semaphore set half released would stay in the
  // kernel), so such signals stay blocked until the end.
  sigset_t ending;
  endingSignals(ending);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  if (exitHandlersRan) {
    return;
  }
  exitHandlersRan = true;
  // Before the handlers give back the output (a pipe's lock, its write
  // end).
  writeHeldReport(true);
  HandlerTable& table = exitHandlers();
  size_t priorities = table.capacity();
  for (size_t priority = 0; priority < priorities; priority++) {
    for (Lib::List<Handler>::Iterator it(table[priority]); it.hasNext();) {
      Handler handler = it.next();
      // One failing handler must not keep the later ones (the semaphore sets)
      // from giving back what they hold.
      try {
        handler();
      } catch (const Lib::Exception& e) {
        e.report(std::cerr);
      }
    }
  }
}

void System::exitNow(int code) {
  endProcess(code);
  // Not reached.
  _exit(code);
}

void System::endProcess(int code) {
  runExitHandlers();
  // The system call that _exit makes, without the sanitizer's hooks around
  // _exit.
  syscall(SYS_exit_group, code);
}

void System::onExit() {
  // The rest of exit flushes standard output, with the ending signals that
  // the exit handlers leave blocked; flushed first, a write that waits on
  // a full pipe can still be ended by a signal.
  std::fflush(stdout);
  runExitHandlers();
}

void System::addInitHandler(Handler handler, unsigned priority) {
  if (initialisationOver) {
    handler();
    return;
  }
  Lib::List<Handler>::push(handler, initHandlers()[priority]);
}

void System::runInitHandlers() {
  initialisationOver = true;
  HandlerTable& table = initHandlers();
  for (size_t priority = table.capacity(); priority-- > 0;) {
    for (Lib::List<Handler>::Iterator it(table[priority]); it.hasNext();) {
      it.next()();
    }
  }
}

bool System::isSpiderMode() { return environment.hasOptions() && environment.spiderMode(); }

void System::printSpiderLine(char status) {
  if (!isSpiderMode() || spiderLinePrinted) {
    return;
  }
  environment.lockOutput();
  writeSpiderLine(environment.outputStream(), status);
  environment.unlockOutput();
}

void System::writeSpiderLine(std::ostream& out, char status) {
  if (!isSpiderMode() || spiderLinePrinted) {
    return;
  }
  spiderLinePrinted = true;
  out << status << " " << environment.problemName() << " " << environment.elapsedMilliseconds() / 100 << " "
      << environment.testId() << "\n";
}

std::ostream& System::beginReport() {
  reportText->reset();
  return *reportText;
}

// When the output's lock is not there within REPORT_LOCK_MILLISECONDS, or
// the output takes nothing in that time, the report is dropped: whoever
// holds the lock may never give it back, writing beside it would mix the
// report into its output, and a pipe or fifo whose reader stopped
// (standard output too) would hold the write.
void System::writeReport(bool processEnds) {
  const Lib::FixedBufferStream& report = *reportText;
  if (processEnds) {
    // Its section stays open: the report of the end nests in it.
    writeHeldReport(true);
  }
  if (report.size() == 0) {
    return;
  }
  // A closed output (the pipe's write end) takes nothing.
  int descriptor = environment.outputDescriptor();
  long long deadline = Lib::MilliClock::systemMilliseconds() + REPORT_LOCK_MILLISECONDS;
  if (descriptor < 0 || !environment.lockOutputForReport(REPORT_LOCK_MILLISECONDS)) {
    return;
  }
  if (!processEnds || environment.writePendingOutput(deadline)) {
    writeReportText(descriptor, report, deadline, processEnds);
  } else {
    tellWriteFailure(descriptor, processEnds);
  }
  if (!processEnds) {
    environment.unlockOutputAfterReport();
  }
}

bool System::reportHeld() { return reportHolder != 0 && reportHolder == getpid(); }

// Ending signals wait meanwhile: a second SIGTERM ends the process, whose
// end writes what is still held, and must not find the report half
// written. The wait is bounded by the report's own time.
void System::writeHeldReport(bool processEnds) {
  if (!reportHeld()) {
    return;
  }
  EndingSignalBlock block;
  if (!reportHeld()) {
    return;
  }
  reportHolder = 0;
  int descriptor = environment.outputDescriptor();
  bool inside = processEnds && !environment.outputAtBoundary();
  long long deadline = Lib::MilliClock::systemMilliseconds() + REPORT_LOCK_MILLISECONDS;
  if (descriptor < 0 || !environment.lockOutputForReport(REPORT_LOCK_MILLISECONDS)) {
    return;
  }
  if (!processEnds || environment.writePendingOutput(deadline)) {
    if (inside) {
      writeWithin(descriptor, "\n", 1, deadline);
    }
    writeReportText(descriptor, *heldText, deadline, processEnds);
  } else {
    tellWriteFailure(descriptor, processEnds);
  }
  if (!processEnds) {
    environment.unlockOutputAfterReport();
  }
}

bool System::standardOutputPending() noexcept {
#ifdef __GLIBC__
  return stdout->_IO_write_base && stdout->_IO_write_ptr > stdout->_IO_write_base;
#else
  return false;
#endif
}

bool System::writePendingStandardOutput(long long deadline) noexcept {
#ifdef __GLIBC__
  // The bytes from the buffer's write base to its write pointer are those
  // not written yet: the C library moves the pointer once they are in the
  // buffer.
  const char* pending = stdout->_IO_write_base;
  if (!pending || stdout->_IO_write_ptr <= pending) {
    return true;
  }
  size_t count = static_cast<size_t>(stdout->_IO_write_ptr - pending);
  bool whole = writeWithin(STDOUT_FILENO, pending, count, deadline) == count;
  // An exit handler that flushes standard output must not write them
  // again; this only moves the buffer's pointers.
  int error = errno;
  __fpurge(stdout);
  errno = error;
  return whole;
#else
  (void)deadline;
  return true;
#endif
}

// Without options (or, for a fatal signal, without statistics) only the
// signal is named.
void System::composeSignalReport(std::ostream& out, const char* name, bool processEnds) {
  if (isSpiderMode()) {
    if (processEnds) {
      writeSpiderLine(out, '!');
    }
    return;
  }
  bool full = environment.hasOptions() && (!processEnds || environment.hasStatistics());
  out << "Aborted by signal " << name;
  if (full) {
    out << " on " << environment.inputFile();
  }
  out << "\n";
  if (full && processEnds) {
    environment.printStatistics(out);
  }
}

// Every signal is blocked while this runs (setEndingAction): nothing else
// runs on top of it.
void System::onSignal(int signal) {
  if (signal > SIGNAL_TABLE_SIZE) {
    return;
  }
  const char* name = signalName(signal);
  switch (signal) {
    case SIGQUIT:
    case SIGTERM:
    case SIGXCPU: {
      if (signalHandled) {
        endProcess(interrupted ? 3 : 2);
        return;
      }
      signalHandled = true;
      // The run goes on, maybe between a failing call and its reading of
      // errno.
      int savedErrno = errno;
      heldText->reset();
      composeSignalReport(*heldText, name, false);
      if (heldText->size() != 0) {
        reportHolder = getpid();
        if (environment.outputAtBoundary()) {
          writeHeldReport();
        }
      }
      errno = savedErrno;
      return;
    }

    case SIGINT:
      if (ignoreSIGINT) {
        return;
      }
      interrupted = true;
      [[fallthrough]];
    case SIGHUP:
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
      if (!signalHandled) {
        signalHandled = true;
        composeSignalReport(beginReport(), name, true);
        writeReport(true);
      }
      endProcess(interrupted ? 3 : 2);
      return;

    default:
      return;
  }
}

// A signal the caller ignores stays ignored: it ends nothing, and a write
// past a file-size limit under an ignored SIGXFSZ then fails with its
// reason, to be reported, instead of ending the process.
void System::endOnDefaultEndingSignals() {
  forEachDefaultEndingSignal([](int s) {
    if (currentHandler(s) != SIG_IGN) {
      setEndingAction(s, &System::exitBySignal, HANDLER_FLAGS);
    }
  });
}

void System::restoreDefaultEndingActions() {
  forEachDefaultEndingSignal([](int s) {
    if (currentHandler(s) == &System::exitBySignal) {
      setSignalAction(s, SIG_DFL, 0);
    }
  });
}

void System::exitBySignal(int signal) {
  runExitHandlers();
  // The exit handlers leave every ending signal blocked; only this one is
  // let through, with its default action, which ends the process.
  setSignalAction(signal, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Not reached: the default action ends the process.
  _exit(2);
}

bool System::flushStandardOutput() {
  std::cout.flush();
  if (!std::cout.fail()) {
    return true;
  }
  writeError(STANDARD_OUTPUT_FAILURE, "");
  return false;
}

void* System::sharedMemory(size_t bytes) {
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    throw Lib::SystemFailException("Call to mmap() function failed.", errno);
  }
  return memory;
}

size_t System::writeWithin(int descriptor, const char* bytes, size_t count, long long deadline) noexcept {
  size_t written = 0;
  while (written < count) {
    long long left = deadline - Lib::MilliClock::systemMilliseconds();
    if (!awaitRoomWithin(descriptor, static_cast<int>(std::max(0LL, std::min<long long>(left, INT_MAX))))) {
      return written;
    }
    ssize_t n = write(descriptor, bytes + written, std::min<size_t>(count - written, PIPE_BUF));
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n == 0) {
      errno = EIO;
      return written;
    } else if (errno != EINTR && errno != EAGAIN) {
      return written;
    }
  }
  return written;
}

bool System::awaitRoomWithin(int descriptor, int milliseconds) noexcept {
  long long deadline = Lib::MilliClock::systemMilliseconds() + milliseconds;
  for (;;) {
    pollfd end = {descriptor, POLLOUT, 0};
    long long left = std::max(0LL, deadline - Lib::MilliClock::systemMilliseconds());
    int ready = poll(&end, 1, static_cast<int>(left));
    if (ready == 1) {
      if (end.revents & POLLOUT) {
        return true;
      }
      errno = (end.revents & POLLNVAL) ? EBADF : EPIPE;
      return false;
    }
    if (ready == 0 || (errno == EINTR && left == 0)) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) {
      return false;
    }
  }
}

void System::writeError(const char* prefix, const char* text) {
  ssize_t ignored = write(STDERR_FILENO, prefix, strlen(prefix));
  ignored = write(STDERR_FILENO, text, strlen(text));
  ignored = write(STDERR_FILENO, "\n", 1);
  (void)ignored;
}

int System::getNumberOfCores() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

uint64_t System::getSystemMemory() {
  return static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void System::endingSignals(sigset_t& set) { sigfillset(&set); }

System::EndingSignalBlock::EndingSignalBlock() : _restored(false) {
  sigset_t ending;
  endingSignals(ending);
  sigprocmask(SIG_BLOCK, &ending, &_previous);
}

void System::EndingSignalBlock::restore() {
  if (_restored) {
    return;
  }
  _restored = true;
  sigprocmask(SIG_SETMASK, &_previous, nullptr);
}

void System::setParentDeathSignal(int signal) {
  prctl(PR_SET_PDEATHSIG, signal);
  // A parent that ended before the request was made sends nothing: this
  // process has been handed to another one already.
  pid_t parent = Lib::ForkManager::parentAtFork();
  if (parent != 0 && getppid() != parent) {
    raise(signal);
  }
}

std::string System::fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

pid_t System::getPID() { return getpid(); }

namespace Lib {

std::string replaceChar(const std::string& s, char from, char to) {
  static char* buffer = nullptr;
  static size_t bufferSize = 0;
  size_t length = s.length();
  if (length > bufferSize) {
    if (buffer) {
      PoolAllocator::releaseSized(buffer, bufferSize);
    }
    bufferSize = length;
    buffer = static_cast<char*>(PoolAllocator::allocateSized(bufferSize));
    std::memset(buffer, 0, bufferSize);
  }
  for (size_t i = 0; i < length; i++) {
    buffer[i] = s[i] == from ? to : s[i];
  }
  return std::string(buffer, length);
}

} // namespace Lib
