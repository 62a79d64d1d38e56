#include "Shell/FormulaFlattener.hpp"

#include "Kernel/Inference.hpp"

namespace Shell {

using namespace Kernel;

namespace {

// New cells holding the elements of `list`, in order, followed by `tail`.
template <typename T>
Lib::List<T>* copyInFront(Lib::List<T>* list, Lib::List<T>* tail) {
  FormulaRebuilder::ListAppender<T> copy(tail);
  for (; list; list = list->tail()) {
    copy.append(list->head());
  }
  return copy.list();
}

} // namespace

Formula* FormulaFlattener::flatten(Formula* f) {
  Step step;
  return FormulaRebuilder::walk(step, f, 0);
}

FormulaUnit* FormulaFlattener::flattenUnit(FormulaUnit* unit) {
  Formula* f = flatten(unit->formula());
  if (f == unit->formula()) {
    return unit;
  }
  return new FormulaUnit(f, new Inference1(Inference::FLATTENING, unit), unit->inputType());
}

FormulaRebuilder::Action FormulaFlattener::Step::enter(Formula*& f, int&, Formula*& result) {
  switch (f->connective()) {
  case LITERAL:
  case TRUE:
  case FALSE:
    result = f;
    return FormulaRebuilder::DONE;
  default:
    return FormulaRebuilder::DESCEND;
  }
}

Formula* FormulaFlattener::Step::leave(Formula* f, int, Formula** args, unsigned n) {
  Connective c = f->connective();
  switch (c) {
  case AND:
  case OR: {
    // The last argument that changed or merges; the old cells after it stay.
    unsigned changedUpTo = 0;
    unsigned i = 0;
    for (FormulaList* l = f->args(); l; l = l->tail(), i++) {
      if (l->head() != args[i] || args[i]->connective() == c) {
        changedUpTo = i + 1;
      }
    }
    if (changedUpTo == 0) {
      return f;
    }
    FormulaList* tail = f->args();
    for (i = 0; i < changedUpTo; i++) {
      tail = tail->tail();
    }
    for (i = changedUpTo; i-- > 0;) {
      if (args[i]->connective() != c) {
        tail = FormulaList::cons(args[i], tail);
        continue;
      }
      // The merged junction's arguments, in their order, in its place.
      tail = copyInFront(args[i]->args(), tail);
    }
    return new JunctionFormula(c, tail);
  }
  case FORALL:
  case EXISTS: {
    Formula* body = args[0];
    if (body->connective() != c) {
      return FormulaRebuilder::rebuild(f, args, n);
    }
    // A copy of the outer list followed by the inner list itself.
    return new QuantifiedFormula(c, copyInFront(f->vars(), body->vars()), body->qarg());
  }
  default:
    return FormulaRebuilder::rebuild(f, args, n);
  }
}

} // namespace Shell
