/*
 * Resolves a new unit clause against indexed unit clauses and offers each resulting empty clause
 * until the performer gives the new clause up. The index is requested after the base class
 * attaches and released before it detaches, so perform belongs between those two calls.
 */
#include "Inferences/RefutationSeekerFSE.hpp"

#include <algorithm>

#include "Indexing/IndexType.hpp"
#include "Indexing/UnitClauseSimplifyingLiteralIndex.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Lib/GlobalContext.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;

void RefutationSeekerFSE::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
}

void RefutationSeekerFSE::detach() {
  releaseIndex(_index, Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
  ForwardSimplificationEngine::detach();
}

void RefutationSeekerFSE::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  if (cl->length() != 1) {
    return;
  }
  Indexing::SLQueryResultIterator partners = _index->getUnifications((*cl)[0], true, false);
  while (partners.hasNext()) {
    Clause* unit = partners.next().clause;
    // A refused partner is passed over before an inference or a clause is allocated for it.
    if (!performer->willPerform(unit)) {
      continue;
    }
    Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::RESOLUTION, cl, unit);
    Clause* refutation = new (0) Clause(0, std::max(cl->inputType(), unit->inputType()), inference);
    refutation->setAge(cl->age());
    Lib::globalContext.statistics->resolution++;
    performer->performWithPremises(unit, refutation);
    // Once the new clause is given up, further partners have nothing left to replace.
    if (!performer->clauseKept()) {
      return;
    }
  }
}

} // namespace Inferences
