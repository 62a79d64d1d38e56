#include "Inferences/DuplicateLiteralRemovalISE.hpp"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Inference;
using Kernel::Literal;

namespace {

constexpr size_t INITIAL_SCRATCH = 32;

uintptr_t address(const Literal* l) { return reinterpret_cast<uintptr_t>(l); }

// Sorts the first n entries of lits by address and replaces every repeated
// occurrence by null; returns the number of nulls made. Afterwards the
// non-null entries are in ascending address order and distinct.
//
// Each range [left, right] is split by a three-way partition around a
// randomly chosen pivot value: smaller values to the front, larger ones to
// the back, the pivot once in between and its other occurrences nulled next
// to it. The nulls and the pivot are never compared again; ranges of two or
// more entries still to sort wait on the bounds stack, which never holds
// more than n bounds since the waiting ranges are disjoint.
unsigned sortDroppingDuplicates(Lib::DArray<Literal*>& lits, unsigned n, Lib::DArray<unsigned>& bounds) {
  unsigned duplicates = 0;
  size_t top = 0;
  bounds[top++] = 0;
  bounds[top++] = n - 1;
  while (top > 0) {
    unsigned right = bounds[--top];
    unsigned left = bounds[--top];
    unsigned pivotIndex = left + static_cast<unsigned>(std::rand()) % (right - left + 1);
    Literal* pivot = lits[pivotIndex];
    // [left, less): below the pivot; [less, i): the pivot and nulls;
    // [i, greater]: not looked at yet; (greater, right]: above the pivot.
    unsigned less = left;
    unsigned i = left;
    unsigned greater = right;
    bool pivotKept = false;
    while (i <= greater) {
      Literal* l = lits[i];
      if (address(l) < address(pivot)) {
        std::swap(lits[less], lits[i]);
        less++;
        i++;
      } else if (address(l) > address(pivot)) {
        std::swap(lits[i], lits[greater]);
        if (greater == 0) {
          break;
        }
        greater--;
      } else {
        if (pivotKept) {
          lits[i] = nullptr;
          duplicates++;
        }
        pivotKept = true;
        i++;
      }
    }
    if (less > left + 1) {
      bounds[top++] = left;
      bounds[top++] = less - 1;
    }
    if (right > i) {
      bounds[top++] = i;
      bounds[top++] = right;
    }
  }
  return duplicates;
}

} // namespace

Clause* DuplicateLiteralRemovalISE::simplify(Clause* cl) {
  static Lib::DArray<Literal*> lits(INITIAL_SCRATCH);
  static Lib::DArray<unsigned> bounds(INITIAL_SCRATCH);

  unsigned n = cl->length();
  if (n < 2) {
    return cl;
  }
  lits.ensure(n);
  bounds.ensure(n);
  for (unsigned k = 0; k < n; k++) {
    lits[k] = (*cl)[k];
  }
  unsigned duplicates = sortDroppingDuplicates(lits, n, bounds);
  if (duplicates == 0) {
    return cl;
  }

  unsigned length = n - duplicates;
  Inference* inference = new Kernel::Inference1(Inference::DUPLICATE_LITERAL_REMOVAL, cl);
  Clause* result = new (length) Clause(length, cl->inputType(), inference);
  unsigned next = 0;
  for (unsigned k = n; k-- > 0;) {
    if (lits[k]) {
      (*result)[next++] = lits[k];
    }
  }
  result->setAge(cl->age());
  Lib::globalContext.statistics->duplicateLiterals += duplicates;
  return result;
}

} // namespace Inferences
