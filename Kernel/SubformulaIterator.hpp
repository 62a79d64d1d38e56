#ifndef KERNEL_SUBFORMULA_ITERATOR_HPP
#define KERNEL_SUBFORMULA_ITERATOR_HPP

#include "Kernel/Formula.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// Every subformula of a formula (or of each formula of a list, in list
// order), pre-order: a node comes before its arguments, a junction's
// arguments in list order, a binary node's left side before its right.
//
// State: the formula to return next (null when there is none yet) and a
// chain of pending items, newest first. A pending item is either one
// formula or the unvisited rest of a formula list; a list item stays in the
// chain while formulas are left in it. The chain owns its items; the
// formulas and lists are only read.
class SubformulaIterator : public Lib::IteratorCore<Formula*> {
public:
  explicit SubformulaIterator(Formula* f);
  explicit SubformulaIterator(FormulaList* list);
  ~SubformulaIterator() override;

  bool hasNext() override;
  Formula* next() override;

private:
  struct Pending {
    USE_POOL_ALLOCATOR(Pending)

    Pending(Formula* f, Pending* next) : formula(f), list(nullptr), isList(false), next(next) {}
    Pending(FormulaList* l, Pending* next) : formula(nullptr), list(l), isList(true), next(next) {}

    Formula* formula;
    FormulaList* list;
    bool isList;
    Pending* next;
  };

  Formula* _current;
  Pending* _pending;
};

} // namespace Kernel

#endif
