/*
 * Sorts the literals inside each clause and then the units themselves by structural comparisons.
 * normalizeUnits first fills the symbol counter, because the literal comparison reads its counts;
 * it sorts units last, since clauses are compared literal by literal and must already hold them in
 * order. Unit comparison goes down to clauses or formulas, from there to literals, and ends at
 * their top-level arguments. Each comparison returns at the first criterion that differs.
 */
#include "Shell/ProblemNormalizer.hpp"

#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

using namespace Kernel;
using Lib::Comparison;

namespace {

// Also works for booleans, where false is less than true; so negative literals go before positive
// ones.
template <typename T>
Comparison compareValues(T a, T b) {
  return a > b ? Lib::GREATER : a < b ? Lib::LESS : Lib::EQUAL;
}

// In-place quicksort of [0, n) by less(a, b); the pivot of a range is its
// middle element. Ranges wait on an explicit stack.
template <typename T, class Less>
void quicksort(T* items, size_t n, Less less) {
  if (n < 2) {
    return;
  }
  Lib::Stack<std::pair<size_t, size_t>> ranges;
  ranges.push(std::make_pair(size_t(0), n - 1));
  while (ranges.isNonEmpty()) {
    std::pair<size_t, size_t> range = ranges.pop();
    size_t left = range.first;
    size_t right = range.second;
    if (left >= right) {
      continue;
    }
    // The pivot is copied because the swaps below may move it to another index. For 3, 1, 2 the
    // pivot is 1: one swap gives 1, 3, 2, and only the range from index 1 to 2 is left to sort.
    T pivot = items[(left + right) / 2];
    size_t i = left;
    size_t j = right;
    // Both scans stop at an item equal to the pivot, so they stay inside the range as long as less
    // is a consistent strict order.
    while (i <= j) {
      while (less(items[i], pivot)) {
        i++;
      }
      while (less(pivot, items[j])) {
        j--;
      }
      if (i <= j) {
        std::swap(items[i], items[j]);
        i++;
        // j is unsigned, so decrementing it at 0 would wrap to a huge index; i is already past 0
        // here, so the partition is finished.
        if (j == 0) {
          break;
        }
        j--;
      }
    }
    if (j > left) {
      ranges.push(std::make_pair(left, j));
    }
    if (i < right) {
      ranges.push(std::make_pair(i, right));
    }
  }
}

} // namespace

ProblemNormalizer::ProblemNormalizer() : _counter(*Lib::globalContext.signature) {}

ProblemNormalizer::UnitList* ProblemNormalizer::normalizeUnits(UnitList* units) {
  _counter.countUnits(units, 1);
  Lib::Stack<Unit*> array;
  Lib::Stack<Literal*> literals;
  for (UnitList* l = units; l; l = l->tail()) {
    Unit* u = l->head();
    array.push(u);
    if (!u->isClause()) {
      continue;
    }
    Clause* c = static_cast<Clause*>(u);
    if (c->length() < 2) {
      continue;
    }
    literals.reset();
    for (unsigned i = 0; i < c->length(); i++) {
      literals.push((*c)[i]);
    }
    quicksort(literals.begin(), literals.size(),
              [this](Literal* a, Literal* b) { return compare(a, b) == Lib::LESS; });
    for (unsigned i = 0; i < c->length(); i++) {
      (*c)[i] = literals[i];
    }
    c->updateLiteralPositions();
  }
  quicksort(array.begin(), array.size(), [this](Unit* a, Unit* b) { return less(a, b); });
  UnitList::destroy(units);
  UnitList* result = nullptr;
  // Walks backwards because push adds at the front; for an empty problem the loop does not run and
  // the result is null.
  for (size_t i = array.size(); i-- > 0;) {
    UnitList::push(array[i], result);
  }
  return result;
}

Comparison ProblemNormalizer::compareArguments(const TermList* a, const TermList* b) {
  for (; a->isNonEmpty() && b->isNonEmpty(); a = a->next(), b = b->next()) {
    // Two variables or two non-variables tie whatever they are: (X, a) against (Y, Z) ties at the
    // first position and is greater at the second.
    if (a->isVar() != b->isVar()) {
      return a->isVar() ? Lib::LESS : Lib::GREATER;
    }
  }
  if (a->isNonEmpty()) {
    return Lib::GREATER;
  }
  return b->isNonEmpty() ? Lib::LESS : Lib::EQUAL;
}

Comparison ProblemNormalizer::compare(Literal* l1, Literal* l2) const {
  Comparison r = compareValues(l1->weight(), l2->weight());
  if (r != Lib::EQUAL) {
    return r;
  }
  r = compareValues(l1->polarity(), l2->polarity());
  if (r != Lib::EQUAL) {
    return r;
  }
  // The negation makes equalities sort before other literals.
  r = compareValues(!l1->isEquality(), !l2->isEquality());
  if (r != Lib::EQUAL) {
    return r;
  }
  // Literals of one predicate are compared by their variable occurrences
  // too: without that the order would not be transitive (p(f(a),b) <
  // q(f(a),Y) < p(f(X),Y) < p(f(a),b) when p and q occur equally often),
  // and the sort's result would depend on the input order.
  unsigned p1 = l1->predicate();
  unsigned p2 = l2->predicate();
  r = compareValues(l1->arity(), l2->arity());
  if (r == Lib::EQUAL) {
    r = compareValues(l1->vars(), l2->vars());
  }
  // One predicate has the same counts on both sides, so only different predicates are looked up;
  // the one with fewer positive occurrences goes first, say 3 before 5.
  if (r == Lib::EQUAL && p1 != p2) {
    const SymbolOccurrenceCounter::PredicateCounts& c1 = _counter.predicates[p1];
    const SymbolOccurrenceCounter::PredicateCounts& c2 = _counter.predicates[p2];
    r = compareValues(c1.positive, c2.positive);
    if (r == Lib::EQUAL) {
      r = compareValues(c1.negative, c2.negative);
    }
    if (r == Lib::EQUAL) {
      r = compareValues(c1.neutral, c2.neutral);
    }
  }
  if (r != Lib::EQUAL) {
    return r;
  }
  return compareArguments(l1->args(), l2->args());
}

Comparison ProblemNormalizer::compare(Clause* c1, Clause* c2) const {
  Comparison r = compareValues(c1->length(), c2->length());
  // The loop is entered only with equal lengths, so i is in range for both clauses.
  for (unsigned i = 0; r == Lib::EQUAL && i < c1->length(); i++) {
    r = compare((*c1)[i], (*c2)[i]);
  }
  return r;
}

Comparison ProblemNormalizer::compare(Formula* f1, Formula* f2) const {
  SubformulaIterator it1(f1);
  SubformulaIterator it2(f2);
  for (;;) {
    bool more1 = it1.hasNext();
    bool more2 = it2.hasNext();
    if (!more1 || !more2) {
      // When only one walk has ended, its formula is smaller; when both have, no step differed and
      // the formulas tie.
      return compareValues(more1, more2);
    }
    Formula* g1 = it1.next();
    Formula* g2 = it2.next();
    Comparison r = compareValues(unsigned(g1->connective()), unsigned(g2->connective()));
    if (r != Lib::EQUAL) {
      return r;
    }
    // Both connectives are equal here, so g1's stands for both. Quantifiers compare by how many
    // variables they bind, not by which.
    switch (g1->connective()) {
    case FORALL:
    case EXISTS:
      r = compareValues(Formula::VarList::length(g1->vars()), Formula::VarList::length(g2->vars()));
      break;
    case LITERAL:
      r = compare(g1->literal(), g2->literal());
      break;
    default:
      break;
    }
    if (r != Lib::EQUAL) {
      return r;
    }
  }
}

Comparison ProblemNormalizer::compare(TermList t1, TermList t2) const {
  if (t1 == t2) {
    return Lib::EQUAL;
  }
  if (t1.isVar() || t2.isVar()) {
    // A variable weighs 1 like a constant; a non-variable is greater.
    return t1.isVar() == t2.isVar() ? Lib::EQUAL : t1.isVar() ? Lib::LESS : Lib::GREATER;
  }
  Term* a = t1.term();
  Term* b = t2.term();
  Comparison r = compareValues(a->weight(), b->weight());
  if (r == Lib::EQUAL && a->functor() != b->functor()) {
    r = compareValues(a->arity(), b->arity());
    if (r == Lib::EQUAL) {
      r = compareValues(a->vars(), b->vars());
    }
    if (r == Lib::EQUAL) {
      r = compareValues(_counter.functions[a->functor()], _counter.functions[b->functor()]);
    }
  }
  return r != Lib::EQUAL ? r : compareArguments(a->args(), b->args());
}

// Units that tie give false both ways, which the sort needs to stop at its pivot. The larger input
// type value goes first, and within a type clauses go before formulas.
bool ProblemNormalizer::less(Unit* u1, Unit* u2) const {
  if (u1->inputType() != u2->inputType()) {
    return u1->inputType() > u2->inputType();
  }
  if (u1->isClause() != u2->isClause()) {
    return u1->isClause();
  }
  if (u1->isClause()) {
    return compare(static_cast<Clause*>(u1), static_cast<Clause*>(u2)) == Lib::LESS;
  }
  return compare(static_cast<FormulaUnit*>(u1)->formula(),
                 static_cast<FormulaUnit*>(u2)->formula()) == Lib::LESS;
}

} // namespace Shell
