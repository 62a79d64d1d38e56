#ifndef KERNEL_LITERALCOMPARATORS_HPP
#define KERNEL_LITERALCOMPARATORS_HPP

#include "Kernel/Color.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"

// Stateless preferences among literals for selection. Each comparator's
// compareForSelection(l1, l2) answers 1 when l1 is preferred, -1 when l2
// is, 0 when it has no preference; Composite chains them.
namespace Kernel::LiteralComparators {

// An answer of 1 when only `a` holds, -1 when only `b` does.
inline int preferTrue(bool a, bool b) { return a == b ? 0 : (a ? 1 : -1); }
// 1 when a is the greater number, -1 when b is.
inline int preferGreater(unsigned a, unsigned b) { return a == b ? 0 : (a > b ? 1 : -1); }

struct ColoredFirst {
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferTrue(l1->color() != COLOR_TRANSPARENT, l2->color() != COLOR_TRANSPARENT);
  }
};

struct NoPositiveEquality {
  static bool positiveEquality(Literal* l) { return l->isEquality() && l->polarity(); }
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferTrue(!positiveEquality(l1), !positiveEquality(l2));
  }
};

// Stored polarity, whatever LiteralSelector::polarityReversed says.
struct NegativeEquality {
  static bool negativeEquality(Literal* l) { return l->isEquality() && !l->polarity(); }
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferTrue(negativeEquality(l1), negativeEquality(l2));
  }
};

struct LeastTopLevelVariables {
  // The arguments of l that are variables, ordinary or special.
  static unsigned topLevelVariables(Literal* l);
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferGreater(topLevelVariables(l2), topLevelVariables(l1));
  }
};

struct LeastDistinctVariables {
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferGreater(l2->distinctVars(), l1->distinctVars());
  }
};

struct LeastVariables {
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferGreater(l2->vars(), l1->vars());
  }
};

struct MaximalSize {
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferGreater(l1->weight(), l2->weight());
  }
};

struct Negative {
  int compareForSelection(Literal* l1, Literal* l2) const {
    return preferTrue(LiteralSelector::countsAsNegative(l1), LiteralSelector::countsAsNegative(l2));
  }
};

// The greater header wins; for equal headers the first difference in a
// pre-order walk of the arguments decides: a term beats a variable, of two
// variables the higher number wins, of two terms the higher functor.
struct LexComparator {
  int compareForSelection(Literal* l1, Literal* l2) const;
};

template <class A, class B>
struct Composite {
  int compareForSelection(Literal* l1, Literal* l2) const {
    int answer = _first.compareForSelection(l1, l2);
    return answer != 0 ? answer : _second.compareForSelection(l1, l2);
  }

private:
  A _first;
  B _second;
};

} // namespace Kernel::LiteralComparators

#endif
