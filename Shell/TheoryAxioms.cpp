/*
 * Adds integer arithmetic axioms to a problem, limited to the built-in symbols its units really
 * use. The free function counts symbol occurrences, registers each interpretation in use with a
 * generator, and splices the resulting axioms in front of the unit list. Within the generator,
 * collectSymbols first widens the registered set with the symbols the axioms themselves mention,
 * and generateAxioms then tests that set group by group. The two must stay in step: a group that
 * mentions a new symbol needs a matching rule in collectSymbols.
 */
#include "Shell/TheoryAxioms.hpp"

#include "Kernel/Signature.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Property.hpp"
#include "Shell/SymbolOccurrenceCounter.hpp"

namespace Shell {
namespace TheoryAxioms {

using Kernel::Interpretation;

void apply(Lib::List<Kernel::Unit*>*& units, Property& property) {
  Arithmetic generator;
  Kernel::Signature& signature = *Lib::globalContext.signature;
  SymbolOccurrenceCounter counter(signature);
  counter.countUnits(units, 1);
  for (unsigned i = 0; i < Kernel::INTERPRETATION_COUNT; i++) {
    Interpretation itp = static_cast<Interpretation>(i);
    unsigned symbol;
    // An interpretation without a symbol in the signature cannot occur in the units, and symbol is
    // only meaningful after a successful lookup.
    if (!signature.findInterpretation(itp, symbol)) {
      continue;
    }
    if (Kernel::Theory::isFunction(itp)) {
      // The bound test comes first because a symbol number at or beyond the count has no entry to
      // read. A symbol that is registered but has no occurrence brings in no axioms.
      if (symbol >= counter.functionCount() || counter.functions[symbol] == 0) {
        continue;
      }
    } else {
      if (symbol >= counter.predicateCount()) {
        continue;
      }
      const SymbolOccurrenceCounter::PredicateCounts& c = counter.predicates[symbol];
      // An occurrence of any polarity counts as use, so all three counters must be zero to skip
      // the predicate.
      if (c.positive == 0 && c.negative == 0 && c.neutral == 0) {
        continue;
      }
    }
    generator.addInterpretation(itp);
  }
  Lib::List<Kernel::Unit*>* axioms = generator.apply();
  if (!axioms) {
    return;
  }
  // The scan runs before the lists are joined, so it covers the new axioms alone and does not go
  // over the problem's units again.
  property.scan(axioms);
  Lib::List<Kernel::Unit*>* last = axioms;
  while (last->tail()) {
    last = last->tail();
  }
  // Linking the last axiom to the old head keeps the units in order without copying them; units is
  // a reference, so the caller sees the new head.
  last->setTail(units);
  units = axioms;
}

// The rules run from dependent to needed symbol, so one pass carries $minus to $plus and on to the
// successor.
void Arithmetic::collectSymbols() {
  if (has(Interpretation::GREATER_EQUAL) || has(Interpretation::LESS) || has(Interpretation::LESS_EQUAL)) {
    addInterpretation(Interpretation::GREATER);
  }
  if (has(Interpretation::INT_GREATER_EQUAL) || has(Interpretation::INT_LESS) ||
      has(Interpretation::INT_LESS_EQUAL)) {
    addInterpretation(Interpretation::INT_GREATER);
  }
  if (has(Interpretation::INT_GREATER)) {
    addInterpretation(Interpretation::SUCCESSOR);
  }
  if (has(Interpretation::INT_MINUS)) {
    addInterpretation(Interpretation::INT_PLUS);
  }
  if (has(Interpretation::INT_PLUS)) {
    addInterpretation(Interpretation::SUCCESSOR);
  }
  if (has(Interpretation::INT_DIVISION)) {
    // The bounds on the quotient are written with these operations and comparisons, and the
    // comparisons in turn are defined through $igreater.
    for (Interpretation itp : {Interpretation::INT_MINUS, Interpretation::INT_PLUS, Interpretation::INT_PRODUCT,
                               Interpretation::INT_GREATER, Interpretation::INT_GREATER_EQUAL,
                               Interpretation::INT_LESS, Interpretation::INT_LESS_EQUAL}) {
      addInterpretation(itp);
    }
  }
  if (has(Interpretation::DIVISION)) {
    // The exact division law is stated as a product, and this also causes the numeral 0 in its
    // guard to be made.
    addInterpretation(Interpretation::INT_PRODUCT);
  }
}

// The strict total order axioms of greater; the successor axiom too when
// asked.
void Arithmetic::addOrderAxioms(Interpretation gt, bool withSuccessor) {
  auto g = [gt](TermList a, TermList b) { return interpretedLiteral(gt, true, a, b); };
  addAxiom(negation(g(X0, X0)));
  addAxiom(implies(g(X0, X1), negation(g(X1, X0))));
  addAxiom(implies(conjunction(g(X0, X1), g(X1, X2)), g(X0, X2)));
  // Totality: of two different elements, one is greater.
  addAxiom(implies(negation(g(X0, X1)), disjunction(equality(X0, X1), g(X1, X0))));
  if (withSuccessor) {
    addAxiom(g(successor(X0), X0));
  }
}

// The definitions of >=, < and <= through > for those present.
void Arithmetic::addComparisonDefinitions(Interpretation ge, Interpretation lt, Interpretation le,
                                          Interpretation gt) {
  if (has(ge)) {
    // Arguments are swapped under the negation: 3 >= 3 holds because 3 > 3 does not.
    addAxiom(iff(interpretedLiteral(ge, true, X0, X1), negation(interpretedLiteral(gt, true, X1, X0))));
  }
  if (has(lt)) {
    addAxiom(iff(interpretedLiteral(lt, true, X0, X1), interpretedLiteral(gt, true, X1, X0)));
  }
  if (has(le)) {
    addAxiom(iff(interpretedLiteral(le, true, X0, X1), negation(interpretedLiteral(gt, true, X0, X1))));
  }
}

void Arithmetic::generateAxioms() {
  // Each numeral is made only when a group that holds it is built: the
  // signature's symbols count as the problem's own (two numerals show a
  // second domain element), so a problem without arithmetic must get none
  // from here. The closure puts $plus or $mul beside every group that
  // uses 0, and only the $mul group uses 1.
  TermList zero = has(Interpretation::INT_PLUS) || has(Interpretation::INT_PRODUCT) ? numeral(_zero) : TermList::empty();
  TermList one = has(Interpretation::INT_PRODUCT) ? numeral(_one) : TermList::empty();

  addComparisonDefinitions(Interpretation::GREATER_EQUAL, Interpretation::LESS, Interpretation::LESS_EQUAL,
                           Interpretation::GREATER);
  if (has(Interpretation::GREATER)) {
    // The successor axiom is added only if the successor is already in the set, so $greater alone
    // does not introduce that symbol.
    addOrderAxioms(Interpretation::GREATER, has(Interpretation::SUCCESSOR));
  }

  addComparisonDefinitions(Interpretation::INT_GREATER_EQUAL, Interpretation::INT_LESS,
                           Interpretation::INT_LESS_EQUAL, Interpretation::INT_GREATER);
  if (has(Interpretation::INT_GREATER)) {
    addOrderAxioms(Interpretation::INT_GREATER, true);
    // Discreteness: no integer lies strictly between X0 and its successor, for example none
    // between 3 and 4.
    addAxiom(negation(
        exists(X1, conjunction(integerGreater(successor(X0), X1), integerGreater(X1, X0)))));
  }

  if (has(Interpretation::INT_MINUS)) {
    // Subtraction is reduced to addition: 7 - 3 = 4 exactly when 7 = 3 + 4.
    addAxiom(iff(equality(minus(X0, X1), X2), equality(X0, plus(X1, X2))));
  }
  if (has(Interpretation::INT_PLUS)) {
    addAxiom(equality(plus(X0, X1), plus(X1, X0)));
    addAxiom(equality(plus(plus(X0, X1), X2), plus(X0, plus(X1, X2))));
    addAxiom(equality(plus(X0, zero), X0));
    addAxiom(equality(plus(X0, successor(X1)), successor(plus(X0, X1))));
    if (has(Interpretation::GREATER)) {
      addAxiom(iff(greater(plus(X0, X1), plus(X0, X2)), greater(X1, X2)));
    }
    if (has(Interpretation::INT_GREATER)) {
      addAxiom(iff(integerGreater(plus(X0, X1), plus(X0, X2)), integerGreater(X1, X2)));
    }
  }
  if (has(Interpretation::INT_PRODUCT)) {
    addAxiom(equality(multiply(X0, X1), multiply(X1, X0)));
    addAxiom(equality(multiply(multiply(X0, X1), X2), multiply(X0, multiply(X1, X2))));
    addAxiom(equality(multiply(X0, one), X0));
    addAxiom(equality(multiply(X0, zero), zero));
    // These two laws mix product and sum, so a problem with $mul alone is not given $plus through
    // them.
    if (has(Interpretation::INT_PLUS)) {
      addAxiom(equality(multiply(X0, successor(X1)), plus(multiply(X0, X1), X0)));
      addAxiom(equality(multiply(plus(X0, X1), plus(X2, X3)),
                        plus(plus(plus(multiply(X0, X2), multiply(X0, X3)), multiply(X1, X2)), multiply(X1, X3))));
    }
  }
  if (has(Interpretation::INT_DIVISION)) {
    // q is the divisor times the truncated quotient. The four axioms below, one for each sign
    // combination, place it between the dividend and zero, less than one divisor away from the
    // dividend: for 7 and 2, q is 6 and 5 < 6 <= 7; for -7 and 2, q is -6 and -5 > -6 >= -7.
    TermList q = multiply(integerDivide(X0, X1), X1);
    addAxiom(implies(conjunction(integerGreaterEqual(X0, zero), integerGreater(X1, zero)),
                     conjunction(integerLess(minus(X0, X1), q), integerLessEqual(q, X0))));
    addAxiom(implies(conjunction(integerLess(X0, zero), integerLess(X1, zero)),
                     conjunction(integerGreater(minus(X0, X1), q), integerGreaterEqual(q, X0))));
    addAxiom(implies(conjunction(integerGreaterEqual(X0, zero), integerLess(X1, zero)),
                     conjunction(integerLess(plus(X0, X1), q), integerLessEqual(q, X0))));
    addAxiom(implies(conjunction(integerLess(X0, zero), integerGreater(X1, zero)),
                     conjunction(integerGreater(plus(X0, X1), q), integerGreaterEqual(q, X0))));
    // The shift law holds for truncating division only while the dividend
    // keeps its sign: once for both non-negative, once for both
    // non-positive.
    TermList shifted = plus(X0, multiply(X1, X2));
    Formula* shift = equality(plus(integerDivide(X0, X1), X2), integerDivide(shifted, X1));
    // With dividend 7, divisor 2 and shift 1, both sides are 4. Without the sign guard, dividend
    // -1 would give 0 + 1 = 1 on the left but 1 / 2 = 0 on the right.
    addAxiom(implies(conjunction(disequality(X1, zero),
                                 conjunction(integerGreaterEqual(X0, zero), integerGreaterEqual(shifted, zero))),
                     shift));
    addAxiom(implies(conjunction(disequality(X1, zero),
                                 conjunction(integerLessEqual(X0, zero), integerLessEqual(shifted, zero))),
                     shift));
  }
  if (has(Interpretation::DIVISION)) {
    // Only the direction that holds for integers: an inexact quotient such
    // as $div(1, 2) is some integer, not a solution of $mul(2, X2) = 1.
    addAxiom(implies(conjunction(disequality(X1, zero), equality(multiply(X1, X2), X0)),
                     equality(divide(X0, X1), X2)));
  }
}

} // namespace TheoryAxioms
} // namespace Shell
