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
  if (options.splitGoalOnly()) {
    return cl->inputType() == Clause::CONJECTURE;
  }
  return true;
}

void Splitter::joinSharedVariables(Kernel::Literal* l, int index, Lib::IntDisjointSets& sets,
                                   VariableMap& firstMet) {
  Kernel::VariableIterator variables(l);
  while (variables.hasNext()) {
    int first;
    if (!firstMet.mapOrGet(variables.next().var(), index, first) && first != index) {
      sets.merge(first, index);
    }
  }
}

void Splitter::VariableMap::reset() {
  if (++_stamp == 0) {
    // After 2^32 - 1 clauses old stamps could match again: clear them.
    for (Cell& cell : _cells) {
      cell.stamp = 0;
    }
    _stamp = 1;
  }
}

bool Splitter::splitPositive() { return Lib::globalContext.options->splitPositive(); }

} // namespace Saturation
