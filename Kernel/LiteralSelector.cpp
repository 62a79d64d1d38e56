/*
 * Maps selection numbers to selectors and does the part of selection common to them. A clause
 * passes through select, which ranks its literals by literalPriority and gathers the top rank in
 * front; a single top literal is selected at once, and only a tie reaches the subclass's
 * selectEligible. The polarity flag is static, so the latest createSelector call decides how
 * countsAsNegative answers for every selector.
 */
#include "Kernel/LiteralSelector.hpp"

#include <cstdlib>
#include <utility>

#include "Kernel/BestLiteralSelector.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/CompleteBestLiteralSelector.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralComparators.hpp"
#include "Kernel/LookaheadLiteralSelector.hpp"
#include "Kernel/MaximalLiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/TotalLiteralSelector.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

bool LiteralSelector::polarityReversed = false;

namespace {

using namespace LiteralComparators;

using Chain2 = Composite<ColoredFirst, Composite<MaximalSize, LexComparator>>;
using Chain3 = Composite<
    ColoredFirst,
    Composite<NoPositiveEquality,
              Composite<LeastTopLevelVariables, Composite<LeastDistinctVariables, LexComparator>>>>;
using Chain4 = Composite<
    ColoredFirst,
    Composite<NoPositiveEquality,
              Composite<LeastTopLevelVariables,
                        Composite<LeastVariables, Composite<MaximalSize, LexComparator>>>>>;
using Chain10 = Composite<
    ColoredFirst,
    Composite<NegativeEquality, Composite<MaximalSize, Composite<Negative, LexComparator>>>>;

} // namespace

// The sign affects only polarityReversed, so 10 and -10 build the same kind of selector. Adding
// 1000 to 2, 3, 4 or 10 keeps the comparator chain but gives a selector that is handed no
// ordering.
LiteralSelector* LiteralSelector::createSelector(int selection) {
  polarityReversed = selection < 0;
  switch (std::abs(selection)) {
  case 0:
    return new TotalLiteralSelector();
  case 1:
    return new MaximalLiteralSelector(Ordering::globalInstance());
  case 2:
    return new CompleteBestLiteralSelector<Chain2>(Ordering::globalInstance());
  case 3:
    return new CompleteBestLiteralSelector<Chain3>(Ordering::globalInstance());
  case 4:
    return new CompleteBestLiteralSelector<Chain4>(Ordering::globalInstance());
  case 10:
    return new CompleteBestLiteralSelector<Chain10>(Ordering::globalInstance());
  case 1002:
    return new BestLiteralSelector<Chain2>();
  case 1003:
    return new BestLiteralSelector<Chain3>();
  case 1004:
    return new BestLiteralSelector<Chain4>();
  case 1010:
    return new BestLiteralSelector<Chain10>();
  case 11:
    return new LookaheadLiteralSelector(true);
  case 1011:
    return new LookaheadLiteralSelector(false);
  default:
    throw Lib::InvalidOperationException("Undefined selection function");
  }
}

int LiteralSelector::literalPriority(Literal* l) {
  const Signature::Symbol* symbol = Lib::globalContext.signature->getPredicate(l->predicate());
  // Split names are settled first, so the claim test is reached only by other predicates. As the
  // highest value wins in select, a literal with -1 is eligible only when the clause has nothing
  // better.
  if (symbol->splitName()) {
    return l->polarity() && Lib::globalContext.options->splittingWithBlocking() ? 1 : -1;
  }
  return symbol->claim() ? -1 : 0;
}

bool LiteralSelector::countsAsNegative(Literal* l) {
  // Equalities keep their stored polarity even when reversed: p(x) then counts as negative and
  // ~p(x) does not, while s != t still does.
  if (polarityReversed && !l->isEquality()) {
    return l->polarity();
  }
  return !l->polarity();
}

void LiteralSelector::select(Clause* c) {
  unsigned length = c->length();
  if (length <= 1) {
    c->setSelected(length);
    c->updateLiteralPositions();
    return;
  }

  // Gathers the literals of the highest priority at the front.
  int best = literalPriority((*c)[0]);
  // Before each step, positions 0 .. count-1 hold priority best and count .. j-1 lower ones.
  // Priorities -1, 0, -1, 0 become 0, -1, -1, 0 at j = 1 and 0, 0, -1, -1 at j = 3, with count 2.
  unsigned count = 1;
  bool moved = false;
  for (unsigned j = 1; j < length; j++) {
    int q = literalPriority((*c)[j]);
    if (q == best) {
      if (j != count) {
        std::swap((*c)[j], (*c)[count]);
        moved = true;
      }
      count++;
    } else if (q > best) {
      // A higher priority restarts the block at one literal; the displaced ones now rank lower and
      // need no further move.
      std::swap((*c)[j], (*c)[0]);
      best = q;
      count = 1;
      moved = true;
    }
  }

  if (moved) {
    c->updateLiteralPositions();
  }
  if (count == 1) {
    c->setSelected(1);
    c->updateLiteralPositions();
    return;
  }
  selectEligible(c, count);
}

void LiteralSelector::selectColoredIfNone(Clause* c, unsigned n) {
  // The colour is computed on demand, and must be known before the transparent test below.
  if (c->color() == COLOR_INVALID) {
    c->computeColor();
  }
  if (c->color() == COLOR_TRANSPARENT) {
    return;
  }
  unsigned selected = c->selected();
  for (unsigned i = 0; i < selected; i++) {
    if ((*c)[i]->color() != COLOR_TRANSPARENT) {
      return;
    }
  }
  for (unsigned i = selected; i < n; i++) {
    if ((*c)[i]->color() != COLOR_TRANSPARENT) {
      // Swapping with the first unselected literal keeps the selection contiguous: with one
      // selected and the first coloured literal at position 3, positions 1 and 3 are exchanged and
      // two are selected.
      std::swap((*c)[i], (*c)[selected]);
      c->setSelected(selected + 1);
      c->updateLiteralPositions();
      return;
    }
  }
}

} // namespace Kernel
