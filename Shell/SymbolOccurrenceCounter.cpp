/*
 * Tallies symbols by descending from units through clauses or formulas to literals and then to
 * their argument terms. The totals gather in two arrays indexed by predicate and functor number,
 * and delta is added at each occurrence, so a second pass with the negated delta over unchanged
 * units takes a count back.
 */
#include "Shell/SymbolOccurrenceCounter.hpp"

#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/AtomPolarityWalk.hpp"

namespace Shell {

using namespace Kernel;

// The array sizes are fixed here, and the counting methods do not check their indices. Symbols
// added to the signature later have no slot, so units that use them need a new counter.
SymbolOccurrenceCounter::SymbolOccurrenceCounter(const Signature& signature)
    : predicates(nullptr),
      functions(nullptr),
      _predicateCount(signature.predicates()),
      _functionCount(signature.functions()) {
  if (_predicateCount) {
    predicates = static_cast<PredicateCounts*>(
        Lib::PoolAllocator::allocateSized(_predicateCount * sizeof(PredicateCounts)));
    for (unsigned i = 0; i < _predicateCount; i++) {
      predicates[i] = PredicateCounts{0, 0, 0};
    }
  }
  if (_functionCount) {
    functions = static_cast<int32_t*>(
        Lib::PoolAllocator::allocateSized(_functionCount * sizeof(int32_t)));
    for (unsigned i = 0; i < _functionCount; i++) {
      functions[i] = 0;
    }
  }
}

SymbolOccurrenceCounter::~SymbolOccurrenceCounter() {
  if (predicates) {
    Lib::PoolAllocator::releaseSized(predicates, _predicateCount * sizeof(PredicateCounts));
  }
  if (functions) {
    Lib::PoolAllocator::releaseSized(functions, _functionCount * sizeof(int32_t));
  }
}

void SymbolOccurrenceCounter::countUnits(Lib::List<Unit*>* units, int delta) {
  for (; units; units = units->tail()) {
    Unit* u = units->head();
    if (u->isClause()) {
      countClause(static_cast<Clause*>(u), delta);
    } else {
      countFormula(static_cast<FormulaUnit*>(u)->formula(), 1, delta);
    }
  }
}

void SymbolOccurrenceCounter::countClause(Clause* c, int delta) {
  for (unsigned i = c->length(); i-- > 0;) {
    countLiteral((*c)[i], 1, delta);
  }
}

// A negative literal at polarity -1 counts as positive; polarity 0 stays 0 when negated, so
// neutral occurrences ignore the literal's sign.
void SymbolOccurrenceCounter::countLiteral(Literal* l, int polarity, int delta) {
  addPredicateOccurrence(l->predicate(), l->polarity() ? polarity : -polarity, delta);
  countTerms(l->args(), delta);
}

void SymbolOccurrenceCounter::addPredicateOccurrence(unsigned predicate, int polarity,
                                                     int delta) {
  PredicateCounts& counts = predicates[predicate];
  (polarity > 0 ? counts.positive : polarity < 0 ? counts.negative : counts.neutral) += delta;
}

void SymbolOccurrenceCounter::countTerms(const TermList* args, int delta) {
  // The walk is kept between calls to reuse its storage. The loop runs until next returns null, so
  // no arguments are left over for the following call. For p(f(a, a), X) it adds delta once to f
  // and twice to a.
  static ArgumentWalk walk(64);
  walk.enter(args);
  while (const TermList* p = walk.next()) {
    if (p->isTerm()) {
      functions[p->term()->functor()] += delta;
      walk.enter(p->term()->args());
    }
  }
}

void SymbolOccurrenceCounter::countFormula(Formula* f, int polarity, int delta) {
  AtomPolarityWalk::walk(f, polarity, [this, delta](Literal* l, int p) {
    countLiteral(l, p, delta);
    return false;
  });
}

} // namespace Shell
