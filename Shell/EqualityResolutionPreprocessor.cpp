/*
 * Removes negative equalities that a substitution can make trivially false, rewriting the clauses
 * of the list in place. Each pass of simplify lets addBinding pick one literal, drops it, and
 * applies the binding to the remaining literals through findBinding. Other units are left alone.
 */
#include "Shell/EqualityResolutionPreprocessor.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

using namespace Kernel;

void EqualityResolutionPreprocessor::apply(UnitList*& units) {
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    if (cell->head()->isClause()) {
      cell->head() = simplify(static_cast<Clause*>(cell->head()));
    }
  }
}

bool EqualityResolutionPreprocessor::addBinding(Literal* l) {
  if (!l->isEquality() || l->polarity()) {
    return false;
  }
  TermList a = *l->nthArgument(0);
  TermList b = *l->nthArgument(1);
  if (a.isVar() && !b.containsSubterm(a) && !_bindings.find(a.var())) {
    _bindings.insert(a.var(), b);
    return true;
  }
  if (b.isVar() && !a.containsSubterm(b) && !_bindings.find(b.var())) {
    _bindings.insert(b.var(), a);
    return true;
  }
  return false;
}

TermList EqualityResolutionPreprocessor::bindingOf(unsigned var) {
  TermList t;
  return _bindings.find(var, t) ? t : TermList(var, false);
}

// The pointer leads to _found, which the next successful lookup overwrites, so the caller must use
// the term before asking again.
TermList* EqualityResolutionPreprocessor::findBinding(int var) {
  return _bindings.find(static_cast<unsigned>(var), _found) ? &_found : nullptr;
}

Clause* EqualityResolutionPreprocessor::simplify(Clause* c) {
  static Lib::Stack<Literal*> kept(8);
  // Every further pass works on a clause one literal shorter, so the loop ends. For X != a | Y !=
  // X | p(X,Y), the first pass gives Y != a | p(a,Y) and the second p(a,a).
  for (;;) {
    _bindings.reset();
    kept.reset();
    if (c->length() == 0) {
      return c;
    }
    bool bound = false;
    for (unsigned i = 0; i < c->length(); i++) {
      Literal* l = (*c)[i];
      if (!bound && addBinding(l)) {
        bound = true;
        continue;
      }
      kept.push(l);
    }
    if (!bound) {
      return c;
    }
    for (Literal*& l : kept) {
      l = l->apply(*this);
    }
    Clause* d = Clause::fromStack(kept, c->inputType(),
                                  new Inference1(Inference::EQUALITY_RESOLUTION, c));
    d->setAge(c->age());
    c = d;
  }
}

} // namespace Shell
