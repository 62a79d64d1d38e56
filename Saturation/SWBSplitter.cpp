/*
 * Divides a clause into groups of literals that share no variables and passes them on for naming.
 * doSplitting builds the groups with a union-find over literal indexes, optionally regroups them
 * so that a group without an allowed literal does not stand alone, and lays them out in one
 * buffer. A clause left with a single group is not split and gets only the chance to merge into a
 * variant.
 */
#include "Saturation/SWBSplitter.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/IntDisjointSets.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

using Kernel::Clause;
using Kernel::Literal;

bool SWBSplitter::isPinned(Literal* l) {
  return l->color() != Kernel::COLOR_TRANSPARENT ||
         (Lib::globalContext.options->showSymbolElimination() && !l->skip()) ||
         Lib::globalContext.signature->getPredicate(l->functor())->claim();
}

bool SWBSplitter::mergeIntoVariant(Clause*) { return false; }

bool SWBSplitter::componentAllowed(Literal* l) { return l->polarity() || !splitPositive(); }

bool SWBSplitter::splitPositiveComponents() { return splitPositive(); }

bool SWBSplitter::doSplitting(Clause* cl) {
  static Lib::DHMap<unsigned, int> firstOccurrence;
  static Lib::DArray<Literal*> buffer(16);
  static Lib::DArray<CompRec> components(16);
  static Lib::Stack<int> visit(16);

  if (!canSplit(cl)) {
    return false;
  }
  const unsigned n = cl->length();
  if (n <= 1) {
    return mergeIntoVariant(cl);
  }

  firstOccurrence.reset();
  Lib::IntDisjointSets sets(static_cast<int>(n));
  // The index of the first pinned literal; later pinned ones are merged with it, so testing for
  // this one index is enough to find their component.
  int pinned = -1;
  for (unsigned i = 0; i < n; i++) {
    Literal* l = (*cl)[i];
    if (isPinned(l)) {
      if (pinned == -1) {
        pinned = static_cast<int>(i);
      } else {
        sets.merge(pinned, static_cast<int>(i));
      }
    }
    joinSharedVariables(l, static_cast<int>(i), sets, firstOccurrence);
  }
  sets.evalComponents();
  int k = sets.componentCount();

  if (splitPositiveComponents() && k > 1) {
    // The roots are copied because the merging below and evalComponents change the grouping they
    // describe.
    visit.reset();
    for (int r : sets.roots()) {
      visit.push(r);
    }
    int target = visit.top();
    bool allowedSeen = false;
    for (size_t pos = visit.size(); pos-- > 0;) {
      int root = visit[pos];
      bool hasAllowed = false;
      for (int m = root; m != -1; m = sets.link(m)) {
        if (componentAllowed((*cl)[static_cast<unsigned>(m)])) {
          hasAllowed = true;
          break;
        }
      }
      // Only the first component with an allowed literal joins the target. For ~p(X) | q(Y) | r(Z)
      // with negative literals not allowed, the target r(Z) comes first, q(Y) stays apart and
      // ~p(X) joins r(Z), which leaves two components.
      if (hasAllowed && allowedSeen) {
        continue;
      }
      allowedSeen = allowedSeen || hasAllowed;
      sets.merge(target, root);
    }
    sets.evalComponents();
    k = sets.componentCount();
  }
  if (k == 1) {
    return mergeIntoVariant(cl);
  }

  Lib::globalContext.statistics->splitClauses++;
  Lib::globalContext.statistics->splitComponents += static_cast<unsigned>(k);

  buffer.ensure(n);
  components.ensure(static_cast<size_t>(k));
  unsigned filled = 0;
  unsigned index = 0;
  bool firstIsPinned = false;
  const Lib::Stack<int>& roots = sets.roots();
  for (size_t pos = roots.size(); pos-- > 0; index++) {
    CompRec& component = components[index];
    component.literals = buffer.begin() + filled;
    component.length = 0;
    bool holdsPinned = false;
    for (int m = roots[pos]; m != -1; m = sets.link(m)) {
      buffer[filled++] = (*cl)[static_cast<unsigned>(m)];
      component.length++;
      holdsPinned = holdsPinned || m == pinned;
    }
    if (holdsPinned) {
      // Only pointers and lengths trade places; the literals stay where they are in the buffer.
      std::swap(components[0], components[index]);
      firstIsPinned = true;
    }
  }
  buildComponents(cl, components.begin(), static_cast<unsigned>(k), firstIsPinned);
  return true;
}

} // namespace Saturation
