/*
 * Resolves away selected negative equalities by unifying their two sides. generate filters the
 * selected literals and maps them through ResultFn, which returns a shorter clause or null; the
 * outer filter skips the nulls, so the caller sees finished clauses only.
 */
#include "Inferences/EqualityResolution.hpp"

#include "Inferences/ConclusionLiterals.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/ArrayishObjectIterator.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/NonzeroFn.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::RobSubstitution;

bool EqualityResolution::IsNegativeEqualityFn::operator()(Literal* l) const {
  return l->isEquality() && !l->polarity();
}

EqualityResolution::ResultFn::ResultFn(Clause* premise) : premise(premise), length(premise->length()) {}

Clause* EqualityResolution::ResultFn::operator()(Literal* lit) const {
  static RobSubstitution subst;
  subst.reset();
  // Both sides share variable index 0, as they belong to one literal. Example: x != a | p(x) binds
  // x to a and gives p(a), while f(a) != f(b) has no unifier and gives null.
  if (!subst.unify(*lit->nthArgument(0), 0, *lit->nthArgument(1), 0)) {
    return nullptr;
  }

  Inference* inference = new Kernel::Inference1(Inference::EQUALITY_RESOLUTION, premise);
  // A premise of length 1 gives length 0, the empty clause.
  unsigned newLength = length - 1;
  Clause* result = new (newLength) Clause(newLength, premise->inputType(), inference);
  copyInstanceWithout(premise, lit, subst, result, 0);
  result->setAge(premise->age() + 1);
  Lib::globalContext.statistics->equalityResolution++;
  return result;
}

ClauseIterator EqualityResolution::generate(Clause* premise) {
  // This also keeps ResultFn away from length 0, where the unsigned length - 1 would wrap.
  if (premise->length() == 0) {
    return ClauseIterator::getEmpty();
  }
  typedef Lib::ArrayishObjectIterator<Clause> Selected;
  typedef Lib::FilteredIterator<Selected, IsNegativeEqualityFn> Candidates;
  typedef Lib::MappingIterator<Candidates, ResultFn> Results;
  return Lib::makeVirtual(Lib::FilteredIterator<Results, Lib::NonzeroFn>(
      Results(Candidates(Selected(*premise, premise->selected()), IsNegativeEqualityFn()), ResultFn(premise)),
      Lib::NonzeroFn()));
}

} // namespace Inferences
