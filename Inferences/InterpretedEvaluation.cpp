/*
 * Evaluates a clause literal by literal: built-in functions over numerals are computed inside the
 * arguments first, then a comparison over numerals becomes true or false, and a remaining ordering
 * comparison is brought to its greater form. simplify collects the results and builds a new clause
 * only if some literal changed. evaluateFunction and evaluatePredicate do the arithmetic and rely
 * on their callers to pass numerals, which allNumerals checks.
 */
#include "Inferences/InterpretedEvaluation.hpp"

#include "Kernel/Algebra/ArgumentRebuild.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Kernel::Theory;
using Lib::Int;

namespace {

Kernel::Signature& signature() { return *Lib::globalContext.signature; }

bool allNumerals(const TermList* args, unsigned n) {
  Theory* theory = Theory::instance();
  for (unsigned i = 0; i < n; i++) {
    if (!theory->isInterpretedConstant(args[i])) {
      return false;
    }
  }
  return true;
}

} // namespace

int InterpretedEvaluation::functionInterpretation(unsigned function) {
  const Kernel::Signature::Symbol* s = signature().getFunction(function);
  // evaluateFunction reads args[0] unconditionally, so constants are ruled out here; allNumerals
  // would not stop them, as it holds for zero arguments.
  return s->interpreted() && s->arity() > 0 ? static_cast<int>(s->interpretation()) : -1;
}

int InterpretedEvaluation::predicateInterpretation(unsigned predicate) {
  if (predicate == 0) {
    return static_cast<int>(Interpretation::EQUAL);
  }
  const Kernel::Signature::Symbol* s = signature().getPredicate(predicate);
  return s->interpreted() ? static_cast<int>(s->interpretation()) : -1;
}

Term* InterpretedEvaluation::evaluateFunction(Interpretation f, const TermList* args) {
  Theory* theory = Theory::instance();
  int a = theory->interpretConstant(args[0]);
  int b = Theory::getArity(f) == 2 ? theory->interpretConstant(args[1]) : 0;
  int value;
  bool ok;
  switch (f) {
  case Interpretation::SUCCESSOR:
    ok = Int::checkedAdd(a, 1, value);
    break;
  case Interpretation::INT_UNARY_MINUS:
    ok = Int::checkedNegate(a, value);
    break;
  case Interpretation::INT_PLUS:
    ok = Int::checkedAdd(a, b, value);
    break;
  case Interpretation::INT_MINUS:
    ok = Int::checkedSubtract(a, b, value);
    break;
  case Interpretation::INT_PRODUCT:
    ok = Int::checkedMultiply(a, b, value);
    break;
  // Only exact quotients count: 6 over 2 gives 3, but 7 over 2 leaves remainder 1 and yields null,
  // where INT_DIVISION gives 3. The tests run left to right, so b = 0 never reaches the remainder.
  case Interpretation::DIVISION:
    // The -1 test keeps the smallest int from overflowing the remainder.
    ok = b != 0 && !(b == -1 && a == INT32_MIN) && a % b == 0;
    value = ok ? a / b : 0;
    break;
  case Interpretation::INT_DIVISION:
    ok = b != 0 && !(b == -1 && a == INT32_MIN);
    value = ok ? a / b : 0;  // C++ division truncates toward zero
    break;
  default:
    ok = false;
    break;
  }
  return ok ? theory->representConstant(value) : nullptr;
}

bool InterpretedEvaluation::evaluatePredicate(Interpretation p, const TermList* args) {
  Theory* theory = Theory::instance();
  int a = theory->interpretConstant(args[0]);
  int b = theory->interpretConstant(args[1]);
  switch (p) {
  case Interpretation::EQUAL:
    return a == b;
  case Interpretation::GREATER:
  case Interpretation::INT_GREATER:
    return a > b;
  case Interpretation::GREATER_EQUAL:
  case Interpretation::INT_GREATER_EQUAL:
    return a >= b;
  case Interpretation::LESS:
  case Interpretation::INT_LESS:
    return a < b;
  // LESS_EQUAL and INT_LESS_EQUAL end here, so p has to be one of these two or a comparison listed
  // above.
  default:
    return a <= b;
  }
}

bool InterpretedEvaluation::evaluateLiteral(Literal* lit, bool& isConstant, bool& constantValue, Literal*& result) {
  isConstant = false;
  result = lit;
  if (lit->arity() == 0) {
    return false;
  }
  Lib::Stack<TermList>* rebuilt;
  bool changed = Kernel::Algebra::rebuildArguments(lit, rebuilt, [](Term* t, TermList* args, TermList& out) {
    int f = functionInterpretation(t->functor());
    if (f < 0 || !allNumerals(args, t->arity())) {
      return false;
    }
    // Null stands for a value that does not fit, as with 2147483647 + 1, and the term is then left
    // standing.
    Term* value = evaluateFunction(static_cast<Interpretation>(f), args);
    if (!value) {
      return false;
    }
    out = TermList(value);
    return true;
  });
  TermList* args = rebuilt->begin();
  int p = predicateInterpretation(lit->predicate());
  if (p >= 0 && allNumerals(args, lit->arity())) {
    isConstant = true;
    // The literal ~$less(2, 1) is true: the comparison gives false, which equals the negative
    // polarity.
    constantValue = evaluatePredicate(static_cast<Interpretation>(p), args) == lit->polarity();
    return true;
  }
  Interpretation greater = Interpretation::GREATER;
  bool swap = false;
  bool flip = false;
  // The rewriting rests on the order being total: a >= b is not b > a (swap and flip), a < b is b
  // > a (swap), a <= b is not a > b (flip). The integer cases set their own greater symbol and
  // fall through. The greater forms, equality and uninterpreted predicates reach the default,
  // where only changed arguments count.
  switch (p) {
  case static_cast<int>(Interpretation::INT_GREATER_EQUAL):
    greater = Interpretation::INT_GREATER;
    [[fallthrough]];
  case static_cast<int>(Interpretation::GREATER_EQUAL):
    swap = flip = true;
    break;
  case static_cast<int>(Interpretation::INT_LESS):
    greater = Interpretation::INT_GREATER;
    [[fallthrough]];
  case static_cast<int>(Interpretation::LESS):
    swap = true;
    break;
  case static_cast<int>(Interpretation::INT_LESS_EQUAL):
    greater = Interpretation::INT_GREATER;
    [[fallthrough]];
  case static_cast<int>(Interpretation::LESS_EQUAL):
    flip = true;
    break;
  default:
    if (changed) {
      result = Literal::create(lit, args);
    }
    return changed;
  }
  TermList pair[2] = {args[swap ? 1 : 0], args[swap ? 0 : 1]};
  // A flip inverts the polarity: $leq(X, 3) becomes ~$greater(X, 3), and ~$leq(X, 3) becomes
  // $greater(X, 3).
  result = Literal::create(signature().symbolForInterpretation(greater), 2, lit->polarity() != flip, false, pair);
  return true;
}

Clause* InterpretedEvaluation::simplify(Clause* cl) {
  Lib::TimeCounters counter(Lib::TimeCounters::INTERPRETED_EVALUATION);
  static Lib::DArray<Literal*> kept(32);
  unsigned n = cl->length();
  kept.ensure(n);
  unsigned keptCount = 0;
  bool modified = false;
  for (unsigned i = 0; i < n; i++) {
    Literal* l = (*cl)[i];
    bool isConstant;
    bool value;
    Literal* result;
    if (!evaluateLiteral(l, isConstant, value, result)) {
      kept[keptCount++] = l;
      continue;
    }
    modified = true;
    // value is set only for a constant literal, so it may be read only inside this branch.
    if (isConstant) {
      // One true literal makes the whole clause true, so the literals after it are not looked at.
      if (value) {
        Lib::globalContext.statistics->evaluations++;
        return nullptr;
      }
      // A false literal adds nothing to the clause; if all are false, keptCount stays 0 and the
      // result is the empty clause.
      continue;
    }
    kept[keptCount++] = result;
  }
  if (!modified) {
    return cl;
  }
  Clause* res = new (keptCount) Clause(keptCount, cl->inputType(),
                                       new Kernel::Inference1(Kernel::Inference::EVALUATION, cl));
  for (unsigned k = 0; k < keptCount; k++) {
    (*res)[k] = kept[k];
  }
  res->setAge(cl->age());
  Lib::globalContext.statistics->evaluations++;
  return res;
}

} // namespace Inferences
