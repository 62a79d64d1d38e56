/*
 * Produces factors by running over pairs of literal positions, expanding a pair into its unifiers
 * and turning each unifier into a clause. The stages share one substitution, so ResultsFn must
 * read the bindings before the unifier iterator advances. There is no null filter, because a pair
 * that does not unify simply contributes no elements.
 */
#include "Inferences/Factoring.hpp"

#include "Inferences/ConclusionLiterals.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/Combination2Iterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::RobSubstitution;

namespace {

// Pairs each unifier with the literal that the factor leaves out.
struct WithDroppedFn {
  Literal* dropped;
  Factoring::Unification operator()(RobSubstitution* subst) const { return Factoring::Unification(dropped, subst); }
};

} // namespace

Lib::VirtualIterator<Factoring::Unification> Factoring::UnificationsFn::operator()(
    std::pair<unsigned, unsigned> positions) const {
  Literal* kept = (*premise)[positions.first];
  Literal* dropped = (*premise)[positions.second];
  return Lib::makeVirtual(Lib::MappingIterator<Lib::VirtualIterator<RobSubstitution*>, WithDroppedFn>(
      subst->unifiers(kept, 0, dropped, 0, false), WithDroppedFn{dropped}));
}

Factoring::ResultsFn::ResultsFn(Clause* premise) : premise(premise), length(premise->length()) {}

// Example: p(x) | p(a) | q(x) with the first two literals paired binds x to a, drops p(a) and
// gives p(a) | q(a).
Clause* Factoring::ResultsFn::operator()(const Unification& unification) const {
  Inference* inference = new Kernel::Inference1(Inference::FACTORING, premise);
  unsigned newLength = length - 1;
  Clause* result = new (newLength) Clause(newLength, premise->inputType(), inference);
  copyInstanceWithout(premise, unification.first, *unification.second, result, 0);
  result->setAge(premise->age() + 1);
  Lib::globalContext.statistics->factoring++;
  return result;
}

ClauseIterator Factoring::generate(Clause* premise) {
  unsigned length = premise->length();
  unsigned selected = premise->selected();
  if (length <= 1) {
    return ClauseIterator::getEmpty();
  }
  // With one selected literal, position 0 is the kept literal of every pair, so this test settles
  // the whole call. Clauses with more selected literals are not tested this way.
  if (selected == 1 && Kernel::LiteralSelector::countsAsNegative((*premise)[0])) {
    return ClauseIterator::getEmpty();
  }
  // Allocated per call and held through smart pointers by the functor copies, so several returned
  // iterators can be live at once without disturbing each other's bindings.
  SubstitutionHandle subst(new RobSubstitution());
  typedef Lib::MappingIterator<Lib::Combination2Iterator<unsigned>, UnificationsFn> PairUnifications;
  typedef Lib::FlatteningIterator<PairUnifications> Unifications;
  // With 2 selected literals out of 3, the pairs are (0,1), (0,2) and (1,2).
  PairUnifications pairs(Lib::Combination2Iterator<unsigned>(selected, length), UnificationsFn(premise, subst));
  return Lib::makeVirtual(Lib::MappingIterator<Unifications, ResultsFn>(Unifications(std::move(pairs)), ResultsFn(premise)));
}

} // namespace Inferences
