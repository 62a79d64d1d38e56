#include "Kernel/FlatTermArray.hpp"

#include <cstring>

#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SubtermIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DArray.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

unsigned FlatTermArray::entryCount(Term* t) { return 3 * t->weight() - 2 * t->vars(); }

FlatTermArray* FlatTermArray::allocate(unsigned n) {
  return static_cast<FlatTermArray*>(Lib::PoolAllocator::allocateSized(blockSize(n)));
}

FlatTermArray* FlatTermArray::create(Term* t) {
  unsigned n = entryCount(t);
  FlatTermArray* result = allocate(n);
  result->_count = n;
  Entry* out = result->entries();

  unsigned head = t->isLiteral() ? static_cast<Literal*>(t)->header() : t->functor();
  *out++ = Entry(FUNCTOR, head);
  *out++ = Entry(t);
  *out++ = Entry(SUBTERM_SIZE, n);

  SubtermIterator subterms(t);
  while (subterms.hasNext()) {
    TermList s = subterms.next();
    if (s.isVar()) {
      *out++ = Entry(VARIABLE, s.var());
      continue;
    }
    Term* st = s.term();
    *out++ = Entry(FUNCTOR, st->functor());
    *out++ = Entry(st);
    *out++ = Entry(SUBTERM_SIZE, entryCount(st));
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
