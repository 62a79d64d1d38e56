/*
 * Renames the variables of a formula unit apart in one walk over the formula. Entering a
 * quantifier binds its variables to fresh numbers, literals below read the newest binding, and
 * leaving the quantifier removes those bindings, so binds and unbinds must nest like the walk. A
 * variable met unbound counts as free: its binding stays to the end and its number is gathered for
 * the closing universal quantifier.
 */
#include "Shell/Rectify.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"

namespace Shell {

using namespace Kernel;

Rectify::Renaming::~Renaming() {
  for (size_t i = 0; i < capacity(); i++) {
    Lib::List<int>::destroy(_array[i]);
  }
}

void Rectify::Renaming::fillInterval(size_t from, size_t to) {
  for (size_t i = from; i < to; i++) {
    _array[i] = nullptr;
  }
}

Rectify::~Rectify() { Formula::VarList::destroy(_free); }

// Takes p(X3) & ![X3]: q(X3) to ![X0]: (p(X0) & ![X1]: q(X1)), by a rectify step and a closure
// step over it. p(X0) alone keeps its number, so it gets just the closure step.
FormulaUnit* Rectify::rectifyUnit(FormulaUnit* unit) {
  Rectify r;
  Formula* f = r.rectify(unit->formula());
  FormulaUnit* result = unit;
  if (f != unit->formula()) {
    result = new FormulaUnit(f, new Inference1(Inference::RECTIFY, unit), unit->inputType());
  }
  if (r._free) {
    f = new QuantifiedFormula(FORALL, r._free, f);
    // The new formula now holds this list; without the reset r's destructor would free it too.
    r._free = nullptr;
    result = new FormulaUnit(f, new Inference1(Inference::CLOSURE, result), unit->inputType());
  }
  return result;
}

Formula* Rectify::rectify(Formula* f) { return FormulaRebuilder::walk(*this, f, 0); }

int Rectify::bind(int var) {
  int fresh = _nextVar++;
  Lib::List<int>::push(fresh, _renaming[static_cast<size_t>(var)]);
  return fresh;
}

void Rectify::unbind(int var) { Lib::List<int>::pop(_renaming[static_cast<size_t>(var)]); }

bool Rectify::lookup(int var, int& result) {
  Lib::List<int>* bindings = _renaming[static_cast<size_t>(var)];
  if (!bindings) {
    return false;
  }
  result = bindings->head();
  return true;
}

Formula::VarList* Rectify::rectifyVarList(Formula::VarList* vars) {
  FormulaRebuilder::ListAppender<int> result;
  for (; vars; vars = vars->tail()) {
    result.append(bind(vars->head()));
  }
  return result.list();
}

TermList* Rectify::Lookup::findBinding(int var) {
  int renamed;
  if (!rectify.lookup(var, renamed)) {
    renamed = rectify.bind(var);
    Formula::VarList::push(renamed, rectify._free);
  }
  if (renamed == var) {
    return nullptr;
  }
  // The slot is reused, so the returned pointer shows this value just until the next call.
  slot = TermList(static_cast<unsigned>(renamed), false);
  return &slot;
}

Literal* Rectify::rectify(Literal* l) {
  Lookup lookup{*this, TermList::empty()};
  return l->apply(lookup);
}

FormulaRebuilder::Action Rectify::enter(Formula*& f, int&, Formula*& result) {
  Lookup lookup{*this, TermList::empty()};
  if (FormulaRebuilder::applyToLeaf(f, lookup, result)) {
    return FormulaRebuilder::DONE;
  }
  switch (f->connective()) {
  case FORALL:
  case EXISTS:
    _bound.push(rectifyVarList(f->vars()));
    return FormulaRebuilder::DESCEND;
  default:
    return FormulaRebuilder::DESCEND;
  }
}

Formula* Rectify::leave(Formula* f, int, Formula** args, unsigned n) {
  if (f->connective() != FORALL && f->connective() != EXISTS) {
    return FormulaRebuilder::rebuild(f, args, n);
  }
  Formula::VarList* renamed = _bound.pop();
  bool same = true;
  Formula::VarList* r = renamed;
  for (Formula::VarList* v = f->vars(); v; v = v->tail(), r = r->tail()) {
    // A variable listed twice was bound twice, so there is one unbind per list entry.
    unbind(v->head());
    same = same && v->head() == r->head();
  }
  if (same) {
    Formula::VarList::destroy(renamed);
    return FormulaRebuilder::rebuild(f, args, n);
  }
  return new QuantifiedFormula(f->connective(), renamed, args[0]);
}

} // namespace Shell
