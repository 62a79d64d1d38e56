/*
 * Simplifies TRUE and FALSE out of formulas from the leaves upwards. FormulaRebuilder drives the
 * walk: entering a literal or a constant ends the descent there, and leaving any other node sees
 * its arguments already simplified. A constant can therefore only be an argument itself, never
 * hidden deeper inside one, so testing the top connective of each argument is enough.
 */
#include "Shell/TrueFalseEliminator.hpp"

#include "Kernel/Inference.hpp"

namespace Shell {

using namespace Kernel;

namespace {

bool isConstant(Formula* f) { return f->connective() == TRUE || f->connective() == FALSE; }

Formula* newConstant(bool value) { return new ConstantFormula(value ? TRUE : FALSE); }

} // namespace

Formula* TrueFalseEliminator::simplify(Formula* f) {
  Step step;
  return FormulaRebuilder::walk(step, f, 0);
}

FormulaUnit* TrueFalseEliminator::simplifyUnit(FormulaUnit* unit) {
  Formula* f = simplify(unit->formula());
  // Pointer equality is the test for "nothing changed", so the walk has to hand back the same node
  // when no argument differs. Otherwise a new unit records the old one as its premise and keeps
  // its input type.
  if (f == unit->formula()) {
    return unit;
  }
  return new FormulaUnit(f, new Inference1(Inference::TRUE_AND_FALSE_ELIMINATION, unit),
                         unit->inputType());
}

FormulaRebuilder::Action TrueFalseEliminator::Step::enter(Formula*& f, int&, Formula*& result) {
  if (f->connective() == LITERAL || isConstant(f)) {
    result = f;
    return FormulaRebuilder::DONE;
  }
  return FormulaRebuilder::DESCEND;
}

Formula* TrueFalseEliminator::Step::leave(Formula* f, int, Formula** args, unsigned n) {
  switch (f->connective()) {
  case AND:
  case OR:
    return junction(f, args, n);
  case IMP: {
    Formula* left = args[0];
    Formula* right = args[1];
    if (right->connective() == TRUE) {
      return right;
    }
    if (left->connective() == FALSE) {
      return newConstant(true);
    }
    // A true premise leaves just the conclusion, which may itself be FALSE. Testing this before
    // the next case lets TRUE => FALSE return the existing constant instead of building ~TRUE.
    if (left->connective() == TRUE) {
      return right;
    }
    if (right->connective() == FALSE) {
      return new NegatedFormula(left);
    }
    return FormulaRebuilder::rebuild(f, args, n);
  }
  case IFF:
  case XOR:
    return equivalence(f, args[0], args[1]);
  case NOT:
    if (isConstant(args[0])) {
      return newConstant(args[0]->connective() == FALSE);
    }
    return FormulaRebuilder::rebuild(f, args, n);
  case FORALL:
  case EXISTS:
    // Quantifying over a constant does not change its value, as domains are non-empty in
    // first-order logic.
    if (isConstant(args[0])) {
      return args[0];
    }
    return FormulaRebuilder::rebuild(f, args, n);
  default:
    return f;
  }
}

// AND: the first FALSE argument is the result and TRUE arguments drop out;
// OR the dual.
Formula* TrueFalseEliminator::junction(Formula* f, Formula** args, unsigned n) {
  Connective absorbing = f->connective() == AND ? FALSE : TRUE;
  Connective neutral = f->connective() == AND ? TRUE : FALSE;
  unsigned kept = 0;
  for (unsigned i = 0; i < n; i++) {
    if (args[i]->connective() == absorbing) {
      return args[i];
    }
    if (args[i]->connective() != neutral) {
      // Kept arguments are packed to the front of the same array, which works because kept never
      // exceeds i. For p & TRUE & q, q moves to index 1 and kept ends at 2.
      args[kept++] = args[i];
    }
  }
  if (kept == n) {
    return FormulaRebuilder::rebuild(f, args, n);
  }
  if (kept == 0) {
    // All arguments were neutral, so the junction has the neutral value: TRUE & TRUE is TRUE,
    // FALSE | FALSE is FALSE.
    return newConstant(neutral == TRUE);
  }
  if (kept == 1) {
    return args[0];
  }
  return new JunctionFormula(f->connective(), FormulaRebuilder::listOf(args, kept));
}

// IFF with TRUE and XOR with FALSE give the other side; IFF with FALSE and XOR with TRUE give its
// negation. Where both sides are constant, one of them is reused if it has the resulting value, so
// no negated constant is built.
Formula* TrueFalseEliminator::equivalence(Formula* f, Formula* left, Formula* right) {
  bool iff = f->connective() == IFF;
  Connective l = left->connective();
  Connective r = right->connective();
  if (l == FALSE) {
    if (r == FALSE) {
      return iff ? newConstant(true) : right;
    }
    if (r == TRUE) {
      return iff ? left : right;
    }
    return iff ? new NegatedFormula(right) : right;
  }
  if (l == TRUE) {
    if (r == FALSE) {
      return iff ? right : left;
    }
    if (r == TRUE) {
      return iff ? left : newConstant(false);
    }
    return iff ? right : new NegatedFormula(right);
  }
  if (r == FALSE) {
    return iff ? new NegatedFormula(left) : left;
  }
  if (r == TRUE) {
    return iff ? left : new NegatedFormula(left);
  }
  Formula* args[2] = {left, right};
  return FormulaRebuilder::rebuild(f, args, 2);
}

} // namespace Shell
