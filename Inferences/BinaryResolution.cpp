#include "Inferences/BinaryResolution.hpp"

#include <algorithm>

#include "Indexing/GeneratingLiteralIndex.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/ArrayishObjectIterator.hpp"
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

using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::Literal;

namespace {

Kernel::Color colorOf(Clause* c) {
  if (c->color() == Kernel::COLOR_INVALID) {
    c->computeColor();
  }
  return c->color();
}

// Whether clauses of these colours may meet: a transparent clause meets
// every clause, coloured ones only those of their own colour.
bool colorsCompatible(Clause* c, Clause* d) {
  Kernel::Color first = colorOf(c);
  Kernel::Color second = colorOf(d);
  return first == Kernel::COLOR_TRANSPARENT || second == Kernel::COLOR_TRANSPARENT || first == second;
}

// The weight of the premise's literals other than (one occurrence of)
// `resolved`.
unsigned weightWithout(const Clause* premise, const Literal* resolved) {
  unsigned weight = 0;
  bool skipped = false;
  for (unsigned i = 0; i < premise->length(); i++) {
    Literal* l = (*premise)[i];
    if (!skipped && l == resolved) {
      skipped = true;
      continue;
    }
    weight += l->weight();
  }
  return weight;
}

// Fills a resolvent with the instances of its premises' remaining
// literals, one premise after the other. With a weight limit it keeps
// `bound`, the weight of the literals placed so far plus that of the
// originals still to come, and stops as soon as it exceeds the limit.
class ResolventFiller {
public:
  ResolventFiller(Clause* resolvent, Indexing::ResultSubstitution* subst, bool limited, unsigned bound,
                  unsigned limit)
      : _resolvent(resolvent), _subst(subst), _next(0), _limited(limited), _bound(bound), _limit(limit) {}

  // Adds the literals of premise other than `resolved`, instantiated on the
  // result side of the unifier or on the query side; false when the bound
  // passed the limit.
  bool addRemaining(Clause* premise, Literal* resolved, bool resultSide) {
    bool skipped = false;
    for (unsigned i = 0; i < premise->length(); i++) {
      Literal* original = (*premise)[i];
      if (!skipped && original == resolved) {
        skipped = true;
        continue;
      }
      Literal* instance = resultSide ? _subst->applyToResult(original) : _subst->applyToQuery(original);
      (*_resolvent)[_next++] = instance;
      if (_limited) {
        _bound = _bound + instance->weight() - original->weight();
        if (_bound > _limit) {
          return false;
        }
      }
    }
    return true;
  }

private:
  Clause* _resolvent;
  Indexing::ResultSubstitution* _subst;
  unsigned _next;
  bool _limited;
  unsigned _bound;
  unsigned _limit;
};

// Pairs each partner with the selected literal it resolves with.
struct WithQueryLiteralFn {
  Literal* lit;
  BinaryResolution::Partner operator()(const Indexing::SLQueryResult& r) const {
    return BinaryResolution::Partner(lit, r);
  }
};

} // namespace

void BinaryResolution::attach(Saturation::SaturationAlgorithm* salg) {
  GeneratingInferenceEngine::attach(salg);
  requestIndex(_index, Indexing::GENERATING_LITERAL_INDEX);
}

void BinaryResolution::detach() {
  releaseIndex(_index, Indexing::GENERATING_LITERAL_INDEX);
  GeneratingInferenceEngine::detach();
}

Lib::VirtualIterator<BinaryResolution::Partner> BinaryResolution::UnificationsFn::operator()(Literal* lit) const {
  return Lib::makeVirtual(Lib::MappingIterator(index->getUnifications(lit, true, true), WithQueryLiteralFn{lit}));
}

Clause* BinaryResolution::ResultFn::operator()(const Partner& partner) const {
  Shell::Statistics& statistics = *Lib::globalContext.statistics;
  Literal* queryLit = partner.first;
  Clause* other = partner.second.clause;
  Literal* resultLit = partner.second.literal;

  if (Lib::globalContext.colorsUsed && !colorsCompatible(premise, other)) {
    statistics.inferencesSkippedDueToColors++;
    return nullptr;
  }

  int newAge = std::max(premise->age(), other->age()) + 1;
  bool limited = limits->maxAge() != -1 && newAge > limits->maxAge() && limits->maxWeight() != -1;
  unsigned weightLimit = 0;
  unsigned bound = 0;
  if (limited) {
    bool onlyAxioms = premise->inputType() == Kernel::Unit::AXIOM && other->inputType() == Kernel::Unit::AXIOM;
    weightLimit = static_cast<unsigned>(onlyAxioms ? limits->maxNonGoalWeight() : limits->maxWeight());
    bound = weightWithout(premise, queryLit) + weightWithout(other, resultLit);
    if (bound > weightLimit) {
      statistics.discardedNonRedundantClauses++;
      return nullptr;
    }
  }

  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::RESOLUTION, premise, other);
  unsigned newLength = premise->length() + other->length() - 2;
  Kernel::Unit::InputType inputType = std::max(premise->inputType(), other->inputType());
  Clause* resolvent = new (newLength) Clause(newLength, inputType, inference);

  // Propositional partners come with the identity substitution, which
  // would leave the variables of the two premises mixed; the empty unifier
  // over the two banks keeps them apart.
  Indexing::ResultSubstitution* unifier = partner.second.substitution.ptr();
  static Kernel::RobSubstitution noBindings;
  static Indexing::RSProxy apart(&noBindings, 0, 1);
  if (queryLit->arity() == 0) {
    noBindings.reset();
    unifier = &apart;
  }
  ResolventFiller filler(resolvent, unifier, limited, bound, weightLimit);
  if (!filler.addRemaining(premise, queryLit, false) || !filler.addRemaining(other, resultLit, true)) {
    resolvent->destroy();
    statistics.discardedNonRedundantClauses++;
    return nullptr;
  }
  resolvent->setAge(newAge);
  statistics.resolution++;
  return resolvent;
}

ClauseIterator BinaryResolution::generate(Clause* premise) {
  typedef Lib::ArrayishObjectIterator<Clause> Selected;
  typedef Lib::MappingIterator<Selected, UnificationsFn> PartnersPerLiteral;
  typedef Lib::FlatteningIterator<PartnersPerLiteral> Partners;
  typedef Lib::MappingIterator<Partners, ResultFn> Results;
  typedef Lib::FilteredIterator<Results, Lib::NonzeroFn> Resolvents;

  Partners partners(PartnersPerLiteral(Selected(*premise, premise->selected()), UnificationsFn{_index}));
  ClauseIterator resolvents = Lib::makeVirtual(
      Resolvents(Results(std::move(partners), ResultFn{premise, _salg->getLimits()}), Lib::NonzeroFn()));
  return ClauseIterator(new Lib::TimeCountedIterator(std::move(resolvents), Lib::TimeCounters::RESOLUTION));
}

} // namespace Inferences
