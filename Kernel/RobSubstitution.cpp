/*
 * Holds a substitution as a map from a variable in a bank to a term in a bank, where variables may
 * point to further variables. Reads mostly go through chainEnd, which follows such a chain to its
 * last variable; new bindings go through bindVar, which notes the old value in the innermost undo
 * log. unify and match work under a local log that finish undoes on failure or passes outward on
 * success. applyToTerm builds instances, giving free variables numbers in RESULT_BANK. Bindings
 * must stay free of cycles, or these walks do not end.
 */
#include "Kernel/RobSubstitution.hpp"

#include "Kernel/VariableNumbering.hpp"
#include "Lib/ContextualIterator.hpp"
#include "Lib/DArray.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Random.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

using Lib::Stack;
using Lib::UndoLog;
using Lib::VirtualIterator;

namespace {

using Pair = std::pair<RobSubstitution::BankTerm, RobSubstitution::BankTerm>;
using Position = std::pair<TermList, TermList>;

// Pushes the argument pairs of two terms with the same top so that the first
// argument pair is popped first.
void pushArguments(Stack<Position>& positions, TermList s, TermList t) {
  Term* a = s.term();
  Term* b = t.term();
  for (unsigned i = a->arity(); i > 0; i--) {
    positions.push(Position(*a->nthArgument(i - 1), *b->nthArgument(i - 1)));
  }
}

// Hashes the term word and the bank one after the other rather than the raw bytes of the struct,
// so padding cannot make equal pairs hash differently. The pair is ordered: swapping its sides
// gives another key.
struct PairHash {
  static unsigned hashOne(const RobSubstitution::BankTerm& t, unsigned start) {
    uintptr_t content = t.term.content();
    start = Lib::Hash::fnvBytesContinued(&content, static_cast<int>(sizeof(content)), start);
    return Lib::Hash::fnvBytesContinued(&t.bank, static_cast<int>(sizeof(t.bank)), start);
  }
  static unsigned hash(const Pair& p) { return hashOne(p.second, hashOne(p.first, Lib::Hash::OFFSET_BASIS)); }
};

} // namespace

RobSubstitution::~RobSubstitution() {
  while (_logs) {
    stopRecording();
  }
}

void RobSubstitution::reset() {
  _bindings.reset();
  _nextResultVar = 0;
}

void RobSubstitution::bindVar(BankVariable v, BankTerm t) {
  BankTerm* cell;
  bool added = _bindings.getValuePtr(v, cell);
  if (UndoLog* log = UndoLog::innermost(_logs)) {
    // Recorded before the cell is overwritten. An empty term as the old value means the variable
    // had no binding, and revert then removes the entry instead of restoring it.
    log->record(new BindingBacktrackObject(this, v, added ? BankTerm() : *cell));
  }
  *cell = t;
}

void RobSubstitution::BindingBacktrackObject::revert() {
  if (_previous.term.isEmpty()) {
    _subst->_bindings.remove(_var);
  } else {
    BankTerm* cell;
    _subst->_bindings.getValuePtr(_var, cell);
    *cell = _previous;
  }
}

void RobSubstitution::bindJoiningChains(BankVariable v, BankTerm t) {
  BankVariable vEnd = rootVariable(v);
  if (!t.term.isVar()) {
    bindVar(vEnd, t);
    return;
  }
  BankVariable tEnd = rootVariable(bankVariable(t.term, t.bank));
  // The chains already meet; linking the ends would make a variable point to itself.
  if (vEnd == tEnd) {
    return;
  }
  // Read before either end is rebound, since the second branch overwrites tEnd. If x ends v's
  // chain and y, bound to f(a), ends t's, then x points to y or y to x, and both read f(a) either
  // way.
  BankTerm value = deref(tEnd);
  if (Lib::Random::getBit()) {
    bindVar(vEnd, asTerm(tEnd));
    bindVar(tEnd, value);
  } else {
    bindVar(tEnd, asTerm(vEnd));
    bindVar(vEnd, value);
  }
}

void RobSubstitution::bindRenamedVariables(VariableNumbering& numbering, int numberBank, int variableBank) {
  VariableNumbering::ItemIterator items = numbering.items();
  while (items.hasNext()) {
    std::pair<unsigned, unsigned> item = items.next();
    bindVar(BankVariable(item.first, variableBank),
            BankTerm(TermList(item.second, numberBank == SPECIAL_BANK), numberBank));
  }
}

// Stops at a variable that is unbound, bound to a non-variable term or bound into RESULT_BANK, and
// leaves that last binding, or null, in `binding`. With x bound to y and y to f(z) the result is y
// with f(z).
RobSubstitution::BankVariable RobSubstitution::chainEnd(BankVariable v, const BankTerm*& binding) const {
  for (;;) {
    binding = _bindings.findPtr(v);
    if (!binding || !binding->term.isVar() || binding->bank == RESULT_BANK) {
      return v;
    }
    v = bankVariable(binding->term, binding->bank);
  }
}

RobSubstitution::BankTerm RobSubstitution::derefEnd(BankVariable end, const BankTerm* binding) {
  if (binding) {
    return *binding;
  }
  BankTerm result(TermList(_nextResultVar++, false), RESULT_BANK);
  // Stored so that later reads of the same chain give the same result variable. Undoing removes
  // the binding but does not lower _nextResultVar, so numbers may be skipped.
  bindVar(end, result);
  return result;
}

RobSubstitution::BankTerm RobSubstitution::deref(BankVariable v) {
  const BankTerm* binding;
  BankVariable end = chainEnd(v, binding);
  return derefEnd(end, binding);
}

RobSubstitution::BankTerm RobSubstitution::derefBound(TermList t, int bank) const {
  if (!t.isVar()) {
    return BankTerm(t, bank);
  }
  const BankTerm* binding;
  BankVariable end = chainEnd(bankVariable(t, bank), binding);
  if (binding && binding->bank != RESULT_BANK) {
    return *binding;
  }
  // A chain ending in a result variable counts as free here, so unify may still bind its end to
  // something else.
  return asTerm(end);
}

TermList RobSubstitution::specialVariableTop(unsigned specialVar) const {
  const BankTerm* binding;
  chainEnd(BankVariable(specialVar, SPECIAL_BANK), binding);
  if (binding && binding->bank != RESULT_BANK) {
    return binding->term;
  }
  return TermList(1, false);
}

RobSubstitution::BankVariable RobSubstitution::rootVariable(BankVariable v) const {
  const BankTerm* binding;
  return chainEnd(v, binding);
}

bool RobSubstitution::isUnbound(BankVariable v) const {
  const BankTerm* binding;
  chainEnd(v, binding);
  return !binding || binding->bank == RESULT_BANK;
}

namespace {

// A position in an argument list (or the term given to applyToTerm) read in
// a bank. A position holding the empty word is the end of the list of the
// term under reconstruction on top.
struct ApplyCursor {
  const TermList* position;
  int bank;
};

// A term whose arguments are being applied; owned when it is the binding of
// `owner`, whose result is then cached.
struct Reconstruction {
  Term* term;
  RobSubstitution::BankVariable owner;
  bool owned;
};

} // namespace

// Builds the instance without recursion. cursors holds argument positions still to read, building
// the terms whose arguments are in progress, finished the results in left-to-right order. For
// f(x,a) with x bound to b, the results b and a are on finished when the end of the list is met,
// and f(b,a) replaces them. The buffers are static, so a call must not start while another runs.
TermList RobSubstitution::applyToTerm(TermList t, int bank) {
  static Stack<ApplyCursor> cursors(64);
  static Stack<Reconstruction> building(64);
  static Stack<TermList> finished(64);
  // The result built for the value of each chain end met in this call.
  static VariableMap<TermList> cache;
  cursors.reset();
  building.reset();
  finished.reset();

  const TermList* initial = &t;
  cursors.push(ApplyCursor{initial, bank});
  while (cursors.isNonEmpty()) {
    ApplyCursor cursor = cursors.pop();
    TermList s = *cursor.position;
    if (s.isEmpty()) {
      Reconstruction done = building.pop();
      unsigned arity = done.term->arity();
      size_t first = finished.size() - arity;
      TermList built(Term::create(done.term->functor(), arity, arity ? &finished[first] : nullptr));
      for (unsigned i = 0; i < arity; i++) {
        finished.pop();
      }
      finished.push(built);
      if (done.owned) {
        cache.insert(done.owner, built);
      }
      continue;
    }
    // The term passed in stands in no argument list, so it has no sibling to read; its address
    // tells it apart.
    if (cursor.position != initial) {
      cursors.push(ApplyCursor{cursor.position->next(), cursor.bank});
    }
    int sBank = cursor.bank;
    Reconstruction next{nullptr, BankVariable(), false};
    if (s.isVar()) {
      const BankTerm* binding;
      BankVariable end = chainEnd(bankVariable(s, sBank), binding);
      BankTerm value = derefEnd(end, binding);
      if (value.term.isVar()) {
        finished.push(value.term);
        continue;
      }
      // Only a chain end bound to a term that is rebuilt has a cached
      // result.
      Term* bound = value.term.term();
      if (bound->shared() && bound->ground()) {
        finished.push(value.term);
        continue;
      }
      TermList cached;
      // A variable met again reuses the built value. With x bound to f(y,y), y to f(z,z) and so
      // on, rebuilding each occurrence would double the work at every level.
      if (cache.find(end, cached)) {
        finished.push(cached);
        continue;
      }
      s = value.term;
      sBank = value.bank;
      next.owner = end;
      next.owned = true;
    }
    Term* term = s.term();
    if (term->shared() && term->ground()) {
      finished.push(s);
      continue;
    }
    next.term = term;
    building.push(next);
    cursors.push(ApplyCursor{term->args(), sBank});
  }
  cache.reset();
  return finished.pop();
}

Literal* RobSubstitution::applyToLiteral(Literal* l, int bank) {
  if (l->shared() && l->ground()) {
    return l;
  }
  static Lib::DArray<TermList> args(32);
  unsigned arity = l->arity();
  args.ensure(arity);
  for (unsigned i = 0; i < arity; i++) {
    args[i] = applyToTerm(*l->nthArgument(i), bank);
  }
  return Literal::create(l, arity ? &args[0] : nullptr);
}

// True only when equality shows without following bindings; false leaves it open. The same word in
// two banks is equal only if banks do not matter: x in bank 0 and x in bank 1 are different
// variables, while a constant or a shared ground term means the same in both.
bool RobSubstitution::triviallyEqual(TermList s, int bs, TermList t, int bt) {
  if (s == t) {
    if (bs == bt || s.isSpecialVar()) {
      return true;
    }
    if (s.isTerm() && ((s.term()->shared() && s.term()->ground()) || s.term()->arity() == 0)) {
      return true;
    }
  }
  return s.isTerm() && t.isTerm() && s.term()->isLiteral() && t.term()->isLiteral() &&
         s.term()->functor() == t.term()->functor() && s.term()->arity() == 0 && t.term()->arity() == 0;
}

bool RobSubstitution::finish(UndoLog& local, bool success) {
  // Closed first, so that innermost below finds the caller's log. Handing the records to it lets
  // the caller undo this success together with its own bindings.
  stopRecording();
  if (!success) {
    local.undo();
    return false;
  }
  if (UndoLog* outer = UndoLog::innermost(_logs)) {
    local.moveInto(*outer);
  } else {
    local.drop();
  }
  return true;
}

// Looks for v in t and in what t's variables are bound to: x occurs in f(y) when y is bound to
// g(x). A t that ends in a free variable gives false, even for v itself, so the caller has to rule
// out equal variables first, as unify does.
bool RobSubstitution::occurs(BankVariable v, BankTerm t) {
  v = rootVariable(v);
  if (t.term.isVar()) {
    t = derefBound(t.term, t.bank);
    if (t.term.isVar()) {
      return false;
    }
  }
  static VariableMap<bool> visited;
  visited.reset();
  Stack<BankTerm> todo(8);
  todo.push(t);
  Stack<TermList> walk(8);
  while (todo.size()) {
    BankTerm current = todo.pop();
    walk.reset();
    walk.push(current.term);
    while (walk.size()) {
      TermList s = walk.pop();
      if (s.isTerm()) {
        Term* term = s.term();
        if (term->shared() && term->ground()) {
          continue;
        }
        for (unsigned i = term->arity(); i > 0; i--) {
          walk.push(*term->nthArgument(i - 1));
        }
        continue;
      }
      const BankTerm* binding;
      BankVariable w = chainEnd(bankVariable(s, current.bank), binding);
      if (w == v) {
        return true;
      }
      if (visited.find(w)) {
        continue;
      }
      // w ends its chain: bound to a term, to a result variable or unbound.
      if (binding && binding->bank != RESULT_BANK) {
        // Expanding each bound variable once keeps shared bindings from being walked again for
        // every occurrence.
        visited.insert(w, true);
        todo.push(*binding);
      }
    }
  }
  return false;
}

bool RobSubstitution::unify(TermList t1, int b1, TermList t2, int b2) {
  if (triviallyEqual(t1, b1, t2, b2)) {
    return true;
  }
  UndoLog local;
  startRecording(local);
  static Stack<Pair> pending(64);
  static Stack<Position> positions(64);
  // Pairs of variables bound to terms that are already queued: the same
  // large bindings met again need no second walk. The set belongs to one
  // call; keeping its table across calls only saves the allocation.
  static Lib::DHMap<Pair, bool, PairHash, PairHash> queued;
  pending.reset();
  queued.reset();
  pending.push(Pair(BankTerm(t1, b1), BankTerm(t2, b2)));
  bool ok = true;
  while (ok && pending.size()) {
    Pair current = pending.pop();
    BankTerm d1 = derefBound(current.first.term, current.first.bank);
    BankTerm d2 = derefBound(current.second.term, current.second.bank);
    if (triviallyEqual(d1.term, d1.bank, d2.term, d2.bank)) {
      continue;
    }
    if (d1.term.isVar() || d2.term.isVar()) {
      BankTerm& var = d1.term.isVar() ? d1 : d2;
      BankTerm& other = d1.term.isVar() ? d2 : d1;
      BankVariable v = bankVariable(var.term, var.bank);
      // Checked before binding, because binding x to a term that contains x would create a cycle.
      if (occurs(v, other)) {
        ok = false;
      } else {
        bindVar(v, other);
      }
      continue;
    }
    positions.reset();
    positions.push(Position(d1.term, d2.term));
    while (positions.size()) {
      Position p = positions.pop();
      TermList s = p.first;
      TermList t = p.second;
      if (TermList::sameTopFunctor(s, t)) {
        if (!triviallyEqual(s, d1.bank, t, d2.bank)) {
          pushArguments(positions, s, t);
        }
        continue;
      }
      if (!s.isVar() && !t.isVar()) {
        ok = false;
        break;
      }
      Pair pair(BankTerm(s, d1.bank), BankTerm(t, d2.bank));
      bool sFree = s.isVar() && isUnbound(bankVariable(s, d1.bank));
      bool tFree = t.isVar() && isUnbound(bankVariable(t, d2.bank));
      // A pair with a free side is not entered: if the variable is still free when the pair is
      // handled, one binding settles it, and a repeat finds equal sides.
      if (!sFree && !tFree) {
        if (queued.find(pair)) {
          continue;
        }
        queued.insert(pair, true);
      }
      pending.push(pair);
    }
  }
  pending.reset();
  positions.reset();
  return finish(local, ok);
}

// Works one way: ordinary variables of base are bound to parts of instance, while ordinary
// variables of instance are never bound. Special variables can be bound on either side.
bool RobSubstitution::match(TermList base, int baseBank, TermList instance, int instanceBank) {
  if (triviallyEqual(base, baseBank, instance, instanceBank)) {
    return true;
  }
  UndoLog local;
  startRecording(local);
  static Stack<Position> positions(64);
  positions.reset();
  positions.push(Position(base, instance));
  bool ok = true;
  while (ok && positions.size()) {
    Position p = positions.pop();
    TermList s = p.first;
    TermList t = p.second;
    for (;;) {
      if (TermList::sameTopFunctor(s, t)) {
        if (!triviallyEqual(s, baseBank, t, instanceBank)) {
          pushArguments(positions, s, t);
        }
        break;
      }
      if (s.isSpecialVar()) {
        BankVariable v(s.var(), SPECIAL_BANK);
        if (const BankTerm* bound = _bindings.findPtr(v)) {
          s = bound->term;
          continue;
        }
        bindVar(v, BankTerm(t, instanceBank));
        break;
      }
      if (t.isSpecialVar()) {
        BankVariable v(t.var(), SPECIAL_BANK);
        if (const BankTerm* bound = _bindings.findPtr(v)) {
          t = bound->term;
          continue;
        }
        bindVar(v, BankTerm(s, baseBank));
        break;
      }
      if (!s.isOrdinaryVar()) {
        ok = false;
        break;
      }
      BankVariable v(s.var(), baseBank);
      if (const BankTerm* bound = _bindings.findPtr(v)) {
        // A repeated variable must meet an equal term: f(x,x) against f(a,b) binds x to a and then
        // fails on b.
        ok = TermList::equals(bound->term, t);
      } else {
        bindVar(v, BankTerm(t, instanceBank));
      }
      break;
    }
  }
  positions.reset();
  return finish(local, ok);
}

template <class Fn>
VirtualIterator<RobSubstitution*> RobSubstitution::associations(Literal* l1, int b1, Literal* l2, int b2,
                                                                bool complementary) {
  // With complementary set, p and ~p go on while p and p are refused; without it, the reverse.
  if (l1->functor() != l2->functor() || (l1->polarity() == l2->polarity()) == complementary) {
    return VirtualIterator<RobSubstitution*>::getEmpty();
  }
  // A commutative literal can pair its arguments in more than one order, so it gets an iterator of
  // its own; others yield this substitution itself at most once.
  if (l1->commutative()) {
    return VirtualIterator<RobSubstitution*>(new AssocIterator<Fn>(this, l1, b1, l2, b2));
  }
  return Lib::makeVirtual(Lib::makeContextual(Lib::SingletonIterator<RobSubstitution*>(this),
                                              AssocContext<Fn>(l1, b1, l2, b2)));
}

VirtualIterator<RobSubstitution*> RobSubstitution::unifiers(Literal* l1, int b1, Literal* l2, int b2,
                                                            bool complementary) {
  return associations<UnificationFn>(l1, b1, l2, b2, complementary);
}

VirtualIterator<RobSubstitution*> RobSubstitution::matchers(Literal* l1, int b1, Literal* l2, int b2,
                                                            bool complementary) {
  return associations<MatchingFn>(l1, b1, l2, b2, complementary);
}

} // namespace Kernel
