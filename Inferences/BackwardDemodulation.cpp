/*
 * Turns one positive unit equation into a list of clause replacements through a chain of
 * iterators. perform feeds the demodulator sides to RewritableClausesFn, which looks up their
 * instances in the index; ResultFn tests each instance and builds the rewritten clause, and
 * RemovedIsNonzeroFn drops the empty records. The set of clauses already given a record is shared
 * along the way, so the order in which instances arrive decides which rewriting a clause gets.
 * attach must have requested the index before perform runs.
 */
#include "Inferences/BackwardDemodulation.hpp"

#include <algorithm>

#include "Indexing/DemodulationSubtermIndex.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Inferences/ConclusionLiterals.hpp"
#include "Inferences/DemodulationSteps.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/PersistentIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::TermQueryResult;
using Kernel::Clause;
using Kernel::EqHelper;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::TermList;

namespace {

// Pairs each instance with the side it is an instance of.
struct WithSideFn {
  // Kept with each instance because ResultFn needs the matched side to find the other side of the
  // equation.
  TermList lhs;
  BackwardDemodulation::Rewritable operator()(const TermQueryResult& r) const {
    return BackwardDemodulation::Rewritable(lhs, r);
  }
};

Kernel::Color colorOf(Clause* c) {
  // The colour is computed on first use; until then it reads COLOR_INVALID, which the test in
  // ResultFn would take for a clash.
  if (c->color() == Kernel::COLOR_INVALID) {
    c->computeColor();
  }
  return c->color();
}

} // namespace

void BackwardDemodulation::attach(Saturation::SaturationAlgorithm* salg) {
  BackwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::DEMODULATION_SUBTERM_INDEX);
}

void BackwardDemodulation::detach() {
  releaseIndex(_index, Indexing::DEMODULATION_SUBTERM_INDEX);
  BackwardSimplificationEngine::detach();
}

Lib::VirtualIterator<BackwardDemodulation::Rewritable> BackwardDemodulation::RewritableClausesFn::operator()(
    TermList lhs) const {
  return Lib::makeVirtual(
      Lib::MappingIterator<Indexing::TermQueryResultIterator, WithSideFn>(index->getInstances(lhs, true), WithSideFn{lhs}));
}

// Reads the first literal as the equation, so the premise must be the unit equation that perform
// has checked.
BackwardDemodulation::ResultFn::ResultFn(Clause* premise, ClauseSetHandle removed)
    : premise(premise), equation((*premise)[0]), removed(removed) {}

BwSimplificationRecord BackwardDemodulation::ResultFn::operator()(const Rewritable& rewritable) const {
  TermList lhs = rewritable.first;
  const TermQueryResult& instance = rewritable.second;
  Clause* d = instance.clause;
  Literal* lit = instance.literal;
  TermList t = instance.term;

  // A clause enters removed only once it yields a record, so after a failed instance a later one
  // in the same clause still gets its chance.
  if ((colorOf(premise) | colorOf(d)) == Kernel::COLOR_INVALID || d == premise || removed->multiplicity(d) != 0) {
    return BwSimplificationRecord();
  }
  TermList rhs = demodulatorRhsInstance(*instance.substitution, false, lhs, EqHelper::otherSide(equation, lhs), t);
  Ordering& ordering = *Ordering::globalInstance();
  // The order is tested on the instance, since the equation itself may have no fixed direction:
  // with f(x,y) = f(y,x), f(b,a) becomes f(a,b) only if f(b,a) is the greater.
  if (ordering.compareTerms(t, rhs) != Ordering::GREATER) {
    return BwSimplificationRecord();
  }
  if (Lib::globalContext.options->demodulationRedundancyCheck() &&
      !passesRedundancyCheck(d, lit, t, rhs, ordering)) {
    return BwSimplificationRecord();
  }

  Literal* rewritten = EqHelper::replace(lit, t, rhs);
  Shell::Statistics& statistics = *Lib::globalContext.statistics;
  // With f(x) = x, a literal f(a) = a turns into a = a, which makes the whole clause true, so d
  // goes and nothing replaces it.
  if (rewritten->isEquality() && rewritten->polarity() && *rewritten->nthArgument(0) == *rewritten->nthArgument(1)) {
    statistics.backwardDemodulationsToEqTaut++;
    removed->insert(d);
    return BwSimplificationRecord(d, nullptr);
  }

  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::BACKWARD_DEMODULATION, premise, d);
  // Only the rewritten occurrence gives way, so that a literal standing
  // twice in d still fills the clause.
  Clause* result = withLiteralReplaced(d, lit, rewritten, inference, std::max(premise->inputType(), d->inputType()));
  statistics.backwardDemodulations++;
  removed->insert(d);
  return BwSimplificationRecord(d, result);
}

void BackwardDemodulation::perform(Clause* premise, BwSimplificationRecordIterator& simplifications) {
  if (premise->length() != 1 || !(*premise)[0]->isEquality() || !(*premise)[0]->polarity()) {
    simplifications = BwSimplificationRecordIterator::getEmpty();
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::BACKWARD_DEMODULATION);
  typedef Lib::MappingIterator<Lib::VirtualIterator<TermList>, RewritableClausesFn> SideInstances;
  typedef Lib::FlatteningIterator<SideInstances> Rewritables;
  typedef Lib::MappingIterator<Rewritables, ResultFn> Records;
  // The functors are copied into the iterators, so they share the set through a handle; separate
  // sets would allow two records for one clause.
  ClauseSetHandle removed(new ClauseSet());
  Lib::FilteredIterator<Records, RemovedIsNonzeroFn> records(
      Records(Rewritables(SideInstances(EqHelper::demodulationLhsSides((*premise)[0]), RewritableClausesFn(_index))),
              ResultFn(premise, removed)),
      RemovedIsNonzeroFn());
  simplifications = Lib::getPersistentIterator(records);
}

} // namespace Inferences
