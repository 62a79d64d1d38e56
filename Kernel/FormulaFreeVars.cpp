/*
 * Enumerates the distinct free variables of a formula on demand, without recursion. Pending work
 * sits on a stack of instructions, whose operands wait on two others: VISIT and LEAVE each take a
 * formula, WALK an argument position. Every push of an instruction must therefore come with its
 * operand, or the stacks fall out of step.
 */
#include "Kernel/FormulaFreeVars.hpp"

#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"

namespace Kernel {

FormulaFreeVars::FormulaFreeVars(Formula* f)
    : _ready(false), _current(0), _formulas(8), _positions(8), _instructions(8) {
  _formulas.push(f);
  _instructions.push(VISIT);
}

bool FormulaFreeVars::hasNext() {
  if (_ready) {
    return true;
  }
  while (_instructions.isNonEmpty()) {
    switch (_instructions.pop()) {
    case VISIT:
      visit(_formulas.pop());
      break;
    case LEAVE:
      leave(_formulas.pop());
      break;
    case WALK:
      // The walk has already pushed its continuation, so the search can stop here and resume
      // later.
      if (walk(_positions.pop())) {
        _ready = true;
        return true;
      }
      break;
    }
  }
  return false;
}

void FormulaFreeVars::visit(Formula* f) {
  switch (f->connective()) {
  case LITERAL:
    _positions.push(f->literal()->args());
    _instructions.push(WALK);
    break;
  case AND:
  case OR:
    // The last argument pushed is visited first.
    for (FormulaList* l = f->args(); l; l = l->tail()) {
      _formulas.push(l->head());
      _instructions.push(VISIT);
    }
    break;
  case NOT:
    _formulas.push(f->uarg());
    _instructions.push(VISIT);
    break;
  case IMP:
  case IFF:
  case XOR:
    _formulas.push(f->left());
    _instructions.push(VISIT);
    _formulas.push(f->right());
    _instructions.push(VISIT);
    break;
  case FORALL:
  case EXISTS:
    for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
      // A count, not a flag: when an inner quantifier rebinds a variable it goes 1, 2, 1, and the
      // variable stays bound outside the inner body.
      _bound[static_cast<unsigned>(v->head())]++;
    }
    // Pushed below the body, so the bindings are undone only after the whole body is done.
    _formulas.push(f);
    _instructions.push(LEAVE);
    _formulas.push(f->qarg());
    _instructions.push(VISIT);
    break;
  case FALSE:
  case TRUE:
    break;
  }
}

void FormulaFreeVars::leave(Formula* f) {
  for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
    _bound[static_cast<unsigned>(v->head())]--;
  }
}

bool FormulaFreeVars::walk(const TermList* p) {
  if (p->isEmpty()) {
    return false;
  }
  // The next sibling goes below the term's own arguments, giving a left-to-right walk.
  _positions.push(p->next());
  _instructions.push(WALK);
  if (p->isTerm()) {
    _positions.push(p->term()->args());
    _instructions.push(WALK);
    return false;
  }
  unsigned v = p->var();
  if (_bound[v] > 0 || _reported[v]) {
    return false;
  }
  _reported[v] = true;
  _current = v;
  return true;
}

} // namespace Kernel
