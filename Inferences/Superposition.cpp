/*
 * Generates the clauses that follow from a new premise by rewriting with equations, in two chained
 * iterator pipelines. The forward one takes subterms of the premise's selected literals and looks
 * up equation sides that unify with them; the backward one takes the premise's own equation sides
 * and looks up subterms to rewrite. Both end in buildConclusion, which returns null for a pair
 * that yields nothing, and generate filters those nulls out. Both indexes must be attached before
 * generate is called.
 */
#include "Inferences/Superposition.hpp"

#include <algorithm>

#include "Indexing/IndexType.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/SuperpositionLHSIndex.hpp"
#include "Indexing/SuperpositionSubtermIndex.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/ArrayishObjectIterator.hpp"
#include "Lib/CatIterator.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/NonzeroFn.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/TimeCountedIterator.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/Limits.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::TermQueryResult;
using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::EqHelper;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::TermList;

namespace {

// Pairs a fixed literal with each term of an inner iterator.
struct WithLiteralFn {
  Literal* lit;
  Superposition::LiteralTerm operator()(TermList t) const { return Superposition::LiteralTerm(lit, t); }
};

// Pairs a fixed literal and term with each index result.
struct WithSiteFn {
  Superposition::LiteralTerm site;
  Superposition::Partner operator()(const TermQueryResult& r) const { return Superposition::Partner(site, r); }
};

Lib::VirtualIterator<Superposition::Partner> partnersOf(const Superposition::LiteralTerm& site,
                                                        Indexing::TermQueryResultIterator results) {
  return Lib::makeVirtual(Lib::MappingIterator(std::move(results), WithSiteFn{site}));
}

// An equation s = s always holds, so a clause containing it is a tautology and not worth keeping.
bool isTrivialEquation(const Literal* l) {
  return l->isEquality() && l->polarity() && *l->nthArgument(0) == *l->nthArgument(1);
}

// The weight of the literals of c other than `left`.
int weightWithout(const Clause* c, const Literal* left) {
  int weight = 0;
  for (unsigned i = 0; i < c->length(); i++) {
    if ((*c)[i] != left) {
      weight += static_cast<int>((*c)[i]->weight());
    }
  }
  return weight;
}

// Whether an equality rwLit may be rewritten at rwTerm: not when the term
// lies only inside the side that the literal's order makes the smaller one.
bool rewritesLargerSide(Literal* rwLit, TermList rwTerm) {
  if (!rwLit->isEquality()) {
    return true;
  }
  TermList first = *rwLit->nthArgument(0);
  TermList second = *rwLit->nthArgument(1);
  Literal::ArgumentOrder order = EqHelper::sidesOrder(rwLit);
  // Here the term can lie only in the second side, which is refused when the first is greater. In
  // f(a) = b with f(a) greater, rewriting b is refused, while rewriting a passes through the next
  // test.
  if (!first.containsSubterm(rwTerm)) {
    return order != Literal::ArgumentOrder::GREATER;
  }
  if (!second.containsSubterm(rwTerm)) {
    return order != Literal::ArgumentOrder::LESS;
  }
  // A term found in both sides also lies in the larger one, whichever that is.
  return true;
}

} // namespace

void Superposition::attach(Saturation::SaturationAlgorithm* salg) {
  GeneratingInferenceEngine::attach(salg);
  requestIndex(_subtermIndex, Indexing::SUPERPOSITION_SUBTERM_INDEX);
  requestIndex(_lhsIndex, Indexing::SUPERPOSITION_LHS_INDEX);
}

void Superposition::detach() {
  releaseIndex(_subtermIndex, Indexing::SUPERPOSITION_SUBTERM_INDEX);
  releaseIndex(_lhsIndex, Indexing::SUPERPOSITION_LHS_INDEX);
  GeneratingInferenceEngine::detach();
}

Lib::VirtualIterator<Superposition::LiteralTerm> Superposition::RewriteableSubtermsFn::operator()(Literal* lit) const {
  return Lib::makeVirtual(Lib::MappingIterator(EqHelper::rewritableSubterms(lit), WithLiteralFn{lit}));
}

// Each result carries its unifier along with the clause, literal and term, and buildConclusion
// later applies that unifier to both premises.
Lib::VirtualIterator<Superposition::Partner> Superposition::ApplicableRewritesFn::operator()(
    const LiteralTerm& subterm) const {
  return partnersOf(subterm, index->getUnifications(subterm.second, true));
}

// The premise is the clause being rewritten and the index result supplies the equation, hence the
// true for eqIsResult.
Clause* Superposition::ForwardResultFn::operator()(const Partner& partner) const {
  const TermQueryResult& r = partner.second;
  return buildConclusion(premise, partner.first.first, partner.first.second, r.clause, r.literal, r.term,
                         r.substitution, true, limits);
}

Lib::VirtualIterator<Superposition::LiteralTerm> Superposition::LHSSidesFn::operator()(Literal* lit) const {
  return Lib::makeVirtual(Lib::MappingIterator(EqHelper::superpositionLhsSides(lit), WithLiteralFn{lit}));
}

Lib::VirtualIterator<Superposition::Partner> Superposition::RewritableResultsFn::operator()(
    const LiteralTerm& lhs) const {
  return partnersOf(lhs, index->getUnifications(lhs.second, true));
}

// The roles are swapped here: the premise supplies the equation and the index result is the clause
// being rewritten.
Clause* Superposition::BackwardResultFn::operator()(const Partner& partner) const {
  const TermQueryResult& r = partner.second;
  if (r.clause == premise) {
    // met already by the forward part
    return nullptr;
  }
  return buildConclusion(r.clause, r.literal, r.term, premise, partner.first.first, partner.first.second,
                         r.substitution, false, limits);
}

Clause* Superposition::buildConclusion(Clause* rwClause, Literal* rwLit, TermList rwTerm, Clause* eqClause,
                                       Literal* eqLit, TermList eqLHS, Indexing::ResultSubstitutionSP subst,
                                       bool eqIsResult, Saturation::Limits* limits) {
  Shell::Statistics& statistics = *Lib::globalContext.statistics;

  // A transparent clause combines with any colour, but two premises of different non-transparent
  // colours must not meet in one inference.
  if (Lib::globalContext.colorsUsed) {
    Kernel::Color rwColor = rwClause->getColor();
    Kernel::Color eqColor = eqClause->getColor();
    if (rwColor != Kernel::COLOR_TRANSPARENT && eqColor != Kernel::COLOR_TRANSPARENT && rwColor != eqColor) {
      statistics.inferencesSkippedDueToColors++;
      return nullptr;
    }
  }

  // The conclusion is one step younger than its older-numbered premise: ages 3 and 5 give 6.
  int newAge = std::max(rwClause->age(), eqClause->age()) + 1;
  // A value of -1 switches a limit off. Weight matters only to a conclusion past the age limit:
  // with a maximum age of 5, one of age 5 is not weighed, while one of age 6 is.
  bool limited = limits->maxAge() != -1 && newAge > limits->maxAge() && limits->maxWeight() != -1;
  int weightLimit = 0;
  if (limited) {
    bool onlyAxioms =
        rwClause->inputType() == Kernel::Unit::AXIOM && eqClause->inputType() == Kernel::Unit::AXIOM;
    // When both premises are axioms, the conclusion does not come from the goal and gets the
    // separate non-goal limit.
    weightLimit = onlyAxioms ? limits->maxNonGoalWeight() : limits->maxWeight();
    // An early test on the literals as they stand, before any substitution is applied.
    // Instantiating variables does not make a literal lighter, so a pair that is too heavy here
    // stays too heavy.
    if (weightWithout(rwClause, rwLit) + weightWithout(eqClause, eqLit) > weightLimit) {
      statistics.discardedNonRedundantClauses++;
      return nullptr;
    }
  }

  // The two premises' instances: the rewritten clause on the query side
  // when the equation came from the index, on the result side otherwise.
  Indexing::ResultSubstitution& s = *subst;
  auto onEquationSide = [&s, eqIsResult](auto x) { return eqIsResult ? s.applyToResult(x) : s.applyToQuery(x); };
  auto onRewrittenSide = [&s, eqIsResult](auto x) { return eqIsResult ? s.applyToQuery(x) : s.applyToResult(x); };

  // Both sides of the equation must go through the same half of the unifier, or their shared
  // variables would no longer agree.
  TermList lhsInstance = onEquationSide(eqLHS);
  TermList rhsInstance = onEquationSide(EqHelper::otherSide(eqLit, eqLHS));
  Ordering* ordering = Ordering::globalInstance();
  // The order is checked on the instances, because an equation that cannot be oriented in general
  // may become oriented by the unifier. Only a definitely greater right side is refused;
  // incomparable sides pass.
  if (ordering->compareTerms(rhsInstance, lhsInstance) == Ordering::GREATER) {
    return nullptr;
  }

  Literal* rwLitInstance = onRewrittenSide(rwLit);
  TermList rwTermInstance = onRewrittenSide(rwTerm);
  // Also tested after substitution, since instantiation can settle which side of the rewritten
  // equality is larger.
  if (!rewritesLargerSide(rwLitInstance, rwTermInstance)) {
    return nullptr;
  }
  // The replacement works on instances, so the term sought is the instance of rwTerm, not rwTerm
  // itself.
  Literal* newLit = EqHelper::replace(rwLitInstance, rwTermInstance, rhsInstance);
  if (isTrivialEquation(newLit)) {
    return nullptr;
  }

  // Allocation starts only after the tests above, so they can return null with nothing to free.
  // From here on, a failure must destroy the conclusion.
  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::SUPERPOSITION, rwClause, eqClause);
  // The rewritten literal replaces rwLit and the equation disappears: premises of 3 and 2 literals
  // give 1 + 2 + 1 = 4.
  unsigned length = rwClause->length() + eqClause->length() - 1;
  Kernel::Unit::InputType inputType = std::max(rwClause->inputType(), eqClause->inputType());
  Clause* conclusion = new (length) Clause(length, inputType, inference);
  (*conclusion)[0] = newLit;

  // Slot 0 already holds the rewritten literal, so the remaining literals start at 1.
  unsigned next = 1;
  int weight = 0;
  // Places one instance; false when the conclusion is to be given up.
  auto place = [&](Literal* instance) {
    // Substitution can make the two sides of a literal equal, as x = y does when both become a, so
    // each instance is tested again.
    if (isTrivialEquation(instance)) {
      return false;
    }
    (*conclusion)[next++] = instance;
    if (limited) {
      weight += static_cast<int>(instance->weight());
      if (weight > weightLimit) {
        statistics.discardedNonRedundantClauses++;
        return false;
      }
    }
    return true;
  };
  for (unsigned i = 0; i < rwClause->length(); i++) {
    Literal* l = (*rwClause)[i];
    // The rewritten literal is skipped, as slot 0 stands for it. A refusal leaves later slots
    // unfilled, so the clause is destroyed at once.
    if (l != rwLit && !place(onRewrittenSide(l))) {
      conclusion->destroy();
      return nullptr;
    }
  }
  for (unsigned i = 0; i < eqClause->length(); i++) {
    Literal* l = (*eqClause)[i];
    // The equation itself is left out; the other literals of its clause are kept as side
    // conditions of the rewriting.
    if (l != eqLit && !place(onEquationSide(l))) {
      conclusion->destroy();
      return nullptr;
    }
  }
  if (limited && weight > weightLimit) {
    statistics.discardedNonRedundantClauses++;
    conclusion->destroy();
    return nullptr;
  }

  conclusion->setAge(newAge);
  // Tested first, because a clause paired with itself also arrives with eqIsResult set: the
  // forward part builds it and the backward part skips it.
  if (rwClause == eqClause) {
    statistics.selfSuperposition++;
  } else if (eqIsResult) {
    statistics.forwardSuperposition++;
  } else {
    statistics.backwardSuperposition++;
  }
  return conclusion;
}

ClauseIterator Superposition::generate(Clause* premise) {
  typedef Lib::ArrayishObjectIterator<Clause> Selected;

  typedef Lib::FlatteningIterator<Lib::MappingIterator<Selected, RewriteableSubtermsFn>> Subterms;
  typedef Lib::FlatteningIterator<Lib::MappingIterator<Subterms, ApplicableRewritesFn>> ForwardPartners;
  typedef Lib::MappingIterator<ForwardPartners, ForwardResultFn> Forward;

  typedef Lib::FlatteningIterator<Lib::MappingIterator<Selected, LHSSidesFn>> Sides;
  typedef Lib::FlatteningIterator<Lib::MappingIterator<Sides, RewritableResultsFn>> BackwardPartners;
  typedef Lib::MappingIterator<BackwardPartners, BackwardResultFn> Backward;

  Saturation::Limits* limits = _salg->getLimits();
  // Covers only the selected literals, and both pipelines below start from it, so it is passed to
  // each without being moved.
  Selected selected(*premise, premise->selected());
  // Reads from the inside out: selected literals, their rewritable subterms, the equation sides
  // unifying with each subterm, and finally one conclusion or null per partner.
  Forward forward(ForwardPartners(Lib::MappingIterator(Subterms(Lib::MappingIterator(selected, RewriteableSubtermsFn())),
                                                       ApplicableRewritesFn{_lhsIndex})),
                  ForwardResultFn{premise, limits});
  // The mirror image, from equation sides of the premise to subterms in the index.
  Backward backward(BackwardPartners(Lib::MappingIterator(Sides(Lib::MappingIterator(selected, LHSSidesFn())),
                                                          RewritableResultsFn{_subtermIndex})),
                    BackwardResultFn{premise, limits});
  ClauseIterator conclusions = Lib::makeVirtual(
      Lib::FilteredIterator(Lib::CatIterator(std::move(forward), std::move(backward)), Lib::NonzeroFn()));
  // The conclusions are built as the caller draws them, so the time is counted around the
  // iterator; a counter local to this method would miss that work.
  return ClauseIterator(new Lib::TimeCountedIterator(std::move(conclusions), Lib::TimeCounters::SUPERPOSITION));
}

} // namespace Inferences
