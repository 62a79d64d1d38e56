/*
 * Supplies the default hooks of a splitter and the helpers its subclasses share. A reduction with
 * one premise is forwarded to the sequence form through a virtual call, so a subclass that
 * overrides only that form sees both kinds.
 */
#include "Saturation/Splitter.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/IntDisjointSets.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Shell/Options.hpp"

namespace Saturation {

using Kernel::Clause;

bool Splitter::handleEmptyClause(Clause*) { return false; }

void Splitter::onClauseReduction(Clause* cl, Clause* premise, Clause* replacement) {
  if (!premise) {
    return;
  }
  onClauseReduction(cl, Kernel::ClauseIterator(new Lib::ProxyIterator<Clause*, Lib::SingletonIterator<Clause*>>(
                                                   Lib::SingletonIterator<Clause*>(premise))), replacement);
}

void Splitter::onClauseReduction(Clause*, Kernel::ClauseIterator, Clause*) {}

void Splitter::onNewClause(Clause*) {}

void Splitter::onAllProcessed() {}

bool Splitter::canSplit(Clause* cl) {
  const Shell::Options& options = *Lib::globalContext.options;
  if (options.splitInputOnly() && !cl->isInput()) {
    return false;
  }
  // Reached only after the input test has passed, so with both options set a clause must be an
  // input clause and a conjecture.
  if (options.splitGoalOnly()) {
    return cl->inputType() == Clause::CONJECTURE;
  }
  return true;
}

void Splitter::joinSharedVariables(Kernel::Literal* l, int index, Lib::IntDisjointSets& sets,
                                   Lib::DHMap<unsigned, int>& firstMet) {
  // For p(X), q(X,Y), r(Y), s(Z) at indexes 0 to 3, X merges 0 with 1 and Y merges 1 with 2,
  // giving the groups {0,1,2} and {3}.
  Kernel::VariableIterator variables(l);
  while (variables.hasNext()) {
    unsigned v = variables.next().var();
    int j;
    if (!firstMet.find(v, j)) {
      j = index;
      firstMet.insert(v, j);
    }
    if (j != index) {
      sets.merge(j, index);
    }
  }
}

bool Splitter::splitPositive() { return Lib::globalContext.options->splitPositive(); }

} // namespace Saturation
