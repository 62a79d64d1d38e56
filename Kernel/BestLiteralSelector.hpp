#ifndef KERNEL_BESTLITERALSELECTOR_HPP
#define KERNEL_BESTLITERALSELECTOR_HPP

#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/LiteralSelector.hpp"

namespace Kernel {

// Selects the one literal that the comparator C prefers most; of literals
// that C cannot tell apart, the earliest.
template <class C>
class BestLiteralSelector final : public LiteralSelector {
protected:
  void selectEligible(Clause* c, unsigned n) override {
    unsigned best = 0;
    for (unsigned i = 1; i < n; i++) {
      if (_comparator.compareForSelection((*c)[best], (*c)[i]) == -1) {
        best = i;
      }
    }
    if (best != 0) {
      std::swap((*c)[0], (*c)[best]);
    }
    c->setSelected(1);
    c->updateLiteralPositions();
  }

private:
  C _comparator;
};

} // namespace Kernel

#endif
