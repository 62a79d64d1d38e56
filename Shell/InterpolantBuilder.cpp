#include "Shell/InterpolantBuilder.hpp"

#include "Kernel/Formula.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Stack.hpp"
#include "Shell/TrueFalseEliminator.hpp"

namespace Shell {

using Kernel::Formula;
using Kernel::FormulaList;
using Kernel::Unit;

namespace {

// Appends tail to the end of list; list takes tail's nodes over.
void appendList(InterpolantBuilder::PairList*& list, InterpolantBuilder::PairList* tail) {
  if (!list) {
    list = tail;
    return;
  }
  InterpolantBuilder::PairList* last = list;
  while (last->tail()) {
    last = last->tail();
  }
  last->setTail(tail);
}

void freeList(InterpolantBuilder::PairList*& list) {
  InterpolantBuilder::PairList::destroy(list);
  list = nullptr;
}

Formula* disjunction(Formula* first, Formula* second) {
  FormulaList* args = FormulaList::cons(first, FormulaList::cons(second, nullptr));
  return Formula::makeJunction(Kernel::OR, args);
}

// Makes the item of (u, p), updates the colour and premise count of the
// item whose premise u is, and pushes the new item.
void enter(Lib::Stack<InterpolantBuilder::ItemState>& stack, Kernel::InferenceStore::UnitSpec spec) {
  InterpolantBuilder::ItemState item(spec.unit, spec.prop);
  unsigned inherited = spec.unit->inheritedColor();
  if (inherited != Kernel::COLOR_INVALID) {
    item.color = spec.unit->getColor() | inherited;
  }
  if (stack.isNonEmpty()) {
    InterpolantBuilder::ItemState& parent = stack.top();
    parent.processedPremises++;
    if (parent.color == Kernel::COLOR_TRANSPARENT) {
      parent.color = spec.unit->getColor();
    }
  }
  item.premises = Kernel::InferenceStore::instance()->parentsOf(spec);
  stack.push(item);
}

} // namespace

InterpolantBuilder::ItemState::ItemState(Unit* u, Kernel::BDDNode* p)
    : premises(Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec>::getEmpty()),
      processedPremises(0),
      color(Kernel::COLOR_TRANSPARENT),
      unit(u),
      prop(p),
      interpolant(nullptr),
      leftPairs(nullptr),
      rightPairs(nullptr) {}

void InterpolantBuilder::ItemState::computeInterpolant() {
  Formula* f = unit->getFormula(prop);
  Formula* result;
  if (processedPremises == 0) {
    result = color == Kernel::COLOR_RIGHT ? new Kernel::NegatedFormula(f) : f;
  } else {
    PairList* pairs = color == Kernel::COLOR_LEFT ? rightPairs : leftPairs;
    FormulaList* conjuncts = nullptr;
    FormulaList* formulas = nullptr;
    for (PairList* it = pairs; it; it = it->tail()) {
      FormulaList::push(disjunction(it->head().second, it->head().first), conjuncts);
      if (color == Kernel::COLOR_LEFT) {
        FormulaList::push(it->head().first, formulas);
      }
    }
    if (color == Kernel::COLOR_LEFT) {
      FormulaList::push(new Kernel::NegatedFormula(Formula::makeJunction(Kernel::AND, formulas)),
                        conjuncts);
    }
    result = Formula::makeJunction(Kernel::AND, conjuncts);
  }
  interpolant = result;
  if (color == Kernel::COLOR_LEFT) {
    freeList(leftPairs);
    leftPairs = PairList::cons(FormulaPair(f, result), nullptr);
  } else if (color == Kernel::COLOR_RIGHT) {
    freeList(rightPairs);
    rightPairs = PairList::cons(FormulaPair(f, result), nullptr);
  }
}

Formula* InterpolantBuilder::getInterpolant(Unit* refutation) {
  Lib::Stack<ItemState> stack(8);
  enter(stack, Kernel::InferenceStore::instance()->getUnitSpec(refutation));
  for (;;) {
    ItemState& top = stack.top();
    if (top.premises.hasNext()) {
      enter(stack, top.premises.next());
      continue;
    }
    ItemState item = stack.pop();
    item.premises = Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec>::getEmpty();
    unsigned c = item.unit->getColor();
    if (c != item.color || stack.isEmpty()) {
      item.computeInterpolant();
    }
    if (stack.isEmpty()) {
      freeList(item.leftPairs);
      freeList(item.rightPairs);
      return TrueFalseEliminator::simplify(item.interpolant);
    }
    ItemState& parent = stack.top();
    switch (c) {
    case Kernel::COLOR_LEFT:
      freeList(item.leftPairs);
      appendList(parent.rightPairs, item.rightPairs);
      break;
    case Kernel::COLOR_RIGHT:
      appendList(parent.leftPairs, item.leftPairs);
      freeList(item.rightPairs);
      break;
    default:
      appendList(parent.leftPairs, item.leftPairs);
      appendList(parent.rightPairs, item.rightPairs);
      break;
    }
  }
}

} // namespace Shell
