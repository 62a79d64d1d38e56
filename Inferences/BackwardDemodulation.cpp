#include "Inferences/BackwardDemodulation.hpp"

#include <algorithm>

#include "Indexing/DemodulationSubtermIndex.hpp"
#include "Indexing/IndexManager.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/VariableNumbering.hpp"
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
  TermList lhs;
  BackwardDemodulation::Rewritable operator()(const TermQueryResult& r) const {
    return BackwardDemodulation::Rewritable(lhs, r);
  }
};

Kernel::Color colorOf(Clause* c) {
  if (c->color() == Kernel::COLOR_INVALID) {
    c->computeColor();
  }
  return c->color();
}

// The instance of rhs that goes with the instance t of lhs under subst,
// over the variables of t.
TermList rhsInstance(Indexing::ResultSubstitution& subst, TermList lhs, TermList rhs, TermList t) {
  if (subst.isIdentityOnResultWhenQueryBound()) {
    return subst.applyToBoundQuery(rhs);
  }
  // subst gives lhs over its own output variables: carry rhs over to t's
  // variables through the renaming of lhs.subst onto t.
  TermList lhsInstance = subst.applyToQuery(lhs);
  TermList rhsOutput = subst.applyToQuery(rhs);
  Kernel::VariableNumbering fromOutput;
  fromOutput.normalizeTermList(lhsInstance);
  Kernel::VariableNumbering fromT;
  fromT.normalizeTermList(t);
  Kernel::VariableNumbering toT;
  toT.makeInverse(fromT);
  return toT.applyToTermList(fromOutput.applyToTermList(rhsOutput));
}

// Whether rewriting t in the equation lit of d by rhs keeps d's
// simplification sound: the rewritten side must not be the larger side of
// a maximal equation, unless rhs is smaller than the other side.
bool passesRedundancyCheck(Clause* d, Literal* lit, TermList t, TermList rhs, Ordering& ordering) {
  if (!lit->isEquality() || (t != *lit->nthArgument(0) && t != *lit->nthArgument(1))) {
    return true;
  }
  TermList s = EqHelper::otherSide(lit, t);
  Ordering::Result againstOther = ordering.compareTerms(rhs, s);
  if (againstOther == Ordering::LESS || againstOther == Ordering::LESS_EQ) {
    return true;
  }
  Literal* rewritingEquation = Literal::createEquality(true, t, rhs);
  for (unsigned i = 0; i < d->length(); i++) {
    Literal* other = (*d)[i];
    if (other != lit && ordering.compareLiterals(rewritingEquation, other) == Ordering::LESS) {
      return true;
    }
  }
  return false;
}

} // namespace

void BackwardDemodulation::attach(Saturation::SaturationAlgorithm* salg) {
  BackwardSimplificationEngine::attach(salg);
  _index = static_cast<Indexing::DemodulationSubtermIndex*>(
      salg->getIndexManager()->request(Indexing::DEMODULATION_SUBTERM_INDEX));
}

void BackwardDemodulation::detach() {
  _index = nullptr;
  _salg->getIndexManager()->release(Indexing::DEMODULATION_SUBTERM_INDEX);
  BackwardSimplificationEngine::detach();
}

Lib::VirtualIterator<BackwardDemodulation::Rewritable> BackwardDemodulation::RewritableClausesFn::operator()(
    TermList lhs) const {
  return Lib::makeVirtual(
      Lib::MappingIterator<Indexing::TermQueryResultIterator, WithSideFn>(index->getInstances(lhs, true), WithSideFn{lhs}));
}

BackwardDemodulation::ResultFn::ResultFn(Clause* premise, ClauseSetHandle removed)
    : premise(premise), equation((*premise)[0]), removed(removed) {}

BwSimplificationRecord BackwardDemodulation::ResultFn::operator()(const Rewritable& rewritable) const {
  TermList lhs = rewritable.first;
  const TermQueryResult& instance = rewritable.second;
  Clause* d = instance.clause;
  Literal* lit = instance.literal;
  TermList t = instance.term;

  if ((colorOf(premise) | colorOf(d)) == Kernel::COLOR_INVALID || d == premise || removed->multiplicity(d) != 0) {
    return BwSimplificationRecord();
  }
  TermList rhs = rhsInstance(*instance.substitution, lhs, EqHelper::otherSide(equation, lhs), t);
  Ordering& ordering = *Ordering::globalInstance();
  if (ordering.compareTerms(t, rhs) != Ordering::GREATER) {
    return BwSimplificationRecord();
  }
  if (Lib::globalContext.options->demodulationRedundancyCheck() &&
      !passesRedundancyCheck(d, lit, t, rhs, ordering)) {
    return BwSimplificationRecord();
  }

  Literal* rewritten = EqHelper::replace(lit, t, rhs);
  Shell::Statistics& statistics = *Lib::globalContext.statistics;
  if (rewritten->isEquality() && rewritten->polarity() && *rewritten->nthArgument(0) == *rewritten->nthArgument(1)) {
    statistics.backwardDemodulationsToEqTaut++;
    removed->insert(d);
    return BwSimplificationRecord(d, nullptr);
  }

  unsigned length = d->length();
  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::BACKWARD_DEMODULATION, premise, d);
  Kernel::Unit::InputType inputType = std::max(premise->inputType(), d->inputType());
  Clause* result = new (length) Clause(length, inputType, inference);
  (*result)[0] = rewritten;
  // Only the rewritten occurrence gives way, so that a literal standing
  // twice in d still fills the clause.
  unsigned next = 1;
  bool skipped = false;
  for (unsigned i = 0; i < length; i++) {
    Literal* other = (*d)[i];
    if (!skipped && other == lit) {
      skipped = true;
      continue;
    }
    (*result)[next++] = other;
  }
  result->setAge(d->age());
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
  ClauseSetHandle removed(new ClauseSet());
  Lib::FilteredIterator<Records, RemovedIsNonzeroFn> records(
      Records(Rewritables(SideInstances(EqHelper::demodulationLhsSides((*premise)[0]), RewritableClausesFn(_index))),
              ResultFn(premise, removed)),
      RemovedIsNonzeroFn());
  simplifications = Lib::getPersistentIterator(records);
}

} // namespace Inferences
