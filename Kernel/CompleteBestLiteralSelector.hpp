#ifndef KERNEL_COMPLETEBESTLITERALSELECTOR_HPP
#define KERNEL_COMPLETEBESTLITERALSELECTOR_HPP

#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"
#include "Lib/Set.hpp"
#include "Lib/Sort.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// Orders the eligible literals by the comparator C, most preferred first.
// When the most preferred literal counts as negative it is selected alone;
// otherwise all maximal literals (by the ordering) are selected when each
// of them comes before the first negative-counting literal in that order,
// and else that negative-counting literal alone. This keeps the calculus
// complete. The ordering is the global one at construction; it is not
// owned.
template <class C>
class CompleteBestLiteralSelector final : public LiteralSelector {
public:
  explicit CompleteBestLiteralSelector(Ordering* ordering) : _ordering(ordering) {}

protected:
  void selectEligible(Clause* c, unsigned n) override {
    static Lib::DArray<Literal*> sorted(64);
    if (n > sorted.size()) {
      sorted.ensure(n);
    }
    for (unsigned i = 0; i < n; i++) {
      sorted[i] = (*c)[i];
    }
    Lib::randomizedQuicksort(&sorted[0], n, [this](Literal* x, Literal* y) {
      return _comparator.compareForSelection(x, y) == 1;
    });

    if (countsAsNegative(sorted[0])) {
      selectOne(c, sorted[0]);
      selectColoredIfNone(c, n);
      return;
    }

    Lib::List<Literal*>* maximal = nullptr;
    for (unsigned i = n; i > 0; i--) {
      Lib::List<Literal*>::push(sorted[i - 1], maximal);
    }
    _ordering->dropNonMaximal(maximal);

    // The maximal literals keep the sorted order, so one pass tells whether
    // all of them come before the first negative-counting literal.
    const Lib::List<Literal*>* cursor = maximal;
    for (unsigned i = 0;; i++) {
      if (i > 0 && countsAsNegative(sorted[i])) {
        selectOne(c, sorted[i]);
        break;
      }
      if (sorted[i] == cursor->head()) {
        cursor = cursor->tail();
        if (Lib::List<Literal*>::isEmpty(cursor)) {
          selectMaximal(c, n, maximal);
          break;
        }
      }
    }
    Lib::List<Literal*>::destroy(maximal);
    selectColoredIfNone(c, n);
  }

private:
  static void selectOne(Clause* c, Literal* l) {
    unsigned position = c->literalPosition(l);
    if (position != 0) {
      std::swap((*c)[0], (*c)[position]);
    }
    c->setSelected(1);
    c->updateLiteralPositions();
  }

  // Puts the maximal literals, in their list order, at the front; the
  // literals they displace fill the positions they left.
  static void selectMaximal(Clause* c, unsigned n, const Lib::List<Literal*>* maximal) {
    unsigned m = static_cast<unsigned>(Lib::List<Literal*>::length(maximal));
    if (m < n) {
      Lib::Set<Literal*> members;
      for (const Lib::List<Literal*>* l = maximal; l; l = l->tail()) {
        members.insert(l->head());
      }
      static Lib::Stack<Literal*> displaced(16);
      unsigned k = 0;
      for (const Lib::List<Literal*>* l = maximal; l; l = l->tail(), k++) {
        if (!members.contains((*c)[k])) {
          displaced.push((*c)[k]);
        }
        (*c)[k] = l->head();
      }
      for (unsigned p = m; displaced.isNonEmpty(); p++) {
        if (members.contains((*c)[p])) {
          (*c)[p] = displaced.pop();
        }
      }
    }
    c->setSelected(m);
    c->updateLiteralPositions();
  }

  C _comparator;
  Ordering* _ordering;
};

} // namespace Kernel

#endif
