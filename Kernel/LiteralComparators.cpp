/*
 * Holds the comparator code that loops over arguments: a count of variable arguments and a
 * structural comparison, which settles ties left by earlier comparators in a chain.
 */
#include "Kernel/LiteralComparators.hpp"

#include "Kernel/SubtermIterator.hpp"
#include "Kernel/TermList.hpp"

namespace Kernel::LiteralComparators {

unsigned LeastTopLevelVariables::topLevelVariables(Literal* l) {
  unsigned count = 0;
  for (const TermList* arg = l->args(); !arg->isEmpty(); arg = arg->next()) {
    if (arg->isVar()) {
      count++;
    }
  }
  return count;
}

int LexComparator::compareForSelection(Literal* l1, Literal* l2) const {
  if (l1->header() != l2->header()) {
    return l1->header() > l2->header() ? 1 : -1;
  }
  SubtermIterator walk1(l1);
  SubtermIterator walk2(l2);
  while (walk1.hasNext()) {
    // The answer needs no test: equal headers and equal functors so far keep both walks in step,
    // so walk2 has a subterm whenever walk1 does.
    walk2.hasNext();
    TermList t1 = walk1.next();
    TermList t2 = walk2.next();
    if (t1.isTerm()) {
      if (!t2.isTerm()) {
        return 1;
      }
      if (t1.term()->functor() != t2.term()->functor()) {
        return t1.term()->functor() > t2.term()->functor() ? 1 : -1;
      }
    } else {
      if (t2.isTerm()) {
        return -1;
      }
      if (t1.var() != t2.var()) {
        return t1.var() > t2.var() ? 1 : -1;
      }
    }
  }
  return 0;
}

} // namespace Kernel::LiteralComparators
