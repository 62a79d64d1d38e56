#include "Kernel/AcyclicMatcher.hpp"

#include "Kernel/Matcher.hpp"
#include "Kernel/VariableIterator.hpp"

namespace Kernel {

namespace {

bool allVariablesOrShared(const TermList* args, unsigned n) {
  for (unsigned i = 0; i < n; i++) {
    if (args[i].isTerm() && !args[i].term()->shared()) {
      return false;
    }
  }
  return true;
}

} // namespace

bool AcyclicMatcher::ListBinder::bindOrCompare(unsigned var, TermList term) {
  TermList* bound;
  if (!matcher->assignment.getValuePtr(var, bound)) {
    return *bound == term;
  }
  *bound = term;
  matcher->bindingOrder.push(var);
  return true;
}

void AcyclicMatcher::setLiterals(Literal* b, Literal* i, bool complementary) {
  if (b->predicate() != i->predicate() || (b->polarity() != i->polarity()) != complementary) {
    exhausted = true;
    return;
  }
  exhausted = false;
  straightTried = false;
  base = b;
  instance = i;
}

void AcyclicMatcher::resetBindings() {
  assignment.reset();
  bindingOrder.reset();
}

bool AcyclicMatcher::straightMatch() {
  ListBinder binder{this};
  return Matcher::matchTermArgs(base, instance, binder) && isAcyclic();
}

bool AcyclicMatcher::swappedMatch() {
  ListBinder binder{this};
  return Matcher::matchSwappedArgs(base, instance, binder) && isAcyclic();
}

bool AcyclicMatcher::nextMatch() {
  if (exhausted) {
    return false;
  }
  if (!straightTried) {
    straightTried = true;
    if (!base->commutative()) {
      exhausted = true;
    }
    resetBindings();
    if (straightMatch()) {
      return true;
    }
    if (exhausted) {
      return false;
    }
  }
  exhausted = true;
  resetBindings();
  return swappedMatch();
}

bool AcyclicMatcher::matchOnCurrent() { return straightMatch(); }

bool AcyclicMatcher::isAcyclic() {
  // Depth-first search over the binding graph. The work stack holds
  // 2 * var for a variable to visit and 2 * var + 1 for the end of a
  // variable's visit; a variable is on the current path from its visit to
  // its end entry, which lies below everything its visit pushed.
  enum Mark : unsigned { SCHEDULED, ON_PATH, FINISHED };
  static Lib::DHMap<unsigned, unsigned> state;
  static Lib::Stack<unsigned> work(8);
  state.reset();
  work.reset();

  for (size_t k = bindingOrder.size(); k-- > 0;) {
    unsigned start = bindingOrder[k];
    if (state.find(start)) {
      continue;
    }
    work.push(2 * start);
    while (work.isNonEmpty()) {
      unsigned entry = work.pop();
      unsigned var = entry >> 1;
      if (entry & 1) {
        state.get(var) = FINISHED;
        continue;
      }
      unsigned* mark;
      if (!state.getValuePtr(var, mark)) {
        if (*mark == ON_PATH) {
          return false;
        }
        if (*mark == FINISHED) {
          continue;
        }
      }
      *mark = ON_PATH;
      work.push(2 * var + 1);
      TermList binding;
      if (!assignment.find(var, binding)) {
        continue;
      }
      auto schedule = [&](TermList v) {
        if (!v.isOrdinaryVar()) {
          return;
        }
        unsigned* m;
        if (state.getValuePtr(v.var(), m)) {
          *m = SCHEDULED;
        }
        work.push(2 * v.var());
      };
      if (binding.isVar()) {
        schedule(binding);
        continue;
      }
      VariableIterator vars(binding.term());
      while (vars.hasNext()) {
        schedule(vars.next());
      }
    }
  }
  return true;
}

TermList AcyclicMatcher::apply(TermList t) {
  while (t.isOrdinaryVar()) {
    TermList binding;
    if (!assignment.find(t.var(), binding)) {
      return t;
    }
    t = binding;
  }
  return t.isTerm() ? TermList(apply(t.term())) : t;
}

Term* AcyclicMatcher::apply(Term* t) {
  if (t->shared() && t->ground()) {
    return t;
  }
  // Post-order rebuild. toDo holds the subterms still to visit, with an
  // empty word closing the innermost open term; open holds the terms
  // whose arguments are being collected, changed whether any of them
  // changed, and args the finished arguments, first argument lowest.
  static Lib::Stack<TermList> toDo(16);
  static Lib::Stack<TermList> args(16);
  static Lib::Stack<Term*> open(8);
  static Lib::Stack<bool> changed(8);
  toDo.reset();
  args.reset();
  open.reset();
  changed.reset();

  auto enter = [&](Term* s) {
    open.push(s);
    changed.push(false);
    toDo.push(TermList::empty());
    for (unsigned n = s->arity(); n-- > 0;) {
      toDo.push(*s->nthArgument(n));
    }
  };
  enter(t);
  for (;;) {
    TermList x = toDo.pop();
    if (x.isEmpty()) {
      Term* original = open.pop();
      bool modified = changed.pop();
      unsigned arity = original->arity();
      Term* result = original;
      if (modified) {
        const TermList* newArgs = args.end() - arity;
        if (original->isLiteral()) {
          result = Literal::create(static_cast<Literal*>(original), newArgs);
        } else {
          bool shareable = original->shared() || allVariablesOrShared(newArgs, arity);
          result = shareable ? Term::create(original, newArgs)
                             : Term::createNonShared(original, newArgs);
        }
      }
      for (unsigned n = 0; n < arity; n++) {
        args.pop();
      }
      if (open.isEmpty()) {
        return result;
      }
      args.push(TermList(result));
      if (modified) {
        changed.top() = true;
      }
      continue;
    }
    if (x.isOrdinaryVar()) {
      TermList binding;
      if (assignment.find(x.var(), binding)) {
        // The binding is visited in the variable's place, so that its own
        // bound variables are replaced in turn.
        changed.top() = true;
        toDo.push(binding);
        continue;
      }
    }
    if (x.isVar() || (x.term()->shared() && x.term()->ground())) {
      args.push(x);
      continue;
    }
    enter(x.term());
  }
}

} // namespace Kernel
