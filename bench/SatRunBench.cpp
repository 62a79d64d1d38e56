// Saturation on propositional problems against the SAT solver. Satrun: what
// the satrun test tool does with the default options (read a DIMACS file,
// make each variable k a nullary predicate vk, saturate with
// SaturationRun::runOnClauses); TWLSolver: the same file read and solved
// by SAT::TWLSolver directly. One iteration does every instance of the
// family (uf50: satisfiable, uuf50: unsatisfiable, from the shared
// benchmark folder); each instance runs in a child process on both sides,
// since a proof attempt needs a fresh process, and every answer is checked
// against sat.tsv. The time is the children's processor time (user and
// system, from wait4), so that a busy machine does not blur the ratio. "ratio BM_Satrun/BM_TWLSolver/<family>/manual_time" after the run is
// how many times the saturation takes the solver's time. SolveOnly: the
// solver's search alone, in this process, over clauses read beforehand:
// the part of the TWLSolver time that is not reading and the child; its CPU
// column is the one to compare on a busy machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"
#include "PairedReporter.hpp"
#include "SAT/DimacsIO.hpp"
#include "SAT/TWLSolver.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace {

const std::string kFolder = std::string(TALVORO_BENCH_DIR) + "/sat/";

// Exit codes of a child: the answer, or something else.
enum Answer { UNSAT = 10, SAT = 11, NO_ANSWER = 12 };

struct Instance {
  std::string path;
  Answer expected;
};

// The instances of one family listed in sat.tsv.
std::vector<Instance> family(const std::string& name) {
  std::vector<Instance> instances;
  std::ifstream list(kFolder + "sat.tsv");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string file, expected, vars, clauses, familyName;
    std::getline(fields, file, '\t');
    std::getline(fields, expected, '\t');
    std::getline(fields, vars, '\t');
    std::getline(fields, clauses, '\t');
    std::getline(fields, familyName, '\t');
    if (familyName == name && (expected == "SAT" || expected == "UNSAT")) {
      instances.push_back({kFolder + file, expected == "SAT" ? SAT : UNSAT});
    }
  }
  return instances;
}

std::vector<SAT::SATClause*> readInstance(const std::string& path, unsigned& maxVar) {
  SAT::SATClauseIterator read = SAT::DimacsIO::readClauses(path.c_str(), maxVar);
  std::vector<SAT::SATClause*> clauses;
  while (read.hasNext()) {
    clauses.push_back(read.next());
  }
  return clauses;
}

Kernel::Clause* toClause(SAT::SATClause* sc) {
  Lib::Stack<Kernel::Literal*> literals;
  for (unsigned i = 0; i < sc->length(); i++) {
    unsigned p = Lib::globalContext.signature->addPredicate("v" + std::to_string((*sc)[i].var()), 0);
    literals.push(Kernel::Literal::create(p, 0, (*sc)[i].isPositive(), false, nullptr));
  }
  return Kernel::Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
}

Answer saturate(const std::string& path) {
  Lib::globalContext.options->setByLongName("time_limit", "0");
  unsigned maxVar = 0;
  Lib::Stack<Kernel::Clause*> clauses;
  for (SAT::SATClause* sc : readInstance(path, maxVar)) {
    clauses.push(toClause(sc));
  }
  Saturation::SaturationRun::runOnClauses(
      Kernel::ClauseIterator(new Lib::ProxyIterator<Kernel::Clause*, Lib::Stack<Kernel::Clause*>::Iterator>(
          Lib::Stack<Kernel::Clause*>::Iterator(clauses))));
  switch (Lib::globalContext.statistics->terminationReason) {
  case Shell::Statistics::REFUTATION:
    return UNSAT;
  case Shell::Statistics::SATISFIABLE:
    return SAT;
  default:
    return NO_ANSWER;
  }
}

Answer solveClauses(const std::vector<SAT::SATClause*>& clauses, unsigned maxVar) {
  SAT::SATClauseList* list = nullptr;
  for (SAT::SATClause* c : clauses) {
    SAT::SATClauseList::push(c, list);
  }
  SAT::TWLSolver solver;
  solver.ensureVarCount(maxVar + 1);
  solver.addClauses(Lib::makeVirtual<SAT::SATClause*>(SAT::SATClauseList::Iterator(list)));
  Answer answer = solver.status == SAT::TWLSolver::SATISFIABLE ? SAT : UNSAT;
  SAT::SATClauseList::destroy(list);
  return answer;
}

Answer solve(const std::string& path) {
  unsigned maxVar = 0;
  std::vector<SAT::SATClause*> clauses = readInstance(path, maxVar);
  return solveClauses(clauses, maxVar);
}

// Runs the answer of one instance in a child and returns it; adds the
// child's processor seconds to seconds.
Answer inChild(Answer (*answer)(const std::string&), const std::string& path, double& seconds) {
  pid_t pid = fork();
  if (pid == 0) {
    Answer a = NO_ANSWER;
    try {
      a = answer(path);
    } catch (...) {
    }
    _exit(a);
  }
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? static_cast<Answer>(WEXITSTATUS(status)) : NO_ANSWER;
}

// The family's instances; none (and the benchmark skipped) without them.
std::vector<Instance> instancesOrSkip(benchmark::State& state, const std::string& name) {
  std::vector<Instance> instances = family(name);
  if (instances.empty()) {
    state.SkipWithError(("no instances of " + name + " in " + kFolder).c_str());
  }
  return instances;
}

void runFamily(benchmark::State& state, Answer (*answer)(const std::string&), const std::string& name) {
  std::vector<Instance> instances = instancesOrSkip(state, name);
  if (instances.empty()) {
    return;
  }
  for (auto _ : state) {
    double seconds = 0;
    for (const Instance& instance : instances) {
      Answer got = inChild(answer, instance.path, seconds);
      if (got != instance.expected) {
        state.SkipWithError(("wrong or no answer on " + instance.path).c_str());
        return;
      }
    }
    state.SetIterationTime(seconds);
  }
  state.counters["instances"] = static_cast<double>(instances.size());
}

void BM_Satrun(benchmark::State& state, const char* name) { runFamily(state, &saturate, name); }
void BM_TWLSolver(benchmark::State& state, const char* name) { runFamily(state, &solve, name); }

void BM_SolveOnly(benchmark::State& state, const char* name) {
  std::vector<Instance> instances = instancesOrSkip(state, name);
  if (instances.empty()) {
    return;
  }
  for (auto _ : state) {
    for (const Instance& instance : instances) {
      state.PauseTiming();
      unsigned maxVar = 0;
      std::vector<SAT::SATClause*> clauses = readInstance(instance.path, maxVar);
      state.ResumeTiming();
      Answer got = solveClauses(clauses, maxVar);
      state.PauseTiming();
      for (SAT::SATClause* c : clauses) {
        SAT::SATClause::destroy(c);
      }
      state.ResumeTiming();
      if (got != instance.expected) {
        state.SkipWithError(("wrong answer on " + instance.path).c_str());
        return;
      }
    }
  }
}
BENCHMARK_CAPTURE(BM_SolveOnly, uf50, "uf50")->Name("BM_SolveOnly/uf50")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOnly, uuf50, "uuf50")->Name("BM_SolveOnly/uuf50")->Unit(benchmark::kMillisecond);
// Families where the search, not reading, takes the time: many conflicts
// (pigeonhole), long watch lists (sudoku) and deeper random search (uf150).
BENCHMARK_CAPTURE(BM_SolveOnly, pigeonhole, "pigeonhole")
    ->Name("BM_SolveOnly/pigeonhole")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOnly, sudoku, "sudoku")->Name("BM_SolveOnly/sudoku")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveOnly, uf150, "uf150")->Name("BM_SolveOnly/uf150")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Satrun, uf50, "uf50")->Name("BM_Satrun/uf50")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TWLSolver, uf50, "uf50")->Name("BM_TWLSolver/uf50")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Satrun, uuf50, "uuf50")->Name("BM_Satrun/uuf50")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TWLSolver, uuf50, "uuf50")
    ->Name("BM_TWLSolver/uuf50")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

PAIRED_BENCHMARK_MAIN("BM_TWLSolver", "BM_Satrun")
