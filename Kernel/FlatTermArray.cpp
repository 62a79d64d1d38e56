#include "Kernel/FlatTermArray.hpp"

#include <cstring>

#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DArray.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

unsigned FlatTermArray::entryCount(Term* t) { return 3 * t->weight() - 2 * t->vars(); }

FlatTermArray* FlatTermArray::allocate(unsigned n) {
  return static_cast<FlatTermArray*>(Lib::PoolAllocator::allocateSized(blockSize(n)));
}

// The subterms are written in the order of a SubtermIterator from t's first
// argument (pre-order, first argument first), but walked directly over the
// argument words: the code trees flatten every literal of every query, and
// the iterator's per-subterm bookkeeping was a large part of that cost.
FlatTermArray* FlatTermArray::create(Term* t) {
  // The argument words still to be written, innermost last: each is the
  // next argument of a term whose head and earlier arguments are written.
  // Kept between builds; emptied first in case a build was cut short.
  static Lib::Stack<const TermList*> pending(8);
  pending.reset();

  unsigned n = entryCount(t);
  FlatTermArray* result = allocate(n);
  result->_count = n;
  Entry* out = result->entries();

  unsigned head = t->isLiteral() ? static_cast<Literal*>(t)->header() : t->functor();
  *out++ = Entry(FUNCTOR, head);
  *out++ = Entry(t);
  *out++ = Entry(SUBTERM_SIZE, n);

  // p: the next argument word to write, or the end of an argument list.
  const TermList* p = t->args();
  for (;;) {
    if (p->isEmpty()) {
      if (pending.isEmpty()) {
        break;
      }
      p = pending.pop();
      continue;
    }
    if (p->isVar()) {
      *out++ = Entry(VARIABLE, p->var());
      p = p->next();
      continue;
    }
    Term* st = p->term();
    *out++ = Entry(FUNCTOR, st->functor());
    *out++ = Entry(st);
    *out++ = Entry(SUBTERM_SIZE, entryCount(st));
    if (p->next()->isNonEmpty()) {
      pending.push(p->next());
    }
    p = st->args();
  }
  return result;
}

FlatTermArray* FlatTermArray::create(TermList t) {
  if (t.isTerm()) {
    return create(t.term());
  }
  FlatTermArray* result = allocate(1);
  result->_count = 1;
  result->entries()[0] = Entry(VARIABLE, t.var());
  return result;
}

FlatTermArray* FlatTermArray::copy() const {
  FlatTermArray* result = allocate(static_cast<unsigned>(_count));
  result->_count = _count;
  std::memcpy(static_cast<void*>(result->entries()), entries(), _count * sizeof(Entry));
  return result;
}

void FlatTermArray::destroy() { Lib::PoolAllocator::releaseSized(this, blockSize(_count)); }

size_t FlatTermArray::blockLength(size_t i) const {
  const Entry* e = entries();
  return e[i].kind() == VARIABLE ? 1 : e[i + 2].value();
}

void FlatTermArray::swapCommutativeArguments() {
  static Lib::DArray<Entry> buffer;

  Entry* e = entries();
  size_t a = blockLength(3);
  size_t b = blockLength(3 + a);
  Entry* first = e + 3;
  Entry* second = e + 3 + a;
  if (b >= a) {
    buffer.ensure(b);
    std::memcpy(static_cast<void*>(buffer.begin()), second, b * sizeof(Entry));
    std::memmove(static_cast<void*>(e + 3 + b), first, a * sizeof(Entry));
    std::memcpy(static_cast<void*>(e + 3), buffer.begin(), b * sizeof(Entry));
  } else {
    buffer.ensure(a);
    std::memcpy(static_cast<void*>(buffer.begin()), first, a * sizeof(Entry));
    std::memmove(static_cast<void*>(e + 3), second, b * sizeof(Entry));
    std::memcpy(static_cast<void*>(e + 3 + b), buffer.begin(), a * sizeof(Entry));
  }
}

// Read by the LaTeX printer and by Formula::toBracketedString.
bool Formula::needsParentheses(Formula* f) {
  switch (f->connective()) {
  case AND:
  case OR:
  case IMP:
  case IFF:
  case XOR:
    return true;
  default:
    return false;
  }
}

} // namespace Kernel
