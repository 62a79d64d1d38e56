/*
 * Assigns consecutive numbers to variables as they are met and rewrites terms with them. The
 * normalize methods only record numbers, while the apply methods also build the renamed term; both
 * go through numberFor and so share one map and counter.
 */
#include "Kernel/VariableNumbering.hpp"

#include "Indexing/TermInstantiation.hpp"
#include "Kernel/VariableIterator.hpp"

namespace Kernel {

namespace {

// Renames every ordinary variable to its number, numbering new ones on the
// way; special variables stay.
struct NumberingReplacer {
  // A reference, so that numbers given out during a rewrite stay in the caller's numbering.
  VariableNumbering& numbering;
  bool replace(TermList var, TermList& out) {
    if (!var.isOrdinaryVar()) {
      return false;
    }
    out = TermList(numbering.numberFor(var.var()), false);
    return true;
  }
};

} // namespace

unsigned VariableNumbering::numberFor(unsigned var) {
  unsigned* number;
  // True means var is new and its cell must be filled. Meeting 7, 3, 7 gives 0, 1, 0.
  if (_map.getValuePtr(var, number)) {
    *number = _next++;
  }
  return *number;
}

void VariableNumbering::normalizeTerm(const Term* t) {
  VariableIterator vars(t);
  while (vars.hasNext()) {
    TermList v = vars.next();
    if (v.isOrdinaryVar()) {
      numberFor(v.var());
    }
  }
}

void VariableNumbering::normalizeTermList(TermList t) {
  if (t.isOrdinaryVar()) {
    numberFor(t.var());
  } else if (t.isTerm()) {
    normalizeTerm(t.term());
  }
}

Term* VariableNumbering::applyToTerm(Term* t) {
  NumberingReplacer replacer{*this};
  return Indexing::TermInstantiation::apply(t, replacer);
}

Literal* VariableNumbering::applyToLiteral(Literal* l) {
  return static_cast<Literal*>(applyToTerm(l));
}

TermList VariableNumbering::applyToTermList(TermList t) {
  if (t.isOrdinaryVar()) {
    return TermList(numberFor(t.var()), false);
  }
  if (t.isTerm()) {
    return TermList(applyToTerm(t.term()));
  }
  return t;
}

Term* VariableNumbering::normalize(Term* t) {
  VariableNumbering numbering;
  // Numbering first fixes the order of first occurrence, so the rewrite only looks numbers up:
  // arguments X5, X2, X5 become X0, X1, X0.
  numbering.normalizeTerm(t);
  return numbering.applyToTerm(t);
}

void VariableNumbering::makeInverse(const VariableNumbering& other) {
  ItemIterator pairs = other.items();
  while (pairs.hasNext()) {
    std::pair<unsigned, unsigned> pair = pairs.next();
    unsigned* entry;
    _map.getValuePtr(pair.second, entry);
    *entry = pair.first;
    // Values here are variable numbers and may have gaps, so the counter must pass the largest
    // one. Pairs (5, 0) and (2, 1) give 0 -> 5 and 1 -> 2, with 6 as next free.
    if (pair.first >= _next) {
      _next = pair.first + 1;
    }
  }
}

// An empty numbering counts as the identity.
bool VariableNumbering::isIdentity() const {
  ItemIterator pairs = items();
  while (pairs.hasNext()) {
    std::pair<unsigned, unsigned> pair = pairs.next();
    if (pair.first != pair.second) {
      return false;
    }
  }
  return true;
}

} // namespace Kernel
