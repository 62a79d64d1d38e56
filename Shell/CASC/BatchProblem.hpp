#ifndef SHELL_CASC_BATCH_PROBLEM_HPP
#define SHELL_CASC_BATCH_PROBLEM_HPP

#include <climits>
#include <string>
#include <sys/types.h>

#include "Kernel/Unit.hpp"
#include "Lib/ChildTable.hpp"
#include "Lib/List.hpp"
#include "Lib/SharedPipe.hpp"
#include "Lib/Stack.hpp"
#include "Shell/CASC/SliceWatcher.hpp"
#include "Shell/Options.hpp"
#include "Shell/Property.hpp"

namespace Shell {

class Options;

namespace CASC {

class BatchMode;

// One problem of a batch, in its solver process (a forked child of the
// batch process) and the solver's children. The solver parses, profiles and
// normalises the problem once, forks a writer that copies everything
// written into outputPipe to the output file, and runs strategy slices in
// children of their own, at most P = processors - 1 (at least 1) at a time.
// Each slice prints into a SliceOutput of its own, which the solver's
// SliceWatcher drains while it waits; the solver alone writes into the
// pipe, one slice's section at a time, as the pipe takes it, a result once
// it is whole. The first slice whose proof the watcher sees whole wins: the
// watcher tells it so (only then does it write its LaTeX file), the solver
// ends the others, and ends with 0 once the winner has ended (a cut
// delivery of that proof loses the output file, as below); a schedule that
// runs out ends it with 1.
//
// The clocks of a problem, each counted from its own start: the batch's
// overall limit (batchDeadline, taken at the solver's start from what the
// batch process has left), which bounds every delivery into the pipe and
// the wait for the writer, and past which the batch ends everything; the
// problem's limit (problemTimeLimit seconds from the solver's start,
// remainingMilliseconds), which the solver's clock enforces only until it
// forks the writer and which afterwards only plans the slices (none starts
// with less than a decisecond left, none gets more than what is left);
// each slice's limit (its slice time, from its own start), which its own
// clock enforces, and its deadline (that limit and
// SLICE_GRACE_MILLISECONDS), past which the solver's table continues it
// and, Lib::ChildTable::ENDING_GRACE_MILLISECONDS later, kills it, running
// or stopped, whatever it does; the writer has no limit of its own, only
// the batch's, or without one the problem's (at least
// WRITER_GRACE_MILLISECONDS) once the solver waits for it. A time_limit
// of 0 means no limit.
//
// Invariants of the solver: its writer and slices are in its
// Lib::ChildTable from their fork until they are reaped, and runningSlices
// holds exactly the ids of the slices not yet reaped. A delivery waits for
// room in the pipe until the batch's overall limit, watching the children
// meanwhile, so
// that the writer's stall bound applies; a delivery cut by either is told
// in the file where the pipe still takes the line, and reported as a lost
// file, and nothing more is written into the pipe. The writer is reaped at
// most once (writerReaped), and the solver ends only after the writer has
// ended. The solver posts the problem's outcome to the batch process
// (Lib::ChildTable::postOutcome) once its slices are done, before it
// delivers the result: the batch goes on with the next problem, and a slow
// reader of this file holds only this solver and its writer, up to the
// overall limit, while the solver stays the writer's parent and reaper.
// A writer that does not end with exit code 0, that stays stopped or
// copies nothing for WRITER_STALL_MILLISECONDS while it holds data (it is
// then cut), or that has not ended by the batch's overall limit (it is
// then killed), has lost the output file, which is reported and counted
// as any failed write of the file.
// However the solver ends (also by a signal, as when the batch process
// has ended), its exit handler continues every child and gives every
// slice left a hang-up, and kills the slices that are left a second later
// and the writer WRITER_LINGER_SECONDS later; so no child outlives the
// solver by more than that, and the solver, the last holder, removes the
// pipe's semaphore set.
class BatchProblem {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;
  typedef Lib::List<std::string> NameList;
  // A slice list: strategy codes ended by a null entry; the number after a
  // code's last "_" is its nominal time in deciseconds.
  typedef const char* const* CodeList;

  BatchProblem(BatchMode* batch, const std::string& inputName, const std::string& outputName);
  BatchProblem(const BatchProblem&) = delete;
  BatchProblem& operator=(const BatchProblem&) = delete;
  // Runs only when an exception leaves solve (before the writer exists,
  // or in the writer). The problem is the one owner of the output
  // channel's pointer to its pipe: the pipe is the channel only while the
  // problem lives.
  ~BatchProblem();

  // The whole life of the solver process; never returns normally.
  [[noreturn]] void solve();
  // Runs the first list that the profile picks, then the fallback list.
  void chooseSlices();
  // Runs the slices of one list; always false (a success ends the process).
  bool runSchedule(CodeList codes);
  // The slice time in deciseconds of a code: 1.15 times its number, cut,
  // plus 1, plus 1 more when that is at most 9.
  static int sliceTime(const char* code);
  // 1.15 times the deciseconds in double precision, cut toward zero.
  static int scaleTime(unsigned deciseconds);
  [[noreturn]] void runSlice(const char* code, int deciseconds);
  // Waits until a known slice ends, killing the slices past their
  // deadlines and watching the slices' outputs meanwhile; the first slice
  // whose proof is whole in its stream ends the solver (succeed), also
  // when that slice has not ended; a slice that ends otherwise returns
  // (its section delivered once it is the front one, a result not whole
  // left out).
  void waitForSlice();
  [[noreturn]] void finish();
  // Memory the system refused to the solver where nothing gets round it:
  // the solver ends as at the memory limit. Its slices are ended; a result
  // on its way into the pipe is told as cut; a proof that won is the
  // problem's result (what is left of it is delivered, and the solver ends
  // with 0); else the file gets the memory-limit end and the lines of
  // finish.
  [[noreturn]] void endAtMemoryLimit();
  // Copies the pipe to the output file line by line up to the end of its
  // data, also after the solver has ended (a first SIGHUP, after which it
  // has WRITER_LINGER_SECONDS more), and ends with 0, or with 1 when the
  // file could not be opened, written or closed (BatchOutputFile reports
  // and counts that) or a second SIGHUP cut the copy (which it reports and
  // counts itself). A file-size limit makes a write fail, it does not end
  // the writer.
  [[noreturn]] void runWriter();

  // The number (1 to 13) of the first list for a profile, 0 for none:
  // FEQ by atom count (L1 above 1,000,000 down to L12 at most 10,000), FNE
  // L13. List 14 is the fallback.
  static int firstListNumber(const Property& property);
  // List n, 1 to 14.
  static CodeList sliceList(int n);
  static const int LIST_COUNT = 14;
  static const int FALLBACK_LIST = 14;

  // Sets a time option to a number of deciseconds, cut to the range of
  // +-LONGEST_TIME_LIMIT: a limit longer than that behaves as that long one.
  static void setTimeOption(Options& options, const char* name, long long deciseconds);
  // The longest time the time options take (more than six years).
  static const int LONGEST_TIME_LIMIT = Options::LONGEST_TIME;
  // How long a writer goes on copying after its solver has ended.
  static constexpr int WRITER_LINGER_SECONDS = 3;
  // The least time that the solver gives its writer to copy what is left,
  // also when the problem's time is up, when the batch has no overall
  // limit; with one, the writer has the time that the overall limit leaves.
  static constexpr int WRITER_GRACE_MILLISECONDS = 2000;
  // How long a writer that holds data may copy nothing, or stay stopped,
  // before it is cut.
  static constexpr int WRITER_STALL_MILLISECONDS = 2000;
  // What the report of a writer cut as stalled gives as the reason (the
  // exit handlers' report takes it as it is).
  static constexpr const char* WRITER_STALLED = "its writer was stopped or copied nothing for 2 s";
  static_assert(WRITER_STALL_MILLISECONDS == 2000, "the stall report names the bound");

  // How long the slice that won may stay stopped before it is ended: its
  // proof is in the output, and the problem must not wait for it.
  static constexpr int WINNER_STALL_MILLISECONDS = 2000;
  // How the solver's child table watches a slice (ended at the deadline,
  // in monotonic milliseconds) and the writer.
  static Lib::ChildTable::Watch sliceWatch(long long deadline);
  static Lib::ChildTable::Watch writerWatch();
  // Why the writer's end lost the output file (its exit code, its signal,
  // its stall, or its kill past its linger), written into reason where it
  // needs room there; null when it ended with exit code 0. Only system
  // calls: the exit handler uses it too.
  static constexpr size_t WRITER_LOSS_SIZE = 64;
  static const char* writerLoss(const Lib::ChildTable::End& end, char (&reason)[WRITER_LOSS_SIZE]);

protected:
  // The members of a problem whose solver reads its own includes.
  BatchProblem(int problemTimeLimit, const std::string& inputName, const std::string& outputName,
               const Property& property);

  // Steps of solve: restarting the clock and setting the problem's limit
  // and input file; parsing (skipping these include files); after the
  // problem is normalised, everything from the writer on.
  void startSolver();
  void parseProblem(NameList* skippedIncludes);
  // Adds the problem's units to property; the phase stays PROPERTY_SCANNING.
  void scanProblem();
  void normalize();
  [[noreturn]] void runSolver();
  // From here on this process is the solver whose exit handler ends its
  // children (see the class comment).
  void endChildrenAtExitOfThisProcess();

  BatchMode* batch;
  std::string inputName;
  std::string outputName;
  UnitList* units;
  Property property;
  pid_t writerPid;
  Lib::SharedPipe outputPipe;
  Lib::Stack<pid_t> runningSlices;
  SliceWatcher watcher;
  // When the batch's overall limit ends, in monotonic milliseconds;
  // NO_DEADLINE when the batch has none (the clocks: see the class).
  long long batchDeadline;
  static constexpr long long NO_DEADLINE = LLONG_MAX;
  bool writerReaped;
  // A delivery was cut: nothing more goes into the pipe.
  bool outputCut;

  // Delivers the text into the pipe; false when the delivery was cut (or
  // an earlier one was).
  bool deliverLines(const std::string& text);
  // The descriptor of the output channel (the pipe, or standard output
  // when none is set), with what its stream holds written out first.
  static int outputDescriptor();

private:
  // Milliseconds left of the problem's limit; a limit of 0 leaves all.
  static int remainingMilliseconds();
  // Once the watcher has a winner: ends every other running slice, passes
  // on the winner's output until it ends (ended: it has, and was reaped
  // already), waits for the writer and ends the solver with 0.
  [[noreturn]] void succeed(const Lib::ChildTable::End* ended);
  // The solver's side of its watcher: the pipe, until the batch's overall
  // limit, waiting for room with awaitPipeRoom; a cut is told by tellCut.
  SliceWatcher::Target sliceTarget();
  // How often a delivery that waits for room in the pipe looks at it.
  static constexpr int ROOM_LOOK_MILLISECONDS = 10;
  // SliceOutput::RoomWait for the pipe (context: the problem): false when
  // the writer ended (its end noted) or the deadline passed.
  static bool awaitPipeRoom(int descriptor, long long deadline, void* context);
  // Tells that the delivery was cut, for the reason: in the file where the
  // pipe takes the line at once, and as a lost file; nothing more goes
  // into the pipe.
  void tellCut(const std::string& reason, bool atLineStart);
  // Makes standard output the output channel, closes the write end and
  // waits for the writer, which then has copied everything, as long as
  // its clock (see the class) leaves.
  void closeOutputAndWaitForWriter();
  // Marks the writer reaped; an end other than exit code 0 loses the file.
  void noteWriterEnd(const Lib::ChildTable::End& end);

  // Removes the slice from runningSlices; false when it is none.
  bool forgetSlice(pid_t slice);
  // The exit handler of the solver (see the class comment); nothing in
  // any other process. Only system calls: it may run in a signal handler.
  static void endChildrenAtExit();
  void endChildren();
  // The problem of this process (the latest made) and the solver's
  // process, for endChildrenAtExit.
  static BatchProblem* solverProblem;
  static pid_t solverPid;
  // Reports the output file as lost, unless the writer has reported it.
  void loseOutput(const std::string& reason);

  int problemTimeLimit;
};

} // namespace CASC
} // namespace Shell

#endif
