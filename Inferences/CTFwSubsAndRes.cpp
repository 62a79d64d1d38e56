/*
 * Simplifies a clause using the clauses that the index reports against it: a subsumer removes it,
 * a resolution partner replaces it with a copy one literal shorter. The index must be in place
 * before perform, which queries it without a null test. perform draws the results one by one and
 * leaves each verdict to the performer.
 */
#include "Inferences/CTFwSubsAndRes.hpp"

#include <algorithm>

#include "Indexing/ClauseSubsumptionIndex.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/QueryResults.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;

void CTFwSubsAndRes::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::CODE_TREE_SUBSUMPTION_INDEX);
}

void CTFwSubsAndRes::detach() {
  releaseIndex(_index, Indexing::CODE_TREE_SUBSUMPTION_INDEX);
  ForwardSimplificationEngine::detach();
}

Clause* CTFwSubsAndRes::buildResolvent(Clause* cl, unsigned resolvedLiteral, Clause* premise) {
  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::SUBSUMPTION_RESOLUTION, cl, premise);
  Kernel::Unit::InputType inputType = std::max(cl->inputType(), premise->inputType());
  unsigned length = cl->length();
  Clause* result = new (length - 1) Clause(length - 1, inputType, inference);
  unsigned next = 0;
  // With three literals and resolvedLiteral 1, literals 0 and 2 land in places 0 and 1; a
  // one-literal cl gives the empty clause.
  for (unsigned i = 0; i < length; i++) {
    if (i != resolvedLiteral) {
      (*result)[next++] = (*cl)[i];
    }
  }
  result->setAge(cl->age());
  return result;
}

void CTFwSubsAndRes::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  if (cl->length() == 0) {
    return;
  }
  Lib::TimeCounters tc(Lib::TimeCounters::FORWARD_SUBSUMPTION);
  // Must precede the loop: marks left by an earlier pass would make hasAux skip premises not yet
  // examined.
  Clause::raiseAuxPassStamp();
  Shell::Statistics& statistics = *Lib::globalContext.statistics;

  Indexing::ClauseSResResultIterator results = _index->getSubsumingOrSResolvingClauses(cl, _subsumptionResolution);
  while (results.hasNext()) {
    Indexing::ClauseSResQueryResult result = results.next();
    Clause* premise = result.clause;
    if (premise->hasAux()) {
      continue;
    }
    // Marked before the performer is asked: a declined premise is not
    // asked about again in this call either.
    premise->setAux(nullptr);
    // Asked before buildResolvent runs, so a declined premise allocates no clause.
    if (!performer->willPerform(premise)) {
      continue;
    }
    if (result.resolved) {
      performer->performWithPremises(premise, buildResolvent(cl, result.resolvedQueryLiteral, premise));
      statistics.forwardSubsumptionResolution++;
    } else {
      performer->performWithPremises(premise, nullptr);
      statistics.forwardSubsumed++;
    }
    // While the performer keeps cl, the next premise is tried; otherwise the remaining results are
    // dropped undrawn.
    if (!performer->clauseKept()) {
      return;
    }
  }
}

} // namespace Inferences
