#ifndef KERNEL_SATCHECKEDBDDCONJUNCTION_HPP
#define KERNEL_SATCHECKEDBDDCONJUNCTION_HPP

#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDToCNF.hpp"
#include "SAT/TWLSolver.hpp"

namespace Kernel {

// The conjunction of a growing set of BDD nodes, kept as SAT clauses in an
// incremental solver instead of as a conjoined BDD.
//
// Invariants: the solver holds the clauses of every node added while the
// conjunction was not known false, and every name definition the clausifier
// made for them; once _isFalse is set it stays set and nothing more is
// clausified or solved.
//
// addNode shares a function-local clause stack: it is not re-entrant.
class SATCheckedBDDConjunction {
public:
  // Clausifies with the options sat_solver_with_subsumption_resolution and
  // sat_solver_with_naming of the global options.
  SATCheckedBDDConjunction();
  SATCheckedBDDConjunction(const SATCheckedBDDConjunction&) = delete;
  SATCheckedBDDConjunction& operator=(const SATCheckedBDDConjunction&) = delete;

  // Adds a node of the process-wide manager to the conjunction. May throw
  // Lib::TimeLimitExceededException from the solver, leaving isFalse alone.
  void addNode(BDDNode* node);

  // Whether the conjunction of the nodes added so far is unsatisfiable.
  bool isFalse() const { return _isFalse; }

private:
  bool _isFalse;
  BDDToCNF _clausifier;
  SAT::TWLSolver _solver;
};

} // namespace Kernel

#endif
