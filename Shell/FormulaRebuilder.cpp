/*
 * Builds new formula nodes and argument lists from the results of a walk and reuses whatever did
 * not change. rebuild compares arguments by pointer, so a step that changed nothing below a node
 * gets that very node back, and a caller can detect this with ==. Junctions go through
 * rebuildList, which makes its new cells with prepend, as listOf does.
 */
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

using namespace Kernel;

namespace {

FormulaList* prepend(Formula** args, unsigned n, FormulaList* tail) {
  for (unsigned i = n; i-- > 0;) {
    tail = FormulaList::cons(args[i], tail);
  }
  return tail;
}

} // namespace

unsigned FormulaRebuilder::childCount(Formula* f) {
  switch (f->connective()) {
  case AND:
  case OR:
    return static_cast<unsigned>(FormulaList::length(f->args()));
  case IMP:
  case IFF:
  case XOR:
    return 2;
  case NOT:
  case FORALL:
  case EXISTS:
    return 1;
  default:
    return 0;
  }
}

// With old = [a, b, c, d] and args = [a, x, c, d], changedUpTo ends at 2: kept is the old cell of
// c, and new cells are made for a and x only.
FormulaList* FormulaRebuilder::rebuildList(FormulaList* old, Formula** args) {
  unsigned changedUpTo = 0;
  unsigned i = 0;
  for (FormulaList* l = old; l; l = l->tail(), i++) {
    if (l->head() != args[i]) {
      changedUpTo = i + 1;
    }
  }
  if (changedUpTo == 0) {
    return old;
  }
  FormulaList* kept = old;
  for (i = 0; i < changedUpTo; i++) {
    kept = kept->tail();
  }
  return prepend(args, changedUpTo, kept);
}

FormulaList* FormulaRebuilder::listOf(Formula** args, unsigned n) {
  return prepend(args, n, nullptr);
}

Formula* FormulaRebuilder::rebuild(Formula* f, Formula** args, unsigned n) {
  switch (f->connective()) {
  case AND:
  case OR: {
    FormulaList* list = rebuildList(f->args(), args);
    return list == f->args() ? f : new JunctionFormula(f->connective(), list);
  }
  case IMP:
  case IFF:
  case XOR:
    if (args[0] == f->left() && args[1] == f->right()) {
      return f;
    }
    return new BinaryFormula(f->connective(), args[0], args[1]);
  case NOT:
    return args[0] == f->uarg() ? f : new NegatedFormula(args[0]);
  case FORALL:
  case EXISTS:
    return args[0] == f->qarg() ? f : new QuantifiedFormula(f->connective(), f->vars(), args[0]);
  default:
    (void)n;
    return f;
  }
}

} // namespace Shell
