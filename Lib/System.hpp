#ifndef LIB_SYSTEM_HPP
#define LIB_SYSTEM_HPP

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>
#include <sys/types.h>

#include "Lib/List.hpp"
#include "Lib/ZIArray.hpp"

// Process-level services: the handler of fatal and interrupting signals, the
// exit handlers that run once however the process ends, initialisation
// handlers, the spider status line, signal names and small system queries.
class System {
public:
  using Handler = void (*)();

  // What the reports of this class take from the run: the options, the
  // statistics, the run stopwatch and the output section. The global context
  // installs its own functions once it exists; until then the defaults
  // describe a process with no options and no statistics that writes to
  // standard output (lockOutput and lockOutputForReport open the section
  // at once, unlockOutput flushes standard output).
  struct Environment {
    bool (*hasOptions)();
    // Whether `mode` is spider; only asked when the options exist.
    bool (*spiderMode)();
    // Texts owned by the options: nothing is allocated to read them, since
    // the signal handlers print them.
    const char* (*inputFile)();
    const char* (*problemName)();
    const char* (*testId)();
    bool (*hasStatistics)();
    void (*printStatistics)(std::ostream& out);
    // The run stopwatch's elapsed milliseconds, 0 without a stopwatch.
    long long (*elapsedMilliseconds)();
    void (*lockOutput)();
    void (*unlockOutput)();
    std::ostream& (*outputStream)();
    // The section of a report that a signal handler writes (writeReport),
    // with system calls only: lockOutputForReport waits at most that many
    // milliseconds for the output's lock (false, with no section open,
    // when the time ran out); unlockOutputAfterReport closes the section,
    // giving the lock back when it was the outermost, and flushes nothing.
    bool (*lockOutputForReport)(int milliseconds);
    void (*unlockOutputAfterReport)();
    // The descriptor that the output's text goes to: the output pipe's
    // write end, or standard output.
    int (*outputDescriptor)();
    // Whether the output stands where a report may join it: no output
    // section open, nothing waiting in the output's buffer, and no line
    // or result begun and not ended that the output knows of. Only reads
    // memory.
    bool (*outputAtBoundary)();
    // Writes what the output's own buffer holds (standard output's, or a
    // slice's channel's) with system calls alone until the monotonic
    // deadline, and empties the buffer: false when not all of it went,
    // errno then telling why as writeWithin's does.
    bool (*writePendingOutput)(long long deadline);
    // Whether the time limit's end reports the problem's timeout status
    // lines: a process that prints status lines, is no strategy slice, and
    // has not printed a proof whole. Only reads memory.
    bool (*reportsTimeout)();
  };
  static Environment environment;

  // Puts right, before anything else of the process runs (from the first
  // constructor of the program), what a caller may leave behind through
  // exec: a closed descriptor 0, 1 or 2 gets /dev/null opened in the
  // direction that fails (write-only for standard input, read-only for the
  // others), so that no file, pipe or socket opened later takes its place
  // and its reads or writes still fail as on a closed descriptor; and the
  // interval timers (ITIMER_REAL, ITIMER_VIRTUAL, ITIMER_PROF) are stopped,
  // since their signals would end a run: the millisecond clock arms its own
  // real-time timer later, the others this program never uses.
  static void settleInheritedState();

  // Installs onSignal for the handled signals, on an alternate signal stack
  // so that a stack overflow is reported too and with every signal blocked
  // while it runs (setEndingAction), ignores SIGXFSZ (a write past a
  // file-size limit fails instead of ending the process), and installs
  // onExit as atexit hook.
  // The signal mask is left as the caller handed it: unblockHandledSignals
  // opens it once every handler of the run is in place.
  static void setSignalHandlers();
  // Unblocks the signals that this program handles (those of onSignal and
  // the millisecond clock's SIGALRM) where the caller left them blocked: a
  // blocked SIGALRM would stop the clock, a blocked SIGHUP the parent-death
  // signal of the batch modes' children. A signal that arrived meanwhile is
  // delivered now, to its handler. Other signals stay as the caller left
  // them.
  static void unblockHandledSignals();
  // Sets the action of a signal: handler (a function, SIG_DFL or SIG_IGN)
  // with the given flags (SA_RESTART, SA_ONSTACK, ...) and no signal
  // blocked while it runs beyond the signal itself. Returns sigaction's
  // result. Only system calls, so it may be used in a signal handler.
  static int setSignalAction(int signal, void (*handler)(int), int flags);
  // setSignalAction for a handler that may end the process: every signal
  // is blocked while it runs, so that no other handler runs on top of it
  // (on its stack, with its report half written) and nothing cuts its end
  // short; a fault that it raises itself then ends the process by the
  // fault's default action.
  static int setEndingAction(int signal, void (*handler)(int), int flags);
  // Makes beforehand what the signal handlers' reports and exits would
  // otherwise allocate on first use, so that a handler that interrupted the
  // allocator does not allocate: the exit-handler table and the buffer of
  // standard output (a static one, in the buffering mode the C library
  // would choose). The buffer holds PIPE_BUF bytes, so that a report of the
  // process's end can write out what it holds without blocking once the
  // output has room (see awaitRoomWithin). Once per process; later calls
  // do nothing. Called before the millisecond clock starts and by
  // setSignalHandlers.
  static void prepareSignalPaths();
  // The handler of the signals that setSignalHandlers installs. What it
  // prints it composes with beginReport and writes with writeReport, and
  // it ends the process with endProcess: it allocates nothing and takes no
  // lock but the output's (a semaphore, with a bounded wait), whatever it
  // interrupted.
  static void onSignal(int signal);
  static const char* signalName(int signal);

  // The signals whose default action ends the process without its exit
  // handlers, and which neither onSignal nor the clock handles: SIGPIPE,
  // SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGIO, SIGPWR, SIGXFSZ, SIGSYS,
  // SIGSTKFLT and the real-time signals (SIGKILL cannot be caught).
  // endOnDefaultEndingSignals makes each of them end the process through
  // exitBySignal (inherited by children forked later), so that what the
  // exit handlers give back (semaphore sets, a running slice) is given back
  // on these too; restoreDefaultEndingActions puts back the default
  // actions. A signal the caller left ignored is left ignored by both.
  static void endOnDefaultEndingSignals();
  static void restoreDefaultEndingActions();
  // Runs the exit handlers, then ends the process by the signal's default
  // action, so that whoever waits for it still sees it killed by that
  // signal. Nothing is reported.
  [[noreturn]] static void exitBySignal(int signal);

  static void addExitHandler(Handler handler, unsigned priority);
  // Runs the exit handlers (once per process) and ends the process at once.
  [[noreturn]] static void exitNow(int code);
  // exitNow for signal handlers: the same end, by the exit system call
  // itself, but not declared as never returning (it never does): in a
  // sanitizer build a call of a function declared so is preceded by a hook
  // that, on the alternate signal stack, allocates.
  static void endProcess(int code);
  // The atexit hook: flushes standard output, then runs the exit handlers.
  static void onExit();

  static void addInitHandler(Handler handler, unsigned priority);
  static void runInitHandlers();

  static bool isSpiderMode();
  static void printSpiderLine(char status);
  static void printSpiderFailLine() { printSpiderLine('!'); }
  // The spider line into out, for a report: only in spider mode, and once
  // per process however it is printed.
  static void writeSpiderLine(std::ostream& out, char status);

  // A report that a signal handler prints (the process's end at a signal
  // or at the time limit, the first SIGTERM): beginReport empties the
  // stream made for it with the program, into which the text is composed
  // without allocating (what does not fit is dropped);
  // writeReport then writes it to the output (Environment::outputDescriptor)
  // with write(2) alone, in a section of its own, within
  // REPORT_LOCK_MILLISECONDS for the lock and every write. When the report
  // ends the process, what the output's buffer holds is written first
  // (Environment::writePendingOutput: its text came before the report),
  // then a held report (writeHeldReport), and the section stays open for
  // the exit handlers to close. A report that the output takes only in
  // part is told on standard error.
  static std::ostream& beginReport();
  static void writeReport(bool processEnds);
  // The report of a signal that does not end the run (the first SIGTERM,
  // SIGQUIT or SIGXCPU) joins the output in order: its handler composes it
  // into a stream of its own and writes it at once where the output stands
  // at a boundary (Environment::outputAtBoundary); elsewhere, inside a
  // line, a section or a result, the report is held, and the output's next
  // boundary writes it with writeHeldReport: the close of the outermost
  // section (Lib::GlobalContext::unlockOutput), which a watcher passing on
  // a slice's output holds open until it stands at a line's start outside
  // a result, and the end of the process (processEnds), however it ends:
  // before the exit handlers and before the report of its end. At the end
  // the output's buffer goes first, and a line end of the report's own when
  // the output stood inside something. A held report belongs to the
  // process that composed it: a child forked meanwhile does not write it.
  static bool reportHeld();
  static void writeHeldReport(bool processEnds = false);

  // Whether standard output's buffer holds text not written yet. Only
  // reads memory.
  static bool standardOutputPending() noexcept;
  // Writes what standard output's buffer holds with write(2) and empties
  // the buffer: false when the output did not take it all in time, errno
  // then telling why as writeWithin's does.
  static bool writePendingStandardOutput(long long deadline) noexcept;

  // Flushes standard output; when that or an earlier write to it failed (a
  // full device, a closed descriptor), writes "Error writing to standard
  // output" to standard error and returns false. Allocates nothing and uses
  // only write(2) for the report, so it may run in a signal handler.
  static bool flushStandardOutput();
  // Writes prefix, text and a newline to standard error with write(2) only,
  // so that exit handlers can report a failure from a signal handler.
  static void writeError(const char* prefix, const char* text);
  // Waits at most that many milliseconds until the descriptor takes
  // PIPE_BUF bytes without blocking (on a pipe or fifo whose reader may
  // have stopped reading for good): false, with errno ETIMEDOUT, when the
  // time ran out, and false with another errno when the descriptor cannot
  // be written (closed, an error, a pipe without reader). Only system
  // calls, so it may be used in a signal handler.
  static bool awaitRoomWithin(int descriptor, int milliseconds) noexcept;
  // Writes count bytes to the descriptor, PIPE_BUF at a time, each once
  // awaitRoomWithin finds room, until the monotonic deadline
  // (Lib::MilliClock::systemMilliseconds): the number of bytes written.
  // When fewer than count, errno tells why: ETIMEDOUT when the time ran
  // out, the failure of the write (or of awaitRoomWithin) otherwise. Only
  // system calls.
  static size_t writeWithin(int descriptor, const char* bytes, size_t count, long long deadline) noexcept;
  // Zeroed memory of that many bytes that stays shared with every child
  // forked after; throws Lib::SystemFailException when it cannot be had.
  static void* sharedMemory(size_t bytes);

  // A report of the process's end (a signal, the time limit) never waits
  // longer than this for the output's lock and room in it: the lock's
  // holder, or this process, may be blocked for good (a write to a pipe
  // that nobody reads), and the process must still end. A report that
  // cannot be written within it is dropped.
  static const int REPORT_LOCK_MILLISECONDS = 500;

  // Blocks, while it lives (or until restore), every signal that ends or
  // interrupts the process from outside (the millisecond clock's SIGALRM
  // too), the fault signals as well: one sent by another process (a
  // harness's SIGSEGV) waits like any other, so that the steps a section
  // keeps together (a semaphore reference handed to a child and its mark)
  // stay together. A fault that the section's code raises itself is not
  // held by the kernel; it ends the process by its default action. A
  // signal that arrives meanwhile is delivered at the restore. Only system
  // calls, so it may be used in a signal handler.
  class EndingSignalBlock {
  public:
    EndingSignalBlock();
    EndingSignalBlock(const EndingSignalBlock&) = delete;
    EndingSignalBlock& operator=(const EndingSignalBlock&) = delete;
    ~EndingSignalBlock() { restore(); }
    // Puts back the mask found at construction; later calls do nothing.
    void restore();

  private:
    sigset_t _previous;
    bool _restored;
  };
  // The set of signals EndingSignalBlock blocks.
  static void endingSignals(sigset_t& set);

  static int getNumberOfCores();
  static uint64_t getSystemMemory();
  // Asks the kernel to send the signal to this process when its parent
  // ends. In a child of Lib::ForkManager::fork whose parent has already
  // ended (and so will never send it), raises the signal at once.
  static void setParentDeathSignal(int signal = SIGHUP);
  static std::string fileNameOf(const std::string& path);
  static pid_t getPID();

  static bool exitHandlersRan;
  static bool initialisationOver;
  static bool signalHandled;
  static bool interrupted;
  static bool spiderLinePrinted;
  // Set by the competition parent while it waits for a slice child.
  static bool ignoreSIGINT;

private:
  // One list of handlers per priority, newest registration first.
  using HandlerTable = Lib::ZIArray<Lib::List<Handler>*>;
  static HandlerTable& exitHandlers();
  static HandlerTable& initHandlers();
  static void runExitHandlers();
  // Composes the "Aborted by signal" report into out (the spider line in
  // spider mode, where a signal that does not end the run reports
  // nothing).
  static void composeSignalReport(std::ostream& out, const char* name, bool processEnds);
};

namespace Lib {

// A copy of s with every `from` replaced by `to`. Not re-entrant: works in a
// buffer kept between calls.
std::string replaceChar(const std::string& s, char from, char to);

} // namespace Lib

#endif
