// Saturates a DIMACS clause set as first-order clauses: DIMACS variable k
// becomes the nullary predicate vk. Options come from the command line as
// for the prover (the file as --input_file); prints the statistics'
// "Termination reason: " line. A test-only tool, not installed.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/System.hpp"
#include "SAT/DimacsIO.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/CommandLine.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace {

void onResyncTimer(int) {
  int savedErrno = errno;
  Lib::MilliClock::resync();
  errno = savedErrno;
}

// The clock counts its SIGALRM ticks, and ticks that come due while the
// process waits for a processor merge into one; on a busy machine the
// count falls behind the wall clock and a long BDD operation, which does
// not resynchronise it, runs far past the time limit. A wall-clock timer
// brings the count up to date ten times a second, so that the tick ends
// the run at its time limit.
void startResyncTimer() {
  struct sigaction action = {};
  action.sa_handler = &onResyncTimer;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGALRM);
  action.sa_flags = SA_RESTART;
  sigaction(SIGVTALRM, &action, nullptr);
  struct sigevent event = {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGVTALRM;
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
    return;
  }
  struct itimerspec period = {};
  period.it_interval.tv_nsec = 100000000;
  period.it_value.tv_nsec = 100000000;
  timer_settime(timer, 0, &period, nullptr);
}

Kernel::Clause* toClause(SAT::SATClause* sc) {
  Lib::Stack<Kernel::Literal*> literals;
  for (unsigned i = 0; i < sc->length(); i++) {
    bool added;
    unsigned p = Lib::globalContext.signature->addPredicate("v" + std::to_string((*sc)[i].var()), 0, added);
    literals.push(Kernel::Literal::create(p, 0, (*sc)[i].isPositive(), false, nullptr));
  }
  return Kernel::Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
}

} // namespace

int main(int argc, char* argv[]) {
  using Lib::globalContext;
  System::setSignalHandlers();
  try {
    globalContext.startRun();
    Shell::CommandLine(argc, argv).interpret(*globalContext.options);
    unsigned maxVar = 0;
    SAT::SATClauseIterator satClauses = SAT::DimacsIO::readClauses(globalContext.options->inputFile().c_str(), maxVar);
    Lib::Stack<Kernel::Clause*> clauses;
    while (satClauses.hasNext()) {
      clauses.push(toClause(satClauses.next()));
    }
    startResyncTimer();
    Saturation::SaturationRun::runOnClauses(
        Kernel::ClauseIterator(new Lib::ProxyIterator<Kernel::Clause*, Lib::Stack<Kernel::Clause*>::Iterator>(
            Lib::Stack<Kernel::Clause*>::Iterator(clauses))));
  } catch (const Lib::Exception& exception) {
    exception.report(std::cout);
    std::cout << std::flush;
    System::exitNow(1);
  }
  std::ostringstream report;
  globalContext.statistics->print(report);
  std::string text = report.str();
  size_t at = text.find("Termination reason: ");
  std::cout << text.substr(at, text.find('\n', at) + 1 - at) << std::flush;
  System::exitNow(0);
}
