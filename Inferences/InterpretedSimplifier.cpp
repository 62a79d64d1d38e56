/*
 * Rewrites clauses with integer arithmetic into equivalent simpler ones, or deletes them when a
 * literal is known to be true. For each clause, perform runs the ClauseSimplifier made in attach.
 * That object takes the literals in sorted order, rewrites each one's terms bottom-up, tries to
 * decide or normalise the comparison, and then removes variables from what remains. The steps
 * share three stores: the surviving literals, a local database of their negations, and the
 * premises behind the facts used. Questions about term bounds go through ask, and a premise is
 * recorded when a rule fires on it. After simplify returns, perform reads literals, premises and
 * the redundant flag, so they must be consumed before the next call resets them.
 */
#include "Inferences/InterpretedSimplifier.hpp"

#include <cstdint>

#include "Indexing/ArithmeticIndex.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Algebra/ArgumentRebuild.hpp"
#include "Kernel/Algebra/Polynomial.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Lib/PersistentIterator.hpp"
#include "Lib/Sort.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::Term;
using Kernel::TermList;
using Kernel::Theory;
using Kernel::Algebra::Polynomial;
using Lib::Int;

namespace {

Theory* theory() { return Theory::instance(); }

bool isNumeral(TermList t) { return theory()->isInterpretedConstant(t); }
int valueOf(TermList t) { return theory()->interpretConstant(t); }
// The numeral test comes first, so valueOf is not asked about a term that is no numeral.
bool isNumeral(TermList t, int v) { return isNumeral(t) && valueOf(t) == v; }
TermList numeral(int v) { return TermList(theory()->representConstant(v)); }

// The argument n of t when t applies itp, else the empty TermList.
bool applies(TermList t, Interpretation itp) { return theory()->isInterpretedFunction(t, itp); }
// t must be a term with more than n arguments; callers establish that with applies or an arity
// test first.
TermList arg(TermList t, unsigned n) { return *t.term()->nthArgument(n); }

// Builds the application as it stands, without simplifying: a factor of 1 or a summand of 0 stays
// in the term until a rewrite rule removes it.
TermList make(Interpretation itp, TermList a, TermList b) {
  TermList args[2] = {a, b};
  return TermList(Term::create(theory()->getFunctionNumber(itp), 2, args));
}
TermList make(Interpretation itp, TermList a) {
  return TermList(theory()->unaryApplication(itp, a));
}

// a op b with one side the numeral `identity`: the other side.
bool withoutIdentity(TermList a, TermList b, int identity, TermList& result) {
  // With the identity on both sides the result is b, which is the identity itself, so 0 + 0 gives
  // 0.
  if (isNumeral(a, identity) || isNumeral(b, identity)) {
    result = isNumeral(a, identity) ? b : a;
    return true;
  }
  return false;
}

bool isGreaterLiteral(Literal* l) { return theory()->isInterpretedPredicate(l, Interpretation::GREATER); }

// Whether y divides x exactly whatever the values of their unknowns (y != 0
// given where y is not a numeral): x is y, a product with y as a factor, or
// y is a non-zero numeral that divides x or a numeral factor of x. Only
// then is $div(x, y) the quotient x / y; otherwise it is an unknown integer,
// and the rules that treat it as a quotient (scaling by y, reducing a
// common factor) do not hold.
bool dividesExactly(TermList x, TermList y) {
  // Zero has to go first: the divides lambda below takes a remainder by y, and x == y would
  // otherwise accept 0 over 0.
  if (isNumeral(y, 0)) {
    return false;
  }
  if (x == y) {
    return true;
  }
  // The remainder is taken in 64 bits because INT_MIN % -1 overflows in int. For d = 4, the
  // numeral 12 passes and 6 does not.
  auto divides = [](TermList n, int d) {
    return isNumeral(n) && static_cast<int64_t>(valueOf(n)) % static_cast<int64_t>(d) == 0;
  };
  bool numeralDivisor = isNumeral(y);
  if (numeralDivisor && divides(x, valueOf(y))) {
    return true;
  }
  if (!applies(x, Interpretation::INT_PRODUCT)) {
    return false;
  }
  // One factor is enough: 4*z is divisible by 2 because 4 is, whatever z stands for. The test
  // looks at the two direct arguments and does not descend into nested products.
  for (unsigned side = 0; side < 2; side++) {
    TermList factor = arg(x, side);
    if (factor == y || (numeralDivisor && divides(factor, valueOf(y)))) {
      return true;
    }
  }
  return false;
}

} // namespace

InterpretedSimplifier::~InterpretedSimplifier() { delete _simplifier; }

void InterpretedSimplifier::attach(Saturation::SaturationAlgorithm* salg) {
  // The base class is attached first and the index requested next, because the simplifier is
  // constructed with the index pointer and keeps it.
  ForwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::ARITHMETIC_INDEX);
  _simplifier = new ClauseSimplifier(_index, Ordering::globalInstance());
}

void InterpretedSimplifier::detach() {
  // Undoes attach in reverse: the simplifier holds the index pointer, so it goes before the index
  // is released. Clearing the pointer keeps the destructor from deleting the same object twice.
  delete _simplifier;
  _simplifier = nullptr;
  releaseIndex(_index, Indexing::ARITHMETIC_INDEX);
  ForwardSimplificationEngine::detach();
}

void InterpretedSimplifier::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  // A zero mark switches the exemption for axioms off, so clauses of any input type are then
  // simplified.
  unsigned mark = Kernel::Unit::preprocessingEndNumber;
  if (mark != 0 && cl->number() < mark && cl->inputType() == Kernel::Unit::AXIOM) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::INTERPRETED_SIMPLIFICATION);
  if (!_simplifier->simplify(cl, performer)) {
    return;
  }
  const Lib::Stack<Clause*>& premises = _simplifier->premises();
  // A single refused premise abandons the whole step. This comes before the statistic is counted
  // and before an inference is built, so cl stays as it was.
  for (size_t i = premises.size(); i-- > 0;) {
    if (!performer->willPerform(premises[i])) {
      return;
    }
  }
  Lib::globalContext.statistics->interpretedSimplifications++;
  Kernel::ClauseIterator used =
      Lib::getPersistentIterator(Lib::Stack<Clause*>::Iterator(const_cast<Lib::Stack<Clause*>&>(premises)));
  // One literal is known to be true, so the clause is dropped with no replacement. The premises
  // are still passed on, since they justify the deletion.
  if (_simplifier->redundant()) {
    performer->perform(used, nullptr);
    return;
  }
  Kernel::Inference* inference;
  // The new clause takes the largest input type found among cl and its premises, so a premise with
  // a higher type raises that of the result.
  Kernel::Unit::InputType inputType = cl->inputType();
  // Without outside premises cl is the sole parent. Otherwise the parent list starts with cl and
  // the premises are pushed in front of it.
  if (premises.isEmpty()) {
    inference = new Kernel::Inference1(Kernel::Inference::INTERPRETED_SIMPLIFICATION, cl);
  } else {
    Kernel::UnitList* list = Kernel::UnitList::cons(cl, nullptr);
    for (size_t i = premises.size(); i-- > 0;) {
      Kernel::UnitList::push(premises[i], list);
      if (premises[i]->inputType() > inputType) {
        inputType = premises[i]->inputType();
      }
    }
    inference = new Kernel::InferenceMany(Kernel::Inference::INTERPRETED_SIMPLIFICATION, list);
  }
  performer->perform(used, ClauseSimplifier::buildClause(_simplifier->literals(), inputType, inference));
}

InterpretedSimplifier::ClauseSimplifier::ClauseSimplifier(Indexing::ArithmeticIndex* index, Ordering* ordering)
    : _index(index),
      _ordering(ordering),
      _clause(nullptr),
      _performer(nullptr),
      _changed(false),
      _literals(8),
      _redundant(false),
      _premises(8),
      _scannedSignature(nullptr),
      _scannedFunctions(0),
      _scannedPredicates(0),
      _numeralsSeen(0),
      _twoElements(false) {}

// Resets the per-clause state, then handles the literals one at a time. Each survivor's negation
// is added to the local database, so a literal is judged under the assumption that the survivors
// before it are false. Variable removal comes last because it counts occurrences over the finished
// list.
bool InterpretedSimplifier::ClauseSimplifier::simplify(Clause* cl, ForwardSimplificationPerformer* performer) {
  static Lib::DArray<Literal*> order(8);
  _clause = cl;
  _performer = performer;
  _changed = false;
  _redundant = false;
  _localDatabase.clear();
  _premises.reset();
  _literals.reset();

  unsigned n = cl->length();
  if (n > order.size()) {
    order.ensure(n);
  }
  for (unsigned i = 0; i < n; i++) {
    order[i] = (*cl)[i];
  }
  // The order decides which literals can serve as assumptions for others: with interpreted ones in
  // front, their bounds are in the database by the time the rest is processed.
  Lib::randomizedQuicksort(order.begin(), n,
                           [](Literal* a, Literal* b) { return compareForProcessing(a, b) < 0; });
  for (unsigned i = 0; i < n; i++) {
    Literal* l = order[i];
    bool decided;
    bool value;
    Literal* rewritten;
    if (simplifyLiteral(l, decided, rewritten, value)) {
      if (decided) {
        _changed = true;
        // A true literal makes the clause redundant at once, and the remaining literals need no
        // work. A false one is left out of both the working list and the local database.
        if (value) {
          _redundant = true;
          return true;
        }
        continue;
      }
      // A rewrite is accepted if it makes the literal smaller in the ordering. This keeps repeated
      // simplification from going round in circles; otherwise the original l is kept.
      if (_ordering->compareLiterals(rewritten, l) == Ordering::LESS) {
        l = rewritten;
        _changed = true;
      }
    }
    // The fact is stored with a null premise because it comes from cl itself, which perform
    // already names as a parent.
    _localDatabase.addConstraint(l, true, nullptr, true);
    _literals.push(l);
  }
  if (removeLoneVariableLiterals()) {
    _changed = true;
  }
  if (eliminateVariables()) {
    _changed = true;
  }
  return _changed;
}

// Answers true when the bound is established and hands back its premise, null if no other clause
// is needed. Nothing is recorded here, so a caller that needs two facts can wait until both hold
// before calling addPremise.
bool InterpretedSimplifier::ClauseSimplifier::ask(Query q, TermList t, int v, Clause*& premise) {
  unsigned k = 0;
  TermList inner = t;
  while (applies(inner, Interpretation::SUCCESSOR)) {
    inner = arg(inner, 0);
    k++;
  }
  int shifted;
  // Moves the successors to the numeral side: s(s(x)) > 5 has k = 2 and is asked as x > 3. If the
  // subtraction would overflow, the question is asked with t and v unchanged.
  if (k > 0 && k <= static_cast<unsigned>(INT32_MAX) && Int::checkedSubtract(v, static_cast<int>(k), shifted)) {
    t = inner;
    v = shifted;
  }
  premise = nullptr;
  // A numeral settles the question either way by plain comparison, with no premise and no database
  // lookup.
  if (isNumeral(t)) {
    int w = valueOf(t);
    return q == Query::NON_EQUAL ? w != v : (q == Query::GREATER ? w > v : w < v);
  }
  auto query = [q, t, v](Kernel::Algebra::ArithmeticKB& kb, Clause*& p) {
    return q == Query::NON_EQUAL ? kb.isNonEqual(t, v, p)
                                 : (q == Query::GREATER ? kb.isGreater(t, v, p) : kb.isLess(t, v, p));
  };
  Clause* local = nullptr;
  // A local fact with a null premise needs no permission. If the performer refuses a premise found
  // here, the index is still tried, as it may rest the same fact on another clause.
  if (query(_localDatabase, local) && (!local || _performer->willPerform(local))) {
    premise = local;
    return true;
  }
  Clause* indexed = nullptr;
  if (!query(_index->database(), indexed)) {
    return false;
  }
  if (indexed && !_performer->willPerform(indexed)) {
    return false;
  }
  premise = indexed;
  return true;
}

bool InterpretedSimplifier::ClauseSimplifier::isNonEqual(TermList t, int v, Clause*& premise) {
  return ask(Query::NON_EQUAL, t, v, premise);
}

bool InterpretedSimplifier::ClauseSimplifier::isGreater(TermList t, int v, Clause*& premise) {
  return ask(Query::GREATER, t, v, premise);
}

bool InterpretedSimplifier::ClauseSimplifier::isLess(TermList t, int v, Clause*& premise) {
  return ask(Query::LESS, t, v, premise);
}

bool InterpretedSimplifier::ClauseSimplifier::known(Query q, TermList t, int v) {
  Clause* premise;
  if (!ask(q, t, v, premise)) {
    return false;
  }
  addPremise(premise);
  return true;
}

// Three-way comparison for the sort in simplify. Equal weights return 0, which leaves the order of
// such literals to the sort.
int InterpretedSimplifier::ClauseSimplifier::compareForProcessing(Literal* a, Literal* b) {
  Theory* th = theory();
  bool ai = th->isInterpretedPredicate(a);
  bool bi = th->isInterpretedPredicate(b);
  if (ai != bi) {
    return ai ? -1 : 1;
  }
  if (ai) {
    auto numeralSide = [](Literal* l) {
      return l->arity() >= 2 && (isNumeral(*l->nthArgument(0)) || isNumeral(*l->nthArgument(1)));
    };
    bool an = numeralSide(a);
    bool bn = numeralSide(b);
    if (an != bn) {
      return an ? -1 : 1;
    }
  }
  return a->weight() < b->weight() ? -1 : (a->weight() > b->weight() ? 1 : 0);
}

bool InterpretedSimplifier::ClauseSimplifier::simplifyLiteral(Literal* l, bool& decided, Literal*& result,
                                                              bool& value) {
  decided = false;
  result = l;
  if (l->arity() == 0) {
    return false;
  }
  Lib::Stack<TermList>* rebuilt;
  // The callback replaces an interpreted term when a rule applies and the result is smaller in the
  // ordering. Returning false leaves the term as it is.
  bool changed = Kernel::Algebra::rebuildArguments(l, rebuilt, [this](Term* t, TermList* args, TermList& out) {
    if (!theory()->isInterpretedFunction(t)) {
      return false;
    }
    TermList e;
    if (!simplifyFunction(theory()->interpretFunction(t), args, e)) {
      return false;
    }
    if (_ordering->compareTerms(e, TermList(t)) != Ordering::LESS) {
      return false;
    }
    out = e;
    return true;
  });
  TermList* args = rebuilt->begin();
  Theory* th = theory();
  if (l->arity() == 2 && th->isInterpretedPredicate(l)) {
    // Predicate 0 is equality and is mapped directly; the theory is asked for the meaning of the
    // other predicates.
    Interpretation p = l->predicate() == 0 ? Interpretation::EQUAL : th->interpretPredicate(l);
    Literal* candidate;
    if (decidePredicate(p, args, l, decided, candidate, value)) {
      if (decided) {
        return true;
      }
      if (_ordering->compareLiterals(candidate, l) == Ordering::LESS) {
        result = candidate;
        return true;
      }
    }
  }
  // Reached when the comparison was neither decided nor turned into a smaller literal. Rewrites
  // made inside the arguments are still kept.
  if (changed) {
    result = Literal::create(l, args);
  }
  return changed;
}

bool InterpretedSimplifier::ClauseSimplifier::decidePredicate(Interpretation p, const TermList* args, Literal* l,
                                                              bool& decided, Literal*& result, bool& value) {
  decided = false;
  TermList a0 = args[0];
  TermList a1 = args[1];
  bool positive = l->polarity();
  if (p == Interpretation::EQUAL) {
    // If one side is a numeral that the other side cannot equal, the equality is false. The
    // literal is then false when positive and true when negative, hence value = !positive.
    if ((isNumeral(a0) && known(Query::NON_EQUAL, a1, valueOf(a0))) ||
        (isNumeral(a1) && known(Query::NON_EQUAL, a0, valueOf(a1)))) {
      decided = true;
      value = !positive;
      return true;
    }
  } else if (p == Interpretation::GREATER || p == Interpretation::INT_GREATER) {
    // The outcome is the truth of the bare comparison: -1 unknown, 0 false, 1 true. For
    // $greater(t, 3), a known t > 3 gives 1 and t < 3 gives 0. With the numeral on the left the
    // two queries swap. Polarity is applied afterwards, so ~$greater(t, 3) with outcome 0 is true.
    int outcome = -1;
    if (isNumeral(a1) && known(Query::GREATER, a0, valueOf(a1))) {
      outcome = 1;
    } else if (isNumeral(a1) && known(Query::LESS, a0, valueOf(a1))) {
      outcome = 0;
    } else if (isNumeral(a0) && known(Query::LESS, a1, valueOf(a0))) {
      outcome = 1;
    } else if (isNumeral(a0) && known(Query::GREATER, a1, valueOf(a0))) {
      outcome = 0;
    }
    if (outcome >= 0) {
      decided = true;
      value = (outcome == 1) == positive;
      return true;
    }
  } else {
    return false;
  }
  // The polarity plays no part here: the new pair is equivalent to the old one, and
  // Literal::create takes the sign from l.
  if (!normalizeComparison(a0, a1, p == Interpretation::EQUAL)) {
    return false;
  }
  TermList pair[2] = {a0, a1};
  result = Literal::create(l, pair);
  return true;
}

bool InterpretedSimplifier::ClauseSimplifier::normalizeComparison(TermList& s, TermList& o, bool equality) {
  // Both orientations go through the same rules. This works for $greater too, because a rule for a
  // negative factor exchanges the two sides, which reverses the comparison whichever side s is.
  if (clearFactor(s, o, equality) || clearFactor(o, s, equality)) {
    return true;
  }
  if (isNumeral(s, 0) || isNumeral(o, 0)) {
    // With 0 on one side the other is tidied where it stands, so 0 > t keeps t on the right.
    // Subtracting would needlessly turn it into a negated polynomial against 0.
    TermList& side = isNumeral(s, 0) ? o : s;
    Polynomial p(side);
    bool merged = p.mergeMonomials();
    bool divided = p.divideByGcd();
    if (!merged && !divided) {
      return false;
    }
    side = p.toTerm();
    return true;
  }
  // Moves everything to the left, against 0. For 4*x + 2 > 2*x the difference is 2*x + 2, and
  // division by 2 leaves x + 1 > 0. If nothing merged and nothing divided out, s and o have not
  // been touched.
  Polynomial p(s);
  p.subtract(Polynomial(o));
  bool merged = p.mergeMonomials();
  bool divided = p.divideByGcd();
  if (!merged && !divided) {
    return false;
  }
  s = p.toTerm();
  o = numeral(0);
  return true;
}

// Removes one division or one factor of known sign. An equality needs the factor to be non-zero;
// $greater needs its sign, since multiplying or dividing by a negative number reverses the
// comparison.
bool InterpretedSimplifier::ClauseSimplifier::clearFactor(TermList& s, TermList& o, bool equality) {
  if (applies(s, Interpretation::DIVISION) && dividesExactly(arg(s, 0), arg(s, 1))) {
    TermList x = arg(s, 0);
    TermList y = arg(s, 1);
    // Multiplies both sides by y: $div(6*x, 3) > 4 becomes 6*x > 3*4. The exactness test above is
    // what makes the quotient times y equal x again.
    if (equality ? known(Query::NON_EQUAL, y, 0) : known(Query::GREATER, y, 0)) {
      s = x;
      o = make(Interpretation::INT_PRODUCT, y, o);
      return true;
    }
    // For negative y the sides change places: x/y > o becomes y*o > x.
    if (!equality && known(Query::LESS, y, 0)) {
      TermList scaled = make(Interpretation::INT_PRODUCT, y, o);
      s = scaled;
      o = x;
      return true;
    }
  }
  // The remaining rules compare a product or an exact quotient with 0, where a factor of known
  // sign can be dropped without changing the other side.
  if (!isNumeral(s, 0) || !o.isTerm() || !theory()->isInterpretedFunction(o) || o.term()->arity() != 2) {
    return false;
  }
  TermList u = arg(o, 0);
  TermList w = arg(o, 1);
  if (applies(o, Interpretation::INT_PRODUCT)) {
    if (equality) {
      if (known(Query::NON_EQUAL, u, 0)) {
        o = w;
        return true;
      }
      if (known(Query::NON_EQUAL, w, 0)) {
        o = u;
        return true;
      }
      return false;
    }
    if (known(Query::GREATER, u, 0)) {
      o = w;
      return true;
    }
    if (known(Query::GREATER, w, 0)) {
      o = u;
      return true;
    }
    // Dropping a negative factor reverses the comparison: 0 > u*w with u < 0 becomes w > 0, so w
    // moves to the side of s and 0 takes its place.
    if (known(Query::LESS, u, 0)) {
      s = w;
      o = numeral(0);
      return true;
    }
    if (known(Query::LESS, w, 0)) {
      s = u;
      o = numeral(0);
      return true;
    }
    return false;
  }
  if (applies(o, Interpretation::DIVISION) && dividesExactly(u, w)) {
    Clause* first;
    Clause* second;
    // With u > 0 and w non-zero, the exact quotient has the sign of w, so w can stand for it. As
    // both facts are needed, ask is used and the premises are recorded once both hold.
    if (ask(Query::GREATER, u, 0, first) && ask(Query::NON_EQUAL, w, 0, second)) {
      addPremise(first);
      addPremise(second);
      o = w;
      return true;
    }
    if (known(Query::GREATER, w, 0)) {
      o = u;
      return true;
    }
  }
  return false;
}

// $idiv(m, n) + b = $idiv(m + n*b, n) holds for truncating division when m
// and m + n*b have one sign: for n > 0 when m and b are both non-negative
// or both non-positive, for n < 0 when they have opposite signs (or 0).
// The premises of the deciding facts are recorded.
bool InterpretedSimplifier::ClauseSimplifier::idivShiftAllowed(TermList m, int n, TermList b) {
  // Signs matter because truncation rounds towards 0. With m = -1, n = 2, b = 1 the left side is 0
  // + 1 = 1, while $idiv(-1 + 2, 2) is 0. Non-negative is asked as greater than -1 and
  // non-positive as less than 1, since queries are strict.
  size_t before = _premises.size();
  bool mNonNegative = known(Query::GREATER, m, -1);
  if (mNonNegative && (n > 0 ? known(Query::GREATER, b, -1) : known(Query::LESS, b, 1))) {
    return true;
  }
  // The fact about m may have been recorded before the one about b failed. Those premises are
  // taken off again so the result does not depend on clauses it never used.
  while (_premises.size() > before) {
    _premises.pop();
  }
  bool mNonPositive = known(Query::LESS, m, 1);
  if (mNonPositive && (n > 0 ? known(Query::LESS, b, 1) : known(Query::GREATER, b, -1))) {
    return true;
  }
  while (_premises.size() > before) {
    _premises.pop();
  }
  return false;
}

bool InterpretedSimplifier::ClauseSimplifier::simplifyFunction(Interpretation f, const TermList* args,
                                                               TermList& result) {
  TermList a = args[0];
  switch (f) {
  case Interpretation::INT_UNARY_MINUS:
    if (applies(a, Interpretation::INT_UNARY_MINUS)) {
      result = arg(a, 0);
      return true;
    }
    // -(p - q) is q - p, so the minus disappears by exchanging the operands.
    if (applies(a, Interpretation::INT_MINUS)) {
      result = make(Interpretation::INT_MINUS, arg(a, 1), arg(a, 0));
      return true;
    }
    return false;
  case Interpretation::INT_PLUS: {
    TermList b = args[1];
    if (withoutIdentity(a, b, 0, result)) {
      return true;
    }
    // (this, other): the $idiv side and the added term.
    for (int side = 0; side < 2; side++) {
      TermList q = side == 0 ? a : b;
      TermList other = side == 0 ? b : a;
      if (applies(q, Interpretation::INT_UNARY_MINUS) && arg(q, 0) == other) {
        result = numeral(0);
        return true;
      }
      if (!applies(q, Interpretation::INT_DIVISION) || !isNumeral(arg(q, 1)) || valueOf(arg(q, 1)) == 0) {
        continue;
      }
      TermList m = arg(q, 0);
      TermList n = arg(q, 1);
      // Builds n*other + m and goes on if monomials merge, as the rewrite would otherwise gain
      // nothing. For $idiv(x + 1, 2) + 3 this is x + 7 over 2; at x = 4 both forms give 5. The
      // rule also needs the sign conditions of idivShiftAllowed.
      Polynomial p(make(Interpretation::INT_PLUS, make(Interpretation::INT_PRODUCT, n, other), m));
      if (p.mergeMonomials() && idivShiftAllowed(m, valueOf(n), other)) {
        result = make(Interpretation::INT_DIVISION, p.toTerm(), n);
        return true;
      }
    }
    return false;
  }
  case Interpretation::INT_MINUS:
    if (isNumeral(args[1], 0)) {
      result = a;
      return true;
    }
    return false;
  case Interpretation::INT_PRODUCT: {
    TermList b = args[1];
    if (withoutIdentity(a, b, 1, result)) {
      return true;
    }
    for (int side = 0; side < 2; side++) {
      TermList c = side == 0 ? b : a;
      TermList q = side == 0 ? a : b;
      if (isNumeral(c) && applies(q, Interpretation::DIVISION) && isNumeral(arg(q, 1)) &&
          dividesExactly(arg(q, 0), arg(q, 1))) {
        // Cancels the common factor of the multiplier and the divisor: 6 * $div(4*z, 4) has g = 2
        // and becomes 3 * $div(4*z, 2), both equal to 6*z. The new divisor divides the old one, so
        // the division stays exact.
        int cv = valueOf(c);
        int dv = valueOf(arg(q, 1));
        int g = Int::gcd(cv, dv);
        if (g != 1) {
          result = make(Interpretation::INT_PRODUCT, numeral(cv / g),
                        make(Interpretation::DIVISION, arg(q, 0), numeral(dv / g)));
          return true;
        }
      }
    }
    return false;
  }
  case Interpretation::DIVISION: {
    TermList b = args[1];
    if (isNumeral(b, 1)) {
      result = a;
      return true;
    }
    if (isNumeral(b, -1)) {
      result = make(Interpretation::INT_UNARY_MINUS, a);
      return true;
    }
    Clause* premise;
    // Both rules in this block need a non-zero divisor. The premise is kept aside and recorded
    // when one of them fires.
    if (ask(Query::NON_EQUAL, b, 0, premise)) {
      if (a == b) {
        addPremise(premise);
        result = numeral(1);
        return true;
      }
      if (isNumeral(a) && isNumeral(b)) {
        // The divisor keeps its sign while g is positive: 12 over 4 gives the numeral 3, and 12
        // over -4 gives $div(3, -1).
        int av = valueOf(a);
        int bv = valueOf(b);
        int g = Int::gcd(av, bv);
        // g = -1 cannot occur: gcd is of absolute values.
        if (g != 1 && dividesExactly(a, b)) {
          addPremise(premise);
          result = bv / g == 1 ? numeral(av / g) : make(Interpretation::DIVISION, numeral(av / g), numeral(bv / g));
          return true;
        }
      }
    }
    if (isNumeral(b) && applies(a, Interpretation::INT_PRODUCT) && dividesExactly(a, b)) {
      int bv = valueOf(b);
      for (int side = 0; side < 2; side++) {
        TermList factor = arg(a, side);
        TermList rest = arg(a, 1 - side);
        if (!isNumeral(factor)) {
          continue;
        }
        // Reduces the numeral factor against the divisor: $div(6*x, 3) has g = 3 and becomes
        // $div(2*x, 1). The divisor is known to divide the whole product, so the value is
        // unchanged.
        int g = Int::gcd(valueOf(factor), bv);
        if (g != 1) {
          result = make(Interpretation::DIVISION, make(Interpretation::INT_PRODUCT, numeral(valueOf(factor) / g), rest),
                        numeral(bv / g));
          return true;
        }
      }
    }
    return false;
  }
  default:
    return false;
  }
}

void InterpretedSimplifier::ClauseSimplifier::removeAt(size_t i) {
  Literal* last = _literals.pop();
  // If i was the last index, the pop has already removed the literal and there is no slot left to
  // fill.
  if (i < _literals.size()) {
    _literals[i] = last;
  }
}

void InterpretedSimplifier::ClauseSimplifier::removeLiteral(Literal* l) {
  for (size_t i = 0; i < _literals.size(); i++) {
    if (_literals[i] == l) {
      removeAt(i);
      return;
    }
  }
}

bool InterpretedSimplifier::ClauseSimplifier::domainHasTwoElements() {
  const Kernel::Signature* signature = Lib::globalContext.signature;
  // The counters describe one particular signature, so a different one restarts the scan from its
  // first symbol.
  if (signature != _scannedSignature) {
    _scannedSignature = signature;
    _scannedFunctions = 0;
    _scannedPredicates = 0;
    _numeralsSeen = 0;
    _twoElements = false;
  }
  for (; !_twoElements && _scannedFunctions < signature->functions(); _scannedFunctions++) {
    const Kernel::Signature::Symbol* f = signature->getFunction(_scannedFunctions);
    // An interpreted symbol without arguments counts as a numeral. One numeral names a single
    // element, so a second is needed; the count carries over to later calls.
    if (f->interpreted() && (f->arity() > 0 || ++_numeralsSeen >= 2)) {
      _twoElements = true;
    }
  }
  // Predicate 0 is equality, interpreted in every signature.
  _scannedPredicates = _scannedPredicates == 0 ? 1 : _scannedPredicates;
  for (; !_twoElements && _scannedPredicates < signature->predicates(); _scannedPredicates++) {
    _twoElements = signature->getPredicate(_scannedPredicates)->interpreted();
  }
  return _twoElements;
}

bool InterpretedSimplifier::ClauseSimplifier::removeLoneVariableLiterals() {
  static Lib::DHMap<unsigned, unsigned> occurrences;
  // Occurrences are counted across the whole working list before anything is removed and are not
  // updated after. A variable that becomes lone through a removal is therefore not picked up in
  // this pass.
  occurrences.reset();
  for (Literal* l : _literals) {
    Kernel::VariableIterator vars(l);
    while (vars.hasNext()) {
      unsigned* count;
      if (occurrences.getValuePtr(vars.next().var(), count)) {
        *count = 0;
      }
      (*count)++;
    }
  }
  auto lone = [](TermList t) {
    unsigned count = 0;
    return t.isOrdinaryVar() && occurrences.find(t.var(), count) && count == 1;
  };
  bool removed = false;
  // Runs from the end because removeAt moves the last literal into the gap, and that one has
  // already been examined.
  for (size_t i = _literals.size(); i-- > 0;) {
    Literal* l = _literals[i];
    if (l->arity() != 2 || (l->predicate() != 0 && !isGreaterLiteral(l))) {
      continue;
    }
    // x != t goes by x := t; x = t needs a value of x other than t, and
    // $greater brings the integers along.
    if (l->isEquality() && l->polarity() && !domainHasTwoElements()) {
      continue;
    }
    if (lone(*l->nthArgument(0)) || lone(*l->nthArgument(1))) {
      removeAt(i);
      removed = true;
    }
  }
  return removed;
}

bool InterpretedSimplifier::ClauseSimplifier::eliminateVariables() {
  // For one variable: the $greater literal bounding it from above, the one bounding it from below,
  // and whether it occurs anywhere else. Once elsewhere is set it is never cleared, and the
  // variable cannot be eliminated.
  struct Slots {
    Literal* above = nullptr;
    Literal* below = nullptr;
    bool elsewhere = false;
  };
  static Lib::DHMap<unsigned, Slots> slots;
  static Lib::Stack<unsigned> queued(8);
  slots.reset();
  queued.reset();
  auto mark = [](TermList v) {
    Slots* s;
    slots.getValuePtr(v.var(), s);
    s->elsewhere = true;
  };
  auto markAll = [&mark](TermList t) {
    if (t.isVar()) {
      mark(t);
      return;
    }
    Kernel::VariableIterator vars(t.term());
    while (vars.hasNext()) {
      mark(vars.next());
    }
  };
  for (size_t i = _literals.size(); i-- > 0;) {
    Literal* l = _literals[i];
    if (!isGreaterLiteral(l) || l->arity() != 2) {
      markAll(TermList(l));
      continue;
    }
    TermList first = *l->nthArgument(0);
    TermList second = *l->nthArgument(1);
    if (first.isVar() && first == second) {
      // x on both sides: nothing to eliminate.
      markAll(first);
      continue;
    }
    for (unsigned side = 0; side < 2; side++) {
      TermList t = side == 0 ? first : second;
      Slots* s = nullptr;
      if (t.isOrdinaryVar()) {
        slots.getValuePtr(t.var(), s);
      }
      // A side that is not a plain variable has its variables marked, since an occurrence inside a
      // term such as f(x) rules elimination out.
      if (!s || s->elsewhere) {
        markAll(t);
        continue;
      }
      // ~$greater(x, a) and $greater(a, x) bound x from above.
      bool above = (side == 0) != l->polarity();
      Literal*& slot = above ? s->above : s->below;
      // A second bound in the same direction also disqualifies the variable, as the combination
      // below handles exactly one literal of each kind.
      if (slot) {
        s->elsewhere = true;
        continue;
      }
      slot = l;
      // Each slot is filled at most once, so a variable is queued at most once. It can still be
      // marked later in the scan, which is why elsewhere is tested again after popping.
      if (s->above && s->below) {
        queued.push(t.var());
      }
    }
  }
  while (queued.isNonEmpty()) {
    unsigned x = queued.pop();
    Slots s;
    slots.find(x, s);
    if (s.elsewhere) {
      continue;
    }
    Literal* m = s.above;
    Literal* o = s.below;
    // Two negative literals say x <= a or x >= b, which fails for an integer strictly between a
    // and b. That needs b > a + 1: with a = 1 and b = 2 there is none although b > a. A plain
    // $greater over a and b does not express this, so the pair is skipped.
    if (!m->polarity() && !o->polarity()) {
      continue;
    }
    TermList xt(x, false);
    TermList a = *m->nthArgument(0) == xt ? *m->nthArgument(1) : *m->nthArgument(0);
    TermList b = *o->nthArgument(0) == xt ? *o->nthArgument(1) : *o->nthArgument(0);
    // Two positive literals, a > x or x > b, hold for all x exactly when a > b: with a = 3 and b =
    // 5, x = 4 fails both. With one negative, as in x <= a or x > b, a failing x exists exactly
    // when b > a, so the result is ~$greater(b, a).
    bool bothPositive = m->polarity() && o->polarity();
    TermList pair[2] = {bothPositive ? a : b, bothPositive ? b : a};
    Literal* combined =
        Literal::create(theory()->getPredicateNumber(Interpretation::GREATER), 2, bothPositive, false, pair);
    removeLiteral(m);
    removeLiteral(o);
    _literals.push(combined);
    // Stops after one elimination, because the slots of other variables may still point to the two
    // literals just removed.
    return true;
  }
  return false;
}

Clause* InterpretedSimplifier::ClauseSimplifier::buildClause(const Lib::Stack<Literal*>& literals,
                                                             Kernel::Unit::InputType inputType,
                                                             Kernel::Inference* inference) {
  // Hands the literals over last to first. The stack is static and is emptied at the start of each
  // call, so its storage is reused.
  static Lib::Stack<Literal*> reversed(8);
  reversed.reset();
  for (size_t i = literals.size(); i-- > 0;) {
    reversed.push(literals[i]);
  }
  return Clause::fromStack(reversed, inputType, inference);
}

} // namespace Inferences
