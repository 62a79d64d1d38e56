/*
 * Takes function definitions out of a list of units, either by unfolding them or by dropping those
 * whose function has no other use. For unfolding, eliminateAll moves the clauses of accepted
 * definitions into records, orderDefinitions puts each one after those its right side needs, and
 * unfoldClause then rewrites first the definitions in that order and afterwards the clauses left
 * in the list. These steps share _definitions and the state in each record, through which
 * applicable decides whether a definition may be used. removeUnusedDefinitions shares only the
 * recognition by definitionOf and works from occurrence counts.
 */
#include "Shell/FunctionDefinitionEliminator.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermFunIterator.hpp"
#include "Kernel/TermVarIterator.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ZIArray.hpp"
#include "Shell/Statistics.hpp"

#include <utility>
#include <vector>

namespace Shell {

using namespace Kernel;

FunctionDefinitionEliminator::DefinitionRecord::DefinitionRecord(Term* lhs, TermList rhs)
    : unit(nullptr),
      function(lhs->functor()),
      lhs(lhs),
      rhs(rhs),
      state(UNVISITED),
      usedArguments(nullptr) {}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Unit* unit) {
  if (unit->isClause()) {
    Clause* c = static_cast<Clause*>(unit);
    return c->length() == 1 ? definitionOf((*c)[0]) : nullptr;
  }
  Formula* f = static_cast<FormulaUnit*>(unit)->formula();
  while (f->connective() == FORALL) {
    f = f->qarg();
  }
  return f->connective() == LITERAL ? definitionOf(f->literal()) : nullptr;
}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Literal* literal) {
  if (!literal->isEquality() || !literal->polarity()) {
    return nullptr;
  }
  TermList first = *literal->nthArgument(0);
  TermList second = *literal->nthArgument(1);
  if (first.isVar() || second.isVar()) {
    return nullptr;
  }
  DefinitionRecord* d = definitionOf(first.term(), second);
  return d ? d : definitionOf(second.term(), first);
}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Term* lhs, TermList rhs) {
  unsigned f = lhs->functor();
  if (Lib::globalContext.signature->getFunction(f)->interpreted()) {
    return nullptr;
  }
  // A transparent left side must not stand for a coloured right side, since unfolding would bring
  // coloured symbols into places where only a transparent one stood.
  if (lhs->color() == COLOR_TRANSPARENT && rhs.term()->color() != COLOR_TRANSPARENT) {
    return nullptr;
  }
  // Unfolding f(X) = g(f(X)) would bring f back at every step. removeUnusedDefinitions also relies
  // on this test: its own clause holds the defined function exactly once.
  if (occursIn(f, rhs.term())) {
    return nullptr;
  }
  unsigned n = lhs->arity();
  if (n == 0) {
    // occursIn already ruled out rhs being f itself.
    if (rhs.term()->arity() != 0) {
      return nullptr;
    }
    return new DefinitionRecord(lhs, rhs);
  }
  // marks[v] == stamp: v is an argument variable of this lhs.
  static Lib::ZIArray<unsigned> marks;
  static unsigned stamp = 0;
  // A new stamp makes the marks of earlier calls stale without clearing the array, including those
  // left behind by an early return.
  stamp++;
  // After the counter wraps, 0 would match cells that were never set and old marks could match
  // again, so the array is cleared and counting restarts at 1.
  if (stamp == 0) {
    for (size_t i = 0; i < marks.capacity(); i++) {
      marks[i] = 0;
    }
    stamp = 1;
  }
  for (const TermList* p = lhs->args(); p->isNonEmpty(); p = p->next()) {
    if (!p->isVar() || marks[p->var()] == stamp) {
      return nullptr;
    }
    marks[p->var()] = stamp;
  }
  TermVarIterator vars(rhs.term()->args());
  while (vars.hasNext()) {
    // In f(X) = g(X,Y) the variable Y has no mark, so the equality is refused: an application of f
    // would give no value for Y.
    if (marks[vars.next()] != stamp) {
      return nullptr;
    }
  }
  return new DefinitionRecord(lhs, rhs);
}

bool FunctionDefinitionEliminator::occursIn(unsigned function, Term* t) {
  TermFunIterator symbols(t);
  while (symbols.hasNext()) {
    if (symbols.next() == function) {
      return true;
    }
  }
  return false;
}

void FunctionDefinitionEliminator::destroyDefinition(DefinitionRecord* definition) {
  if (definition->usedArguments) {
    Lib::PoolAllocator::releaseSized(definition->usedArguments, definition->lhs->arity());
  }
  delete definition;
}

FunctionDefinitionEliminator::~FunctionDefinitionEliminator() {
  // The map alone is enough here: _ordered points to records that are also in the map, and
  // eliminateAll takes a blocked record out of the map before it destroys it.
  Lib::DHMap<unsigned, DefinitionRecord*>::ItemIterator items(_definitions);
  while (items.hasNext()) {
    destroyDefinition(items.next().second);
  }
}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::applicable(
    unsigned function) {
  DefinitionRecord* d;
  if (!_definitions.find(function, d) || d->state == DefinitionRecord::BLOCKED) {
    return nullptr;
  }
  return d;
}

namespace {

typedef Lib::List<Unit*> UnitList;

// Unlinks the cell after `previous` (the first cell when previous is null)
// and returns the cell that now follows `previous`.
UnitList* unlink(UnitList*& units, UnitList* previous, UnitList* cell) {
  UnitList* next = cell->tail();
  if (previous) {
    previous->setTail(next);
  } else {
    units = next;
  }
  delete cell;
  return next;
}

// The side of a definition's literal that is not its left side.
TermList otherSide(Literal* l, Term* lhs) {
  TermList first = *l->nthArgument(0);
  // The defined side may be either argument, and it is recognised by pointer. That still works
  // after unfolding: the arguments of lhs are variables and its own record is blocked meanwhile,
  // so unfoldLiteral hands back the same term.
  return first.isTerm() && first.term() == lhs ? *l->nthArgument(1) : first;
}

} // namespace

void FunctionDefinitionEliminator::eliminateAll(UnitList*& units) {
  UnitList* previous = nullptr;
  for (UnitList* cell = units; cell;) {
    Unit* u = cell->head();
    if (u->isClause() && static_cast<Clause*>(u)->length() == 1) {
      Clause* c = static_cast<Clause*>(u);
      DefinitionRecord* d = definitionOf((*c)[0]);
      if (d) {
        d->unit = c;
        // Only the first definition of a function is taken. A later one fails to insert, so its
        // record is destroyed and its clause stays in the list, to be unfolded like an ordinary
        // clause.
        if (_definitions.insert(d->function, d)) {
          cell = unlink(units, previous, cell);
          continue;
        }
        destroyDefinition(d);
      }
    }
    previous = cell;
    cell = cell->tail();
  }
  if (_definitions.isEmpty()) {
    return;
  }
  {
    Lib::DHMap<unsigned, DefinitionRecord*>::ItemIterator items(_definitions);
    std::vector<DefinitionRecord*> records;
    while (items.hasNext()) {
      records.push_back(items.next().second);
    }
    for (DefinitionRecord* d : records) {
      if (d->state != DefinitionRecord::DONE && d->state != DefinitionRecord::BLOCKED) {
        orderDefinitions(d);
      }
    }
  }
  // This has to come before the unfolding below: once out of the map, a blocked definition is an
  // ordinary clause, and the last loop unfolds the remaining definitions in it.
  while (_blocked.isNonEmpty()) {
    DefinitionRecord* d = _blocked.pop();
    UnitList::push(d->unit, units);
    _definitions.remove(d->function);
    destroyDefinition(d);
  }
  for (DefinitionRecord* d : _ordered) {
    // While blocked, the definition is not applied to its own left side, which would otherwise
    // turn f(X) = t into t = t.
    d->state = DefinitionRecord::BLOCKED;
    Clause* unfolded = unfoldClause(d->unit);
    // Clause and right side are replaced together, so later unfoldings name as premise the clause
    // whose right side they used. With g(X) = h(X,X) ordered before f(X) = g(X), the record of f
    // now holds f(X) = h(X,X), and one pass over _ordered is enough.
    d->unit = unfolded;
    d->rhs = otherSide((*unfolded)[0], d->lhs);
    d->state = DefinitionRecord::UNFOLDED;
    if (Lib::globalContext.statistics) {
      Lib::globalContext.statistics->functionDefinitions++;
    }
  }
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    if (cell->head()->isClause()) {
      cell->head() = unfoldClause(static_cast<Clause*>(cell->head()));
    }
  }
}

// A depth-first walk on an explicit stack. VISIT looks at a term's top symbol and starts its
// definition if that is new, ARGUMENTS goes on to the subterms, and FINISH closes a definition
// once its right side is done. For f(X) = g(X) and g(X) = f(X), starting at f, the walk meets f
// again while inside g, so g is blocked and f is still ordered.
void FunctionDefinitionEliminator::orderDefinitions(DefinitionRecord* start) {
  enum Kind { VISIT, ARGUMENTS, FINISH };
  struct Item {
    Kind kind;
    Term* term;
    DefinitionRecord* record;
  };
  struct Expansion {
    DefinitionRecord* record;
    size_t height;
  };
  static Lib::Stack<Item> work(16);
  static Lib::Stack<Expansion> expansions(8);
  work.reset();
  expansions.reset();
  work.push(Item{VISIT, start->lhs, nullptr});
  while (work.isNonEmpty()) {
    Item item = work.pop();
    switch (item.kind) {
    case VISIT: {
      DefinitionRecord* e = applicable(item.term->functor());
      if (e && e->state == DefinitionRecord::IN_PROGRESS) {
        // A cycle: the innermost definition being walked is blocked and
        // the rest of its right side is not walked.
        Expansion k = expansions.top();
        k.record->state = DefinitionRecord::BLOCKED;
        _blocked.push(k.record);
        // The recorded height was taken just after the FINISH item was pushed, so that item
        // survives. It pops the expansion, and because the state is now BLOCKED it does not order
        // the record.
        while (work.size() > k.height) {
          work.pop();
        }
        break;
      }
      // Pushed below the definition's own items, so the arguments are looked at only after the
      // definition is finished and its usedArguments are known.
      work.push(Item{ARGUMENTS, item.term, nullptr});
      if (e && e->state == DefinitionRecord::UNVISITED) {
        e->state = DefinitionRecord::IN_PROGRESS;
        work.push(Item{FINISH, nullptr, e});
        expansions.push(Expansion{e, work.size()});
        if (e->rhs.isTerm()) {
          work.push(Item{VISIT, e->rhs.term(), nullptr});
        }
      }
      break;
    }
    case ARGUMENTS: {
      Term* t = item.term;
      DefinitionRecord* e = applicable(t->functor());
      const unsigned char* used =
          e && e->state == DefinitionRecord::DONE ? e->usedArguments : nullptr;
      // Arguments that a finished definition drops are skipped, because unfolding never evaluates
      // them. With f(X,Y) = g(X) only the first argument of f(a,h(b)) is visited, so a definition
      // of h is not needed here and cannot close a cycle through this term.
      bool all = !(e && e->state == DefinitionRecord::DONE);
      for (unsigned i = t->arity(); i-- > 0;) {
        TermList arg = *t->nthArgument(i);
        if (arg.isTerm() && (all || (used && used[i]))) {
          work.push(Item{VISIT, arg.term(), nullptr});
        }
      }
      break;
    }
    case FINISH: {
      expansions.pop();
      DefinitionRecord* e = item.record;
      if (e->state == DefinitionRecord::IN_PROGRESS) {
        computeUsedArguments(e);
        e->state = DefinitionRecord::DONE;
        _ordered.push(e);
      }
      break;
    }
    }
  }
}

// Collects the variables reachable in the right side, passing over arguments that the definitions
// used there drop. If g keeps only its first argument, f(X,Y) = g(Y,X) reaches Y alone and the
// flags of f become 0, 1. A function without an applicable definition counts as using all its
// arguments.
void FunctionDefinitionEliminator::computeUsedArguments(DefinitionRecord* d) {
  unsigned n = d->lhs->arity();
  if (n == 0) {
    return;
  }
  d->usedArguments = static_cast<unsigned char*>(Lib::PoolAllocator::allocateSized(n));
  for (unsigned i = 0; i < n; i++) {
    d->usedArguments[i] = 0;
  }
  // positions[v]: 1 + the argument position of left-side variable v.
  static Lib::ZIArray<unsigned> positions;
  for (unsigned i = 0; i < n; i++) {
    positions[d->lhs->nthArgument(i)->var()] = i + 1;
  }
  static Lib::Stack<TermList> todo(16);
  todo.reset();
  todo.push(d->rhs);
  while (todo.isNonEmpty()) {
    TermList t = todo.pop();
    if (t.isVar()) {
      unsigned position = positions[t.var()];
      if (position) {
        d->usedArguments[position - 1] = 1;
      }
      continue;
    }
    DefinitionRecord* e = applicable(t.term()->functor());
    for (unsigned i = t.term()->arity(); i-- > 0;) {
      if (!e || !e->usedArguments || e->usedArguments[i]) {
        todo.push(*t.term()->nthArgument(i));
      }
    }
  }
  // The array is shared between calls, so the entries set above go back to 0, which means that a
  // variable has no position.
  for (unsigned i = 0; i < n; i++) {
    positions[d->lhs->nthArgument(i)->var()] = 0;
  }
}

// Evaluates the arguments with a task stack and a result stack. Context 0 is the literal's own
// text; each application of a definition gets a fresh context in which its variables are bound to
// the argument terms, still unevaluated. For f(X) = h(X,X) and g(X) = b, the term f(g(a)) opens
// context 1 with X bound to g(a); the first X yields b, the second reuses it, and the result is
// h(b,b) with f and g each recorded once.
Literal* FunctionDefinitionEliminator::unfoldLiteral(Literal* l,
                                                    Lib::Stack<DefinitionRecord*>& used) {
  typedef std::pair<unsigned, unsigned> Key;
  enum Kind { EVAL, BUILD, STORE };
  struct Task {
    Kind kind;
    TermList term;
    unsigned context;
    // BUILD: where the arguments' results start; STORE: the variable.
    size_t value;
  };
  Lib::DHMap<Key, TermList> bindings;
  Lib::DHMap<Key, bool> unfolded;
  Lib::Stack<Task> tasks(8);
  Lib::Stack<TermList> results(8);
  unsigned nextContext = 0;
  for (unsigned i = l->arity(); i-- > 0;) {
    tasks.push(Task{EVAL, *l->nthArgument(i), 0, 0});
  }
  while (tasks.isNonEmpty()) {
    Task task = tasks.pop();
    switch (task.kind) {
    case EVAL: {
      TermList t = task.term;
      if (t.isVar()) {
        if (task.context == 0) {
          results.push(t);
          break;
        }
        Key key(task.context, t.var());
        TermList u = TermList::empty();
        bindings.find(key, u);
        // A bound variable belongs to the literal and needs no work; a binding already evaluated
        // is reused, so its definitions are not applied or recorded again.
        if (u.isVar() || unfolded.find(key)) {
          results.push(u);
          break;
        }
        // STORE lies under the evaluation and so runs after it. It copies the result into the
        // binding but leaves it on the result stack as the value of this occurrence. The bound
        // term comes from the literal, hence context 0.
        tasks.push(Task{STORE, u, task.context, t.var()});
        tasks.push(Task{EVAL, u, 0, 0});
        break;
      }
      Term* s = t.term();
      // Right sides are already unfolded when they are applied, so definitions are looked up only
      // in the literal's own terms.
      DefinitionRecord* d = task.context == 0 ? applicable(s->functor()) : nullptr;
      if (d) {
        used.push(d);
        unsigned k = ++nextContext;
        for (unsigned i = 0; i < s->arity(); i++) {
          bindings.insert(Key(k, d->lhs->nthArgument(i)->var()), *s->nthArgument(i));
        }
        tasks.push(Task{EVAL, d->rhs, k, 0});
        break;
      }
      if (s->arity() == 0) {
        results.push(t);
        break;
      }
      tasks.push(Task{BUILD, t, task.context, results.size()});
      for (unsigned i = s->arity(); i-- > 0;) {
        tasks.push(Task{EVAL, *s->nthArgument(i), task.context, 0});
      }
      break;
    }
    case BUILD: {
      Term* s = task.term.term();
      TermList* args = results.begin() + task.value;
      bool changed = false;
      for (unsigned i = 0; i < s->arity(); i++) {
        changed |= args[i] != *s->nthArgument(i);
      }
      // An unchanged term is returned as the same object, which the comparisons further up and in
      // unfoldClause depend on. args points into the result stack, so the term is built before the
      // results are popped.
      TermList result = changed ? TermList(Term::create(s, args)) : task.term;
      for (unsigned i = 0; i < s->arity(); i++) {
        results.pop();
      }
      results.push(result);
      break;
    }
    case STORE: {
      Key key(task.context, static_cast<unsigned>(task.value));
      TermList* slot;
      bindings.getValuePtr(key, slot);
      *slot = results.top();
      unfolded.insert(key, true);
      break;
    }
    }
  }
  bool changed = false;
  for (unsigned i = 0; i < l->arity(); i++) {
    changed |= results[i] != *l->nthArgument(i);
  }
  return changed ? Literal::create(l, results.begin()) : l;
}

Clause* FunctionDefinitionEliminator::unfoldClause(Clause* c) {
  static Lib::Stack<Literal*> literals(8);
  static Lib::Stack<DefinitionRecord*> used(8);
  literals.reset();
  used.reset();
  bool changed = false;
  for (unsigned i = 0; i < c->length(); i++) {
    Literal* l = unfoldLiteral((*c)[i], used);
    changed |= l != (*c)[i];
    literals.push(l);
  }
  if (!changed) {
    return c;
  }
  UnitList* premises = nullptr;
  Unit::InputType type = c->inputType();
  // Popping the last application first and pushing at the front restores the order of application,
  // and the clause itself is put before them all. The new clause takes the largest input type
  // among its premises.
  while (used.isNonEmpty()) {
    Unit* u = used.pop()->unit;
    if (u->inputType() > type) {
      type = u->inputType();
    }
    UnitList::push(u, premises);
  }
  UnitList::push(c, premises);
  Clause* d = Clause::fromStack(literals, type,
                                new InferenceMany(Inference::DEFINITION_UNFOLDING, premises));
  d->setAge(c->age());
  return d;
}

// Counts function occurrences in the whole list, sets the definitions aside, and removes those
// whose function is left with a single occurrence, its own left side. The units are cast without a
// test, so they must all be clauses. Definitions that use each other, as f(X) = g(X) and g(X) =
// f(X), keep counts of 2 and stay.
void FunctionDefinitionEliminator::removeUnusedDefinitions(UnitList*& units) {
  Signature* signature = Lib::globalContext.signature;
  unsigned functions = signature->functions();
  std::vector<DefinitionRecord*> records(functions, nullptr);
  std::vector<int> counts(functions, 0);
  Lib::Stack<DefinitionRecord*> found(8);
  auto count = [&counts](Clause* c, int delta) {
    for (unsigned i = 0; i < c->length(); i++) {
      NonVariableIterator subterms((*c)[i]);
      while (subterms.hasNext()) {
        counts[subterms.next().term()->functor()] += delta;
      }
    }
  };
  UnitList* previous = nullptr;
  for (UnitList* cell = units; cell;) {
    Clause* c = static_cast<Clause*>(cell->head());
    if (c->length() == 0) {
      previous = cell;
      cell = cell->tail();
      continue;
    }
    // Counted before the clause may be unlinked, so that a definition's own occurrences are
    // included and the removal below can subtract exactly the same ones.
    count(c, 1);
    if (c->length() == 1) {
      DefinitionRecord* d = definitionOf((*c)[0]);
      if (d) {
        d->unit = c;
        if (records[d->function]) {
          destroyDefinition(d);
        } else {
          records[d->function] = d;
          found.push(d);
          cell = unlink(units, previous, cell);
          continue;
        }
      }
    }
    previous = cell;
    cell = cell->tail();
  }
  Lib::Stack<DefinitionRecord*> unused(8);
  for (size_t i = found.size(); i-- > 0;) {
    if (counts[found[i]->function] == 1) {
      unused.push(found[i]);
    }
  }
  while (unused.isNonEmpty()) {
    DefinitionRecord* d = unused.pop();
    d->state = DefinitionRecord::REMOVED;
    NonVariableIterator subterms((*d->unit)[0]);
    while (subterms.hasNext()) {
      unsigned f = subterms.next().term()->functor();
      // Removing a definition can free others. With f(X) = g(X), g(X) = a and no other use, the
      // counts are 1 for f and 2 for g; removing f lowers g to 1, so g follows. The removed
      // function's own count falls from 1 to 0 and does not queue it again.
      if (--counts[f] == 1 && records[f] && records[f]->state != DefinitionRecord::REMOVED) {
        unused.push(records[f]);
      }
    }
  }
  // Taking the last one first and pushing at the front leaves the surviving definitions in their
  // old relative order, ahead of the other clauses.
  while (found.isNonEmpty()) {
    DefinitionRecord* d = found.pop();
    if (d->state != DefinitionRecord::REMOVED) {
      UnitList::push(d->unit, units);
    }
    destroyDefinition(d);
  }
}

} // namespace Shell
