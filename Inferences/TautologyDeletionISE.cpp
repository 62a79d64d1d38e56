/*
 * Splits a clause's literals by polarity, sorts each side with an iterative quicksort and walks
 * both in step, looking for an atom that occurs on both sides. A positive equality with identical
 * argument words ends the search during the split, before anything is sorted. The scratch arrays
 * outlive the call, so their contents are meaningful only up to the counts of the current clause.
 */
#include "Inferences/TautologyDeletionISE.hpp"

#include <cstdlib>
#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;

namespace {

constexpr size_t INITIAL_SCRATCH = 32;

Lib::DArray<unsigned>& boundsStack() {
  static Lib::DArray<unsigned> bounds(INITIAL_SCRATCH);
  return bounds;
}

} // namespace

int TautologyDeletionISE::compareLiterals(Literal* a, Literal* b) {
  if (a->functor() != b->functor()) {
    return a->functor() < b->functor() ? -1 : 1;
  }
  const TermList* x = a->args();
  const TermList* y = b->args();
  // Equal functors mean equal arity, so the end of x is also the end of y.
  for (; x->isNonEmpty(); x = x->next(), y = y->next()) {
    if (x->content() != y->content()) {
      return x->content() < y->content() ? -1 : 1;
    }
  }
  return 0;
}

void TautologyDeletionISE::sortLiterals(Literal** lits, unsigned n) {
  Lib::DArray<unsigned>& bounds = boundsStack();
  bounds.ensure(2 * n);
  size_t top = 0;
  unsigned left = 0;
  unsigned right = n - 1;
  for (;;) {
    if (left >= right) {
      if (top == 0) {
        return;
      }
      right = bounds[--top];
      left = bounds[--top];
      continue;
    }
    // Lomuto partition around a random pivot, moved to the right end.
    unsigned pivotIndex = left + static_cast<unsigned>(std::rand()) % (right - left + 1);
    std::swap(lits[pivotIndex], lits[right]);
    Literal* pivot = lits[right];
    unsigned store = left;
    for (unsigned i = left; i < right; i++) {
      if (compareLiterals(lits[i], pivot) < 0) {
        std::swap(lits[i], lits[store]);
        store++;
      }
    }
    std::swap(lits[store], lits[right]);
    // The right part waits on the stack only with two or more literals: left 0, right 5 and store
    // 2 push 3 and 5, and the loop goes on with 0 to 1. The bounds come back right end first.
    if (store + 2 <= right) {
      bounds[top++] = store + 1;
      bounds[top++] = right;
    }
    // With the pivot at index 0 the left part is empty, and store - 1 would wrap to the largest
    // unsigned value.
    if (store == 0) {
      left = right = 0;
    } else {
      right = store - 1;
    }
  }
}

Clause* TautologyDeletionISE::simplify(Clause* cl) {
  static Lib::DArray<Literal*> positive(INITIAL_SCRATCH);
  static Lib::DArray<Literal*> negative(INITIAL_SCRATCH);

  unsigned n = cl->length();
  if (n == 0) {
    return cl;
  }
  positive.ensure(n);
  negative.ensure(n);
  unsigned positives = 0;
  unsigned negatives = 0;
  for (unsigned k = n; k-- > 0;) {
    Literal* l = (*cl)[k];
    if (l->polarity()) {
      if (l->isEquality() && l->nthArgument(0)->content() == l->nthArgument(1)->content()) {
        Lib::globalContext.statistics->equationalTautologies++;
        return nullptr;
      }
      positive[positives++] = l;
    } else {
      negative[negatives++] = l;
    }
  }
  if (positives == 0 || negatives == 0) {
    return cl;
  }
  if (positives > 1) {
    sortLiterals(positive.begin(), positives);
  }
  if (negatives > 1) {
    sortLiterals(negative.begin(), negatives);
  }
  unsigned p = 0;
  unsigned q = 0;
  while (p < positives && q < negatives) {
    int c = compareLiterals(positive[p], negative[q]);
    // The smaller atom is below everything left on the other side, so it has no partner there.
    if (c < 0) {
      p++;
    } else if (c > 0) {
      q++;
    } else {
      Lib::globalContext.statistics->simpleTautologies++;
      return nullptr;
    }
  }
  return cl;
}

} // namespace Inferences
