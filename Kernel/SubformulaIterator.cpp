/*
 * Walks a formula tree without recursion: hasNext settles the current formula, drawing on the
 * pending chain when a branch has ended, and next hands it out and at once steps to its first
 * child. Callers need a true hasNext before each next, which reads the current formula unchecked.
 */
#include "Kernel/SubformulaIterator.hpp"

namespace Kernel {

SubformulaIterator::SubformulaIterator(Formula* f) : _current(f), _pending(nullptr) {}

SubformulaIterator::SubformulaIterator(FormulaList* list)
    : _current(nullptr), _pending(new Pending(list, nullptr)) {}

SubformulaIterator::~SubformulaIterator() {
  while (_pending) {
    Pending* next = _pending->next;
    delete _pending;
    _pending = next;
  }
}

bool SubformulaIterator::hasNext() {
  while (!_current) {
    Pending* item = _pending;
    if (!item) {
      return false;
    }
    if (item->isList && item->list) {
      _current = item->list->head();
      item->list = item->list->tail();
      continue;
    }
    // A single formula, or a list with nothing left.
    _current = item->formula;
    // An exhausted list item has a null formula, so dropping it leaves _current null and the loop
    // goes on to the item below.
    _pending = item->next;
    delete item;
  }
  return true;
}

Formula* SubformulaIterator::next() {
  Formula* result = _current;
  switch (result->connective()) {
  case AND:
  case OR:
    _pending = new Pending(result->args(), _pending);
    _current = nullptr;
    break;
  case IMP:
  case IFF:
  case XOR:
    _pending = new Pending(result->right(), _pending);
    _current = result->left();
    break;
  case NOT:
    _current = result->uarg();
    break;
  case FORALL:
  case EXISTS:
    _current = result->qarg();
    break;
  case LITERAL:
  case FALSE:
  case TRUE:
    _current = nullptr;
    break;
  }
  return result;
}

} // namespace Kernel
