#include "Kernel/VariableNumbering.hpp"

#include "Kernel/VariableIterator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

// The working stacks of one application walk. The walk keeps, for every
// term being rebuilt, its record, the position of its next unvisited
// argument and whether any argument changed; finished arguments pile up on
// `arguments`, first argument lowest, until their term is complete.
struct ApplyScratch {
  Lib::Stack<const TermList*> cursors;
  Lib::Stack<Term*> terms;
  Lib::Stack<bool> changed;
  Lib::Stack<TermList> arguments;

  USE_POOL_ALLOCATOR(ApplyScratch)
};

// Scratch sets are recycled between calls: taken at the start of an
// application and returned, empty, at its end.
class ScratchLease {
public:
  ScratchLease() {
    Lib::Stack<ApplyScratch*>& free = pool();
    _scratch = free.isEmpty() ? new ApplyScratch() : free.pop();
  }
  ~ScratchLease() {
    _scratch->cursors.reset();
    _scratch->terms.reset();
    _scratch->changed.reset();
    _scratch->arguments.reset();
    pool().push(_scratch);
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;

  ApplyScratch& operator*() { return *_scratch; }

private:
  static Lib::Stack<ApplyScratch*>& pool() {
    static Lib::Stack<ApplyScratch*> free;
    return free;
  }
  ApplyScratch* _scratch;
};

bool sharedGround(const Term* t) { return t->shared() && t->ground(); }

// The record for `original` over the new arguments args[0 .. arity-1]:
// literals and shared terms stay shared; a non-shared term becomes shared
// unless an argument would stop it from being shareable.
Term* rebuild(Term* original, const TermList* args) {
  if (original->isLiteral()) {
    return Literal::create(static_cast<Literal*>(original), args);
  }
  if (original->shared()) {
    return Term::create(original, args);
  }
  for (unsigned i = 0; i < original->arity(); i++) {
    if (args[i].isSpecialVar() || (args[i].isTerm() && !args[i].term()->shared())) {
      return Term::createNonShared(original, args);
    }
  }
  return Term::create(original, args);
}

} // namespace

unsigned VariableNumbering::numberFor(unsigned var) {
  unsigned* number;
  if (_map.getValuePtr(var, number)) {
    *number = _next++;
  }
  return *number;
}

void VariableNumbering::normalizeTerm(const Term* t) {
  VariableIterator vars(t);
  while (vars.hasNext()) {
    TermList v = vars.next();
    if (v.isOrdinaryVar()) {
      numberFor(v.var());
    }
  }
}

void VariableNumbering::normalizeTermList(TermList t) {
  if (t.isOrdinaryVar()) {
    numberFor(t.var());
  } else if (t.isTerm()) {
    normalizeTerm(t.term());
  }
}

Term* VariableNumbering::applyToTerm(Term* t) {
  if (sharedGround(t)) {
    return t;
  }
  ScratchLease lease;
  ApplyScratch& s = *lease;
  s.terms.push(t);
  s.cursors.push(t->args());
  s.changed.push(false);
  for (;;) {
    const TermList* position = s.cursors.top();
    if (position->isNonEmpty()) {
      s.cursors.top() = position->next();
      TermList arg = *position;
      if (arg.isOrdinaryVar()) {
        unsigned number = numberFor(arg.var());
        s.arguments.push(TermList(number, false));
        if (number != arg.var()) {
          s.changed.top() = true;
        }
      } else if (arg.isSpecialVar() || sharedGround(arg.term())) {
        s.arguments.push(arg);
      } else {
        s.terms.push(arg.term());
        s.cursors.push(arg.term()->args());
        s.changed.push(false);
      }
      continue;
    }
    // Every argument of the top term is finished.
    Term* original = s.terms.pop();
    s.cursors.pop();
    bool changed = s.changed.pop();
    unsigned arity = original->arity();
    Term* result = original;
    if (changed) {
      result = rebuild(original, &s.arguments[s.arguments.size() - arity]);
    }
    for (unsigned i = 0; i < arity; i++) {
      s.arguments.pop();
    }
    if (s.terms.isEmpty()) {
      return result;
    }
    s.arguments.push(TermList(result));
    if (changed) {
      s.changed.top() = true;
    }
  }
}

Literal* VariableNumbering::applyToLiteral(Literal* l) {
  return static_cast<Literal*>(applyToTerm(l));
}

TermList VariableNumbering::applyToTermList(TermList t) {
  if (t.isOrdinaryVar()) {
    return TermList(numberFor(t.var()), false);
  }
  if (t.isTerm()) {
    return TermList(applyToTerm(t.term()));
  }
  return t;
}

Term* VariableNumbering::normalize(Term* t) {
  VariableNumbering numbering;
  numbering.normalizeTerm(t);
  return numbering.applyToTerm(t);
}

void VariableNumbering::makeInverse(const VariableNumbering& other) {
  ItemIterator pairs = other.items();
  while (pairs.hasNext()) {
    std::pair<unsigned, unsigned> pair = pairs.next();
    unsigned* entry;
    _map.getValuePtr(pair.second, entry);
    *entry = pair.first;
    if (pair.first >= _next) {
      _next = pair.first + 1;
    }
  }
}

bool VariableNumbering::isIdentity() const {
  ItemIterator pairs = items();
  while (pairs.hasNext()) {
    std::pair<unsigned, unsigned> pair = pairs.next();
    if (pair.first != pair.second) {
      return false;
    }
  }
  return true;
}

} // namespace Kernel
