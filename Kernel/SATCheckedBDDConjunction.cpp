/*
 * Turns each added BDD node into clauses for an incremental solver and sets a lasting flag once
 * the solver reports a contradiction. Constant nodes never reach the solver: true adds nothing,
 * and false sets the flag at once.
 */
#include "Kernel/SATCheckedBDDConjunction.hpp"

#include "Kernel/BDDManager.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

using Lib::Stack;
using SAT::SATClause;

SATCheckedBDDConjunction::SATCheckedBDDConjunction()
    : _isFalse(false),
      _clausifier(Lib::globalContext.options->satSolverWithSubsumptionResolution(),
                  Lib::globalContext.options->satSolverWithNaming()) {}

void SATCheckedBDDConjunction::addNode(BDDNode* node) {
  if (_isFalse) {
    return;
  }
  BDDManager* manager = BDDManager::instance();
  if (manager->isTrue(node)) {
    return;
  }
  if (manager->isFalse(node)) {
    _isFalse = true;
    return;
  }

  static Stack<SATClause*> clauses(8);
  {
    Lib::TimeCounters counter(Lib::TimeCounters::BDD_CLAUSIFICATION);
    clauses.reset();
    _clausifier.clausify(node, clauses);
  }
  {
    Lib::TimeCounters counter(Lib::TimeCounters::SAT_SOLVER);
    // Clausifying a node can bring in new variables, so the solver's variable count is raised
    // before it receives clauses that may mention them.
    _solver.ensureVarCount(_clausifier.varCount());
    _solver.addClauses(SAT::SATClauseIterator(
        new Lib::ProxyIterator<SATClause*, Stack<SATClause*>::Iterator>(Stack<SATClause*>::Iterator(clauses))));
  }
  if (_solver.status == SAT::TWLSolver::UNSATISFIABLE) {
    _isFalse = true;
  }
}

} // namespace Kernel
