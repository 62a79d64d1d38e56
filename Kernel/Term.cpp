/*
 * Creates, copies, releases, searches, hashes and prints term records. Shared terms come from the
 * sharing store, which receives either a header on the stack with an argument array or a finished
 * candidate record. Non-shared copies start from a header alone and get their argument words
 * filled before anything walks them. Release and printing keep explicit stacks instead of
 * recursing, so deep nesting does not deepen the call stack. The scratch state of destroyNonShared
 * and containsSubterm is static and is reset on entry.
 */
#include "Kernel/Term.hpp"

#include <ostream>
#include <utility>

#include "Indexing/TermSharing.hpp"
#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Set.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

// Calls visit on every variable occurrence of t, pre-order, left to right,
// until visit answers false; the answer is false exactly then. A variable is
// its own only occurrence; shared records without variables are not
// entered.
template <class Visit>
bool everyVariable(TermList t, Visit visit) {
  if (t.isVar()) {
    return visit(t);
  }
  VariableIterator variables(t.term());
  while (variables.hasNext()) {
    if (!visit(variables.next())) {
      return false;
    }
  }
  return true;
}

} // namespace

// The size the compiler passes covers only the header and info word, so it is ignored and the
// arity decides: on 64-bit, arity 2 takes 24 + 16 = 40 bytes.
void* Term::operator new(size_t, unsigned arity) {
  return Lib::PoolAllocator::allocateSized(recordSize(arity));
}

// The size is worked out again from _arity, which must therefore still be the arity the record was
// allocated with.
void Term::destroy() {
  Lib::PoolAllocator::releaseSized(this, recordSize(_arity));
}

Term* Term::share(Term* candidate) {
  return Lib::globalContext.sharing->insert(candidate);
}

// The header lives on the stack and has no room for arguments, so they travel beside it as a
// separate array.
Term* Term::create(unsigned functor, unsigned arity, const TermList* args) {
  Term header;
  header._functor = functor;
  header._arity = arity;
  return Lib::globalContext.sharing->insert(header, args);
}

// Only t's header and arity are used, and args must hold that many words. A literal is built as a
// full record before it is handed over.
Term* Term::create(Term* t, const TermList* args) {
  if (t->isLiteral()) {
    return share(createNonShared(t, args));
  }
  return Lib::globalContext.sharing->insert(*t, args);
}

// Copying the header drops the shared bit, so the result is non-shared even when t is shared.
Term* Term::createNonShared(Term* t, const TermList* args) {
  Term* copy = new (t->_arity) Term(*t);
  copy->copyArguments(args);
  return copy;
}

// The copy is shallow: both records point to the same subterms. If some of those are non-shared,
// destroyNonShared on one record leaves the other pointing at released memory.
Term* Term::cloneNonShared() const {
  Term* copy = new (_arity) Term(*this);
  copy->copyArgumentsOf(this);
  return copy;
}

Term* Term::blankCopy() const {
  // The copy's argument words are not initialised yet, so they are
  // counted rather than walked.
  Term* copy = new (_arity) Term(*this);
  unsigned n = _arity;
  for (unsigned i = 1; i <= n; i++) {
    // This word is 0 * 4 + 3 = 3. Its tag is neither empty nor a reference, so walks pass over it
    // to the info word and destroyNonShared finds nothing to follow.
    copy->_args[i] = TermList(0, true);
  }
  return copy;
}

// There is no check for records already seen, so each non-shared record must be reachable by a
// single path; one reached twice would be released twice.
void Term::destroyNonShared() {
  if (shared()) {
    return;
  }
  // Everything is gathered before the first release, as a record's
  // arguments are read after the walk has passed it.
  static Lib::Stack<Term*> toVisit(8);
  static Lib::Stack<Term*> gathered(8);
  toVisit.reset();
  gathered.reset();
  toVisit.push(this);
  while (toVisit.isNonEmpty()) {
    Term* t = toVisit.pop();
    gathered.push(t);
    for (TermList* arg = t->args(); arg->isNonEmpty(); arg = arg->next()) {
      if (arg->isTerm() && !arg->term()->shared()) {
        toVisit.push(arg->term());
      }
    }
  }
  while (gathered.isNonEmpty()) {
    gathered.pop()->destroy();
  }
}

bool Term::containsSubterm(TermList t) const {
  // The walk below covers only the arguments, so the term itself is tested first.
  if (t.isTerm() && t.term() == this) {
    return true;
  }
  if (_arity == 0) {
    return false;
  }
  static ArgumentWalk walk(8);
  walk.reset();
  walk.enter(args());
  while (const TermList* position = walk.next()) {
    if (*position == t) {
      walk.reset();
      return true;
    }
    if (position->isTerm()) {
      walk.enter(position->term()->args());
    }
  }
  return false;
}

// The set is keyed by the whole word, so X1 (5) and S1 (7) stay distinct. With a = f(X0,X1) and b
// = g(X1) the answer is true; swapped, it is false at X0. A ground b gives true.
bool Term::variablesIncluded(TermList a, TermList b) {
  Lib::Set<uintptr_t> variables;
  everyVariable(a, [&variables](TermList v) {
    variables.insert(v.content());
    return true;
  });
  return everyVariable(b, [&variables](TermList v) { return variables.contains(v.content()); });
}

bool Term::containsAllVariablesOf(const Term* t) const {
  return variablesIncluded(TermList(const_cast<Term*>(this)), TermList(const_cast<Term*>(t)));
}

// Keyed by number alone, unlike variablesIncluded, so X1 and S1 count once.
unsigned Term::distinctVariableCount() const {
  Lib::Set<unsigned> numbers;
  everyVariable(TermList(const_cast<Term*>(this)), [&numbers](TermList v) {
    numbers.insert(v.var());
    return true;
  });
  return static_cast<unsigned>(numbers.size());
}

// Nothing clears the cache when arguments are rewritten in place, so on a non-shared record call
// this only once its arguments are final. Copying a header resets the cache to unknown.
unsigned Term::distinctVars() const {
  uintptr_t info = _args[0]._content;
  unsigned cached = static_cast<unsigned>((info & Info::DISTINCT_VARS_MASK) >> Info::DISTINCT_VARS_SHIFT);
  if (cached != Info::DISTINCT_VARS_UNKNOWN) {
    return cached;
  }
  unsigned count = distinctVariableCount();
  // A count of 2 is stored as 2 << 9 = 1024. A count that reaches the all-ones marker, 8388607,
  // cannot be told from "unknown", so it is returned uncached and computed again next time.
  if (count < Info::DISTINCT_VARS_UNKNOWN) {
    // The cache is the one field of a shared record that changes.
    const_cast<Term*>(this)->_args[0]._content =
        (info & ~Info::DISTINCT_VARS_MASK) | (static_cast<uintptr_t>(count) << Info::DISTINCT_VARS_SHIFT);
  }
  return count;
}

Lib::VirtualIterator<TermList> Term::variableIterator(TermList t) {
  if (t.isVar()) {
    return Lib::makeVirtual(Lib::SingletonIterator<TermList>(t));
  }
  return Lib::VirtualIterator<TermList>(new VariableIterator(t.term()));
}

bool Term::skip() const {
  const Signature* signature = Lib::globalContext.signature;
  // The own number is looked up among predicates for a literal, while subterm numbers are looked
  // up among functions, hence the separate test.
  const Signature::Symbol* own =
      isLiteral() ? signature->getPredicate(_functor) : signature->getFunction(_functor);
  if (!own->skip()) {
    return false;
  }
  NonVariableIterator subterms(this);
  while (subterms.hasNext()) {
    if (!signature->getFunction(subterms.next().term()->_functor)->skip()) {
      return false;
    }
  }
  return true;
}

// A record keeps its first argument at the highest address and is read with step -1; a plain array
// is read with step 1. The words enter the hash in the same order either way.
unsigned Term::hashWords(const TermList* first, int step, unsigned n, unsigned start) {
  // Each word most significant byte first.
  unsigned h = start;
  for (unsigned i = 0; i < n; i++, first += step) {
    h = Lib::Hash::fnvWordContinued(first->_content, h);
  }
  return h;
}

unsigned Term::hashHead(unsigned head) {
  uint32_t word = head;
  return Lib::Hash::fnvBytes(&word, static_cast<int>(sizeof(word)));
}

unsigned Term::hash() const { return hashArguments(hashHead(_functor)); }

// Must agree with the member hash() so that a term can be looked up before a record exists for it.
unsigned Term::hash(unsigned functor, unsigned arity, const TermList* args) {
  return hashWords(args, 1, arity, hashHead(functor));
}

const std::string& Term::functionName() const {
  return Lib::globalContext.signature->functionName(_functor);
}

std::string Term::variableToString(unsigned n) {
  return "X" + Lib::Int::decimalText(n);
}

std::string Term::variableToString(TermList v) {
  return (v.isSpecialVar() ? "S" : "X") + Lib::Int::decimalText(v.var());
}

namespace {

std::string signatureName(unsigned function) {
  return Lib::globalContext.signature->functionName(function);
}

} // namespace

void Term::appendArguments(std::string& out) const { appendArguments(out, &signatureName); }

void Term::appendArguments(std::string& out, FunctionNamer name, VariableNamer variable) const {
  if (_arity == 0) {
    return;
  }
  // A position and whether it is the first of its argument list; the end
  // word of a list closes its parenthesis.
  Lib::Stack<std::pair<const TermList*, bool>> toPrint(8);
  out += '(';
  toPrint.push({args(), true});
  while (toPrint.isNonEmpty()) {
    std::pair<const TermList*, bool> item = toPrint.pop();
    const TermList* position = item.first;
    if (position->isEmpty()) {
      out += ')';
      continue;
    }
    if (!item.second) {
      out += ',';
    }
    // The rest of this list is pushed before the subterm's own arguments, so those are popped and
    // written first. For f(X0,g(X1)) the output grows as "(X0", ",g(", "X1", ")", ")".
    toPrint.push({position->next(), false});
    if (position->isVar()) {
      // The namer receives only the number, so it cannot tell an ordinary variable from a special
      // one.
      out += variable ? variable(position->var()) : variableToString(*position);
      continue;
    }
    const Term* s = position->term();
    out += name(s->_functor);
    if (s->_arity > 0) {
      out += '(';
      toPrint.push({s->args(), true});
    }
  }
}

std::string Term::toString() const {
  // Records have no virtual functions, so the literal bit selects the literal's own text.
  if (isLiteral()) {
    return static_cast<const Literal*>(this)->toString();
  }
  std::string out = functionName();
  appendArguments(out);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Term& t) {
  return out << t.toString();
}

} // namespace Kernel
