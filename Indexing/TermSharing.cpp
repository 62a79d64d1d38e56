#include "Indexing/TermSharing.hpp"

#include <cstring>
#include <utility>

#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

namespace {

// The pool requests of a candidate that finds its stored record: its block
// taken and given back at once.
inline void allocateAndRelease(unsigned arity) {
  size_t bytes = Term::recordSize(arity);
  Lib::PoolAllocator::releaseSized(Lib::PoolAllocator::allocateSized(bytes), bytes);
}

} // namespace

struct TermSharing::TermOps {
  static unsigned hash(const Term* t) { return t->hash(); }
  static bool equal(const Term* stored, const Term* candidate) {
    return TermSharing::equals(stored, candidate);
  }
};

struct TermSharing::LiteralOps {
  static unsigned hash(const Literal* l) { return l->hash(); }
  static bool equal(const Literal* stored, const Literal* candidate) {
    return stored->polarity() == candidate->polarity() && TermSharing::equals(stored, candidate);
  }
};

template <class Record, class Ops>
TermSharing::RecordSet<Record, Ops>::RecordSet()
    : _capacity(0), _count(0), _codes(nullptr), _records(nullptr), _threshold(0) {
  grow();
}

template <class Record, class Ops>
TermSharing::RecordSet<Record, Ops>::~RecordSet() {
  Lib::PoolAllocator::releaseSized(_codes, blockBytes(_capacity));
}

template <class Record, class Ops>
template <class Accept>
unsigned TermSharing::RecordSet<Record, Ops>::probe(unsigned code, Accept accept) const {
  unsigned i = code % _capacity;
  for (;;) {
    unsigned stored = _codes[i];
    if (stored == 0 || (stored == code && accept(_records[i]))) {
      return i;
    }
    if (++i == _capacity) {
      i = 0;
    }
  }
}

template <class Record, class Ops>
Record* TermSharing::RecordSet<Record, Ops>::findOrStore(Record* candidate) {
  if (full()) {
    grow();
  }
  unsigned code = codeOf(Ops::hash(candidate));
  unsigned cell = probe(code, [candidate](const Record* stored) { return Ops::equal(stored, candidate); });
  if (Record* stored = at(cell)) {
    return stored;
  }
  store(cell, code, candidate);
  return nullptr;
}

template <class Record, class Ops>
template <class Accept>
Record* TermSharing::RecordSet<Record, Ops>::find(unsigned code, Accept accept) const {
  return at(probe(code, accept));
}

// Doubles the capacity (31 cells for the first array) and re-files every
// record by its stored code. Stored records are pairwise different, so the
// re-filing needs no equality tests.
template <class Record, class Ops>
void TermSharing::RecordSet<Record, Ops>::grow() {
  unsigned newCapacity = _capacity ? 2 * _capacity : 31;
  char* block = static_cast<char*>(Lib::PoolAllocator::allocateSized(blockBytes(newCapacity)));
  unsigned* newCodes = reinterpret_cast<unsigned*>(block);
  // The records start at the first pointer-aligned place after the codes;
  // codes and records together never take more than the pairs would.
  size_t codeBytes = newCapacity * sizeof(unsigned);
  size_t recordsOffset = (codeBytes + alignof(Record*) - 1) / alignof(Record*) * alignof(Record*);
  static_assert(sizeof(CellShape) >= sizeof(unsigned) + sizeof(Record*), "pairs hold a code and a record");
  Record** newRecords = reinterpret_cast<Record**>(block + recordsOffset);
  std::memset(static_cast<void*>(newCodes), 0, codeBytes);

  for (unsigned old = 0; old < _capacity; old++) {
    unsigned code = _codes[old];
    if (code == 0) {
      continue;
    }
    unsigned i = code % newCapacity;
    while (newCodes[i] != 0) {
      if (++i == newCapacity) {
        i = 0;
      }
    }
    newCodes[i] = code;
    newRecords[i] = _records[old];
  }
  if (_codes) {
    Lib::PoolAllocator::releaseSized(_codes, blockBytes(_capacity));
  }
  _codes = newCodes;
  _records = newRecords;
  _capacity = newCapacity;
  _threshold = static_cast<int>(static_cast<uint64_t>(newCapacity) * 4 / 5);
}

TermSharing::TermSharing() {}

TermSharing::~TermSharing() {}

Term* TermSharing::insert(Term* t) {
  Lib::TimeCounters counter(Lib::TimeCounters::TERM_SHARING);
  return share(t);
}

Literal* TermSharing::insert(Literal* l) {
  Lib::TimeCounters counter(Lib::TimeCounters::TERM_SHARING);
  return share(l);
}

Term* TermSharing::share(Term* t) {
  if (t->commutative()) {
    normaliseArguments(t);
  }
  if (Term* stored = _terms.findOrStore(t)) {
    t->destroy();
    return stored;
  }
  complete(t, false);
  return t;
}

Literal* TermSharing::share(Literal* l) {
  if (l->commutative()) {
    normaliseArguments(l);
  }
  if (Literal* stored = _literals.findOrStore(l)) {
    l->destroy();
    return stored;
  }
  complete(l, true);
  return l;
}

// The candidate's pool requests are its allocation before the lookup and,
// when a stored record is found, its release right after; nothing else
// touches the pool in between unless the set grows. So while the set is
// not full, looking up first and then either allocating or doing the
// allocation and release at once leaves the pool as the candidate did: a
// block taken from the head of its free list and given back is at the head
// again, and a block carved for the candidate stays at the head.
Term* TermSharing::insert(const Term& header, const TermList* args) {
  Lib::TimeCounters counter(Lib::TimeCounters::TERM_SHARING);
  unsigned arity = header.arity();
  if (_terms.full() || header.commutative()) {
    Term* candidate = new (arity) Term(header);
    candidate->copyArguments(args);
    return share(candidate);
  }
  unsigned functor = header.functor();
  unsigned code = decltype(_terms)::codeOf(Term::hash(functor, arity, args));
  unsigned cell = _terms.probe(code, [functor, arity, args](const Term* stored) {
    return stored->_functor == functor && stored->_arity == arity && sameArguments(stored, args);
  });
  if (Term* stored = _terms.at(cell)) {
    allocateAndRelease(arity);
    return stored;
  }
  Term* t = new (arity) Term(header);
  t->copyArguments(args);
  _terms.store(cell, code, t);
  complete(t, false);
  return t;
}

Literal* TermSharing::insert(const Literal& header, const TermList* args) {
  Lib::TimeCounters counter(Lib::TimeCounters::TERM_SHARING);
  unsigned arity = header.arity();
  if (_literals.full()) {
    Literal* candidate = new (arity) Literal(header);
    candidate->copyArguments(args);
    return share(candidate);
  }
  // A commutative literal has two arguments; they are looked up and stored
  // in the order normaliseArguments gives them.
  TermList ordered[2];
  if (header.commutative()) {
    bool swap = argNormGreater(args[0], args[1]);
    ordered[0] = args[swap ? 1 : 0];
    ordered[1] = args[swap ? 0 : 1];
    args = ordered;
  }
  unsigned predicate = header.functor();
  bool polarity = header.polarity();
  unsigned code = decltype(_literals)::codeOf(Literal::hash(predicate, polarity, arity, args));
  unsigned cell = _literals.probe(code, [predicate, polarity, arity, args](const Literal* stored) {
    return stored->_functor == predicate && stored->_arity == arity && stored->polarity() == polarity &&
           sameArguments(stored, args);
  });
  if (Literal* stored = _literals.at(cell)) {
    allocateAndRelease(arity);
    return stored;
  }
  Literal* l = new (arity) Literal(header);
  l->copyArguments(args);
  _literals.store(cell, code, l);
  complete(l, true);
  return l;
}

bool TermSharing::sameArguments(const Term* stored, const TermList* args) {
  unsigned n = stored->_arity;
  for (unsigned i = 0; i < n; i++) {
    if (stored->_args[n - i] != args[i]) {
      return false;
    }
  }
  return true;
}

Literal* TermSharing::tryGetOpposite(Literal* l) const {
  unsigned code = l->oppositeHash();
  return _literals.find(code ? code : 1, [l](const Literal* stored) {
    return stored->polarity() != l->polarity() && equals(stored, l);
  });
}

TermList TermSharing::insertRecurrently(TermList t) {
  if (!t.isTerm() || t.term()->shared()) {
    return t;
  }
  // Pre-order gathering puts every record after its parent, so taking the
  // positions back last first shares children before their parents.
  static Lib::Stack<TermList*> toVisit(8);
  static Lib::Stack<TermList*> gathered(8);
  toVisit.reset();
  gathered.reset();

  TermList root = t;
  toVisit.push(&root);
  while (toVisit.isNonEmpty()) {
    TermList* position = toVisit.pop();
    gathered.push(position);
    for (TermList* arg = position->term()->args(); arg->isNonEmpty(); arg = arg->next()) {
      if (arg->isTerm() && !arg->term()->shared()) {
        toVisit.push(arg);
      }
    }
  }
  while (gathered.isNonEmpty()) {
    TermList* position = gathered.pop();
    *position = TermList(insert(position->term()));
  }
  return root;
}

bool TermSharing::argNormGreater(TermList a, TermList b) {
  unsigned tagA = a.tag();
  unsigned tagB = b.tag();
  if (tagA != tagB) {
    return tagA > tagB;
  }
  if (tagA != TermList::REF) {
    return a.content() > b.content();
  }
  const Term* s = a.term();
  const Term* t = b.term();
  if (s->functor() != t->functor()) {
    return s->functor() > t->functor();
  }
  if (s->weight() != t->weight()) {
    return s->weight() > t->weight();
  }
  if (s->vars() != t->vars()) {
    return s->vars() > t->vars();
  }
  return reinterpret_cast<uintptr_t>(s) > reinterpret_cast<uintptr_t>(t);
}

bool TermSharing::equals(const Term* a, const Term* b) {
  if (a->_functor != b->_functor || a->_arity != b->_arity) {
    return false;
  }
  for (unsigned i = a->_arity; i > 0; i--) {
    if (a->_args[i] != b->_args[i]) {
      return false;
    }
  }
  return true;
}

void TermSharing::normaliseArguments(Term* t) {
  TermList* first = t->nthArgument(0);
  TermList* second = first->next();
  if (argNormGreater(*first, *second)) {
    std::swap(*first, *second);
  }
}

void TermSharing::complete(Term* t, bool literal) {
  unsigned weight = 1;
  unsigned vars = 0;
  unsigned interpreted = 0;
  unsigned color = 0;
  for (const TermList* arg = t->args(); arg->isNonEmpty(); arg = arg->next()) {
    if (arg->isVar()) {
      weight++;
      vars++;
      continue;
    }
    const Term* s = arg->term();
    weight += s->_weight;
    vars += s->_vars;
    interpreted |= s->_hasInterpretedConstants;
    color |= s->_color;
  }
  Kernel::Signature* signature = Lib::globalContext.signature;
  if (t->_arity == 0) {
    interpreted = !literal && signature->getFunction(t->_functor)->interpreted();
  }
  t->_weight = weight;
  t->_vars = vars;
  t->_hasInterpretedConstants = interpreted;
  if (Lib::globalContext.colorsUsed) {
    if (color == Kernel::COLOR_TRANSPARENT) {
      color = literal ? signature->getPredicate(t->_functor)->color()
                      : signature->getFunction(t->_functor)->color();
    }
    t->_color = color;
  }
  t->setInfoBit(Term::Info::SHARED, true);
}

} // namespace Indexing
