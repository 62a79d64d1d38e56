/*
 * Solves one batch problem in its process: it starts the solver, parses, scans and normalises,
 * then runs.
 */
#include "Shell/CASC/SimpleBatchProblem.hpp"

#include "Lib/TimeCounters.hpp"
#include "Shell/CASC/SimpleBatchMode.hpp"

namespace Shell {
namespace CASC {

SimpleBatchProblem::SimpleBatchProblem(SimpleBatchMode* batch, const std::string& inputName,
                                       const std::string& outputName)
    : BatchProblem(batch->problemTimeLimit, inputName, outputName, Property()), simpleBatch(batch) {}

void SimpleBatchProblem::solve() {
  startSolver();
  parseProblem(nullptr);
  {
    // The block destroys this counter before runSolver, which does not come back to do it.
    Lib::TimeCounters preprocessing(Lib::TimeCounters::PREPROCESSING);
    scanProblem();
    normalize();
  }
  runSolver();
}

} // namespace CASC
} // namespace Shell
