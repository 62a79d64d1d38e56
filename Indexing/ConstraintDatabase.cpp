/*
 * Keeps, per term, the tightest known bounds and the excluded values, and answers comparisons with
 * a numeral from them. addConstraint reduces a literal to a term, a numeral and a direction, then
 * updates or withdraws the fact in that term's record. The three queries look the record up and
 * hand back the clause behind the fact they used. Records are owned here, either through _bounds
 * or through _spare.
 */
#include "Indexing/ConstraintDatabase.hpp"

#include "Kernel/Interpretation.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/GlobalContext.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::TermList;

ConstraintDatabase::ConstraintDatabase() : _theory(Kernel::Theory::instance()) {}

ConstraintDatabase::~ConstraintDatabase() {
  // The bounds go straight away rather than through the spares, whose
  // growth would take memory.
  decltype(_bounds)::ItemIterator it(_bounds);
  while (it.hasNext()) {
    delete it.next().second;
  }
  while (_spare.isNonEmpty()) {
    delete _spare.pop();
  }
}

void ConstraintDatabase::clear() {
  decltype(_bounds)::ItemIterator it(_bounds);
  while (it.hasNext()) {
    // The map holds the only pointer to each record, so they must be moved before the reset.
    _spare.push(it.next().second);
  }
  _bounds.reset();
}

ConstraintDatabase::Bounds* ConstraintDatabase::find(TermList t) const {
  Bounds* b = nullptr;
  _bounds.find(t, b);
  return b;
}

ConstraintDatabase::Bounds* ConstraintDatabase::findOrCreate(TermList t) {
  Bounds** slot;
  // True means the key was new and its slot still has to be filled.
  if (_bounds.getValuePtr(t, slot)) {
    if (_spare.isEmpty()) {
      *slot = new Bounds();
    } else {
      Bounds* b = _spare.pop();
      // A spare record still carries its old facts, since clear does not empty it.
      b->upper = Bound();
      b->lower = Bound();
      b->excluded.reset();
      *slot = b;
    }
  }
  return *slot;
}

void ConstraintDatabase::addConstraint(Literal* lit, bool adding, Clause* premise, bool negated) {
  if (lit->arity() != 2) {
    return;
  }
  bool equality = lit->predicate() == 0;
  if (!equality) {
    const Kernel::Signature::Symbol* p = Lib::globalContext.signature->getPredicate(lit->predicate());
    if (!p->interpreted() || p->interpretation() != Interpretation::GREATER) {
      return;
    }
  }
  TermList first = *lit->nthArgument(0);
  TermList second = *lit->nthArgument(1);
  bool firstNumeral = _theory->isInterpretedConstant(first);
  // Exactly one side must be a numeral; two numerals or none say nothing about a single term.
  if (firstNumeral == _theory->isInterpretedConstant(second)) {
    return;
  }
  int n = _theory->interpretConstant(firstNumeral ? first : second);
  TermList t = firstNumeral ? second : first;
  // A negative literal read with negated set counts as holding, since the two flips cancel.
  bool holds = lit->polarity() != negated;

  if (equality) {
    if (holds) {
      return;
    }
    if (adding) {
      findOrCreate(t)->excluded.insert(n, premise);
      return;
    }
    Bounds* b = find(t);
    Clause* stored;
    if (b && b->excluded.find(n, stored) && stored == premise) {
      b->excluded.remove(n);
    }
    return;
  }

  // $greater(t, n) holds: t > n; fails: t <= n. $greater(n, t) holds:
  // t < n; fails: t >= n.
  bool upper = firstNumeral == holds;
  // For a failing $greater(t, 5), firstNumeral and holds are both false, so this is an upper bound
  // that is not strict: t <= 5.
  bool strict = holds;
  if (!adding) {
    // A plain lookup, so that withdrawing a fact about an unknown term creates no record.
    Bounds* b = find(t);
    if (b) {
      Bound& stored = upper ? b->upper : b->lower;
      if (stored.has && stored.premise == premise) {
        // Value, strictness and premise stay behind, so has must be tested before they are read.
        stored.has = false;
      }
    }
    return;
  }
  Bound& stored = upper ? findOrCreate(t)->upper : findOrCreate(t)->lower;
  // With t <= 5 stored, t < 5 replaces it but t < 7 does not. An equal bound of the same
  // strictness keeps the earlier premise.
  bool better = !stored.has || (upper ? n < stored.value : n > stored.value) ||
                (n == stored.value && strict && !stored.strict);
  if (better) {
    stored.has = true;
    stored.strict = strict;
    stored.value = n;
    stored.premise = premise;
  }
}

bool ConstraintDatabase::greaterHolds(const Bounds* b, int v) {
  // A lower bound t >= 5 proves t > 4 but not t > 5; the strict t > 5 proves both.
  return b->lower.has && (b->lower.value > v || (b->lower.strict && b->lower.value == v));
}

bool ConstraintDatabase::lessHolds(const Bounds* b, int v) {
  return b->upper.has && (b->upper.value < v || (b->upper.strict && b->upper.value == v));
}

bool ConstraintDatabase::isGreater(TermList t, int v, Clause*& premise) {
  Bounds* b = find(t);
  if (b && greaterHolds(b, v)) {
    premise = b->lower.premise;
    return true;
  }
  return false;
}

bool ConstraintDatabase::isLess(TermList t, int v, Clause*& premise) {
  Bounds* b = find(t);
  if (b && lessHolds(b, v)) {
    premise = b->upper.premise;
    return true;
  }
  return false;
}

bool ConstraintDatabase::isNonEqual(TermList t, int v, Clause*& premise) {
  Bounds* b = find(t);
  if (!b) {
    return false;
  }
  // Either bound can rule v out, as t < 3 does for 3, so both are tried before the excluded
  // values. premise is written only when the answer is true.
  if (greaterHolds(b, v)) {
    premise = b->lower.premise;
    return true;
  }
  if (lessHolds(b, v)) {
    premise = b->upper.premise;
    return true;
  }
  Clause* excluded;
  if (b->excluded.find(v, excluded)) {
    premise = excluded;
    return true;
  }
  return false;
}

} // namespace Indexing
