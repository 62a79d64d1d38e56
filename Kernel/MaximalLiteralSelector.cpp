#include "Kernel/MaximalLiteralSelector.hpp"

#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/List.hpp"

namespace Kernel {

void MaximalLiteralSelector::selectEligible(Clause* c, unsigned n) {
  using LiteralList = Lib::List<Literal*>;

  bool anyNegative = false;
  for (unsigned i = 0; i < n && !anyNegative; i++) {
    anyNegative = countsAsNegative((*c)[i]);
  }
  // The candidates in clause order: the negative-counting literals when
  // there are any, else all eligible ones.
  LiteralList* candidates = nullptr;
  for (unsigned i = n; i > 0; i--) {
    Literal* l = (*c)[i - 1];
    if (!anyNegative || countsAsNegative(l)) {
      LiteralList::push(l, candidates);
    }
  }
  _ordering->dropNonMaximal(candidates);
  if (anyNegative) {
    // One negative literal suffices; the first survivor.
    LiteralList::destroy(candidates->tail());
    candidates->setTail(nullptr);
  }

  // Moves the survivors to the front, keeping their clause order.
  unsigned target = 0;
  const LiteralList* next = candidates;
  for (unsigned p = 0; next; p++) {
    if ((*c)[p] == next->head()) {
      if (p != target) {
        std::swap((*c)[p], (*c)[target]);
      }
      target++;
      next = next->tail();
    }
  }
  LiteralList::destroy(candidates);

  c->setSelected(target);
  c->updateLiteralPositions();
  selectColoredIfNone(c, n);
}

} // namespace Kernel
