/*
 * Builds equality factors through a chain of nested iterators that do their work as the caller
 * draws results. generate takes the positive equalities among the selected literals, splits them
 * into oriented sides and pairs those with the sides of the other positive equalities. ResultFn
 * turns a pair into a clause, or into null when a test fails, and the outermost filter drops the
 * nulls.
 */
#include "Inferences/EqualityFactoring.hpp"

#include "Inferences/ConclusionLiterals.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/ArrayishObjectIterator.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/NonzeroFn.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::EqHelper;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::RobSubstitution;
using Kernel::TermList;

namespace {

typedef EqualityFactoring::LiteralSide LiteralSide;
typedef EqualityFactoring::Candidate Candidate;
typedef Lib::ArrayishObjectIterator<Clause> Literals;

// Pairs each side of an equality with the equality.
struct WithLiteralFn {
  Literal* literal;
  LiteralSide operator()(TermList side) const { return LiteralSide(literal, side); }
};

// The pairs (equality, side) for each side of the equality that `sides`
// gives for it.
template <Lib::VirtualIterator<TermList> (*sides)(Literal*)>
struct SidesFn {
  Lib::MappingIterator<Lib::VirtualIterator<TermList>, WithLiteralFn> operator()(Literal* l) const {
    // The choice of sides is a template argument, so the functor has no state and serves oriented
    // and both sides alike.
    return Lib::MappingIterator<Lib::VirtualIterator<TermList>, WithLiteralFn>(sides(l), WithLiteralFn{l});
  }
};

// Puts a fixed first equality and side in front of each second one.
struct WithFirstFn {
  LiteralSide first;
  Candidate operator()(const LiteralSide& second) const { return Candidate(first, second); }
};

} // namespace

bool EqualityFactoring::IsPositiveEqualityFn::operator()(Literal* l) const {
  return l->isEquality() && l->polarity();
}

bool EqualityFactoring::IsDifferentPositiveEqualityFn::operator()(Literal* l) const {
  // Literals are shared, so comparing addresses also skips a second occurrence of the first
  // equality elsewhere in the clause.
  return l->isEquality() && l->polarity() && l != first;
}

// With three distinct positive equalities in the premise, one first side gets 2 * 2 = 4
// candidates.
Lib::VirtualIterator<Candidate> EqualityFactoring::FactorablePairsFn::operator()(LiteralSide first) const {
  typedef Lib::FilteredIterator<Literals, IsDifferentPositiveEqualityFn> Seconds;
  typedef Lib::FlatteningIterator<Lib::MappingIterator<Seconds, SidesFn<&EqHelper::bothSides>>> SecondSides;
  return Lib::makeVirtual(Lib::MappingIterator<SecondSides, WithFirstFn>(
      SecondSides({Seconds(Literals(*premise, premise->length()), IsDifferentPositiveEqualityFn(first.first)),
                   SidesFn<&EqHelper::bothSides>()}),
      WithFirstFn{first}));
}

EqualityFactoring::ResultFn::ResultFn(Clause* premise) : premise(premise), length(premise->length()) {}

Clause* EqualityFactoring::ResultFn::operator()(const Candidate& candidate) const {
  static RobSubstitution subst;

  Literal* lit1 = candidate.first.first;
  TermList side1 = candidate.first.second;
  Literal* lit2 = candidate.second.first;
  TermList side2 = candidate.second.second;
  TermList other1 = EqHelper::otherSide(lit1, side1);
  TermList other2 = EqHelper::otherSide(lit2, side2);

  // Bindings of the previous candidate may still be there. Both sides use variable index 0 because
  // they come from one clause, where a shared variable must get one value.
  subst.reset();
  if (!subst.unify(side1, 0, side2, 0)) {
    return nullptr;
  }
  Ordering* ordering = Ordering::globalInstance();
  TermList side1Instance = subst.applyToTerm(side1, 0);
  TermList other1Instance = subst.applyToTerm(other1, 0);
  // Instances are compared, since the unifier can order terms that were incomparable before. Only
  // GREATER rejects; equal and incomparable terms pass.
  if (ordering->compareTerms(other1Instance, side1Instance) == Ordering::GREATER) {
    return nullptr;
  }
  TermList other2Instance = subst.applyToTerm(other2, 0);
  if (ordering->compareTerms(other2Instance, other1Instance) == Ordering::GREATER) {
    return nullptr;
  }

  // Allocation waits until the tests have passed, so a rejected candidate leaves nothing behind.
  // Example: f(x) = a | f(b) = c with sides f(x) and f(b) binds x to b and gives a != c | f(b) =
  // a.
  Inference* inference = new Kernel::Inference1(Inference::EQUALITY_FACTORING, premise);
  Clause* result = new (length) Clause(length, premise->inputType(), inference);
  (*result)[0] = Literal::createEquality(false, other1Instance, other2Instance);
  // Slot 0 holds the inequality, so the literals other than lit2 go in from slot 1.
  copyInstanceWithout(premise, lit2, subst, result, 1);
  result->setAge(premise->age() + 1);
  Lib::globalContext.statistics->equalityFactoring++;
  return result;
}

ClauseIterator EqualityFactoring::generate(Clause* premise) {
  if (premise->length() <= 1) {
    return ClauseIterator::getEmpty();
  }
  typedef Lib::FilteredIterator<Literals, IsPositiveEqualityFn> Firsts;
  typedef Lib::FlatteningIterator<Lib::MappingIterator<Firsts, SidesFn<&EqHelper::orientedSides>>> FirstSides;
  typedef Lib::FlatteningIterator<Lib::MappingIterator<FirstSides, FactorablePairsFn>> Candidates;
  typedef Lib::MappingIterator<Candidates, ResultFn> Results;
  // The functors hold the premise by bare pointer, so it must stay alive until the caller has
  // finished drawing.
  return Lib::makeVirtual(Lib::FilteredIterator<Results, Lib::NonzeroFn>(
      Results(Candidates({FirstSides({Firsts(Literals(*premise, premise->selected()), IsPositiveEqualityFn()),
                                      SidesFn<&EqHelper::orientedSides>()}),
                          FactorablePairsFn(premise)}),
              ResultFn(premise)),
      Lib::NonzeroFn()));
}

} // namespace Inferences
