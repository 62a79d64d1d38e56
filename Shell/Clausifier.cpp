#include "Shell/Clausifier.hpp"

#include <algorithm>

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"

namespace Shell {

using namespace Kernel;

void Clausifier::clausify(FormulaUnit* unit, Lib::Stack<Clause*>& output) {
  _unit = unit;
  _output = &output;
  _literals.reset();
  _waiting.reset();
  _tasks.reset();
  Formula* f = unit->formula();
  switch (f->connective()) {
  case FALSE:
    makeClause();
    return;
  case TRUE:
    return;
  default:
    break;
  }
  _tasks.push(Task{EXPAND, f, 0});
  while (_tasks.isNonEmpty()) {
    Task task = _tasks.pop();
    switch (task.kind) {
    case EXPAND:
      expand(task.formula);
      break;
    case RESTORE_WAITING:
      _waiting.push(task.formula);
      break;
    case POP_LITERAL:
      _literals.pop();
      break;
    case CUT_WAITING:
      while (_waiting.size() > task.height) {
        _waiting.pop();
      }
      break;
    }
  }
}

// One step of the expansion; what follows it goes on the task stack in the
// reverse of the order it runs in.
void Clausifier::expand(Formula* f) {
  switch (f->connective()) {
  case FORALL:
    _tasks.push(Task{EXPAND, f->qarg(), 0});
    return;
  case AND: {
    // Each conjunct in list order, each with the same literals and waiting
    // disjuncts, which every expansion leaves as it found them.
    size_t base = _tasks.size();
    for (FormulaList* l = f->args(); l; l = l->tail()) {
      _tasks.push(Task{EXPAND, l->head(), 0});
    }
    std::reverse(_tasks.begin() + base, _tasks.end());
    return;
  }
  case OR: {
    size_t height = _waiting.size();
    for (FormulaList* l = f->args(); l; l = l->tail()) {
      _waiting.push(l->head());
    }
    Formula* last = _waiting.pop();
    _tasks.push(Task{CUT_WAITING, nullptr, height});
    _tasks.push(Task{EXPAND, last, 0});
    return;
  }
  case LITERAL:
    _literals.push(f->literal());
    _tasks.push(Task{POP_LITERAL, nullptr, 0});
    if (_waiting.isEmpty()) {
      makeClause();
      return;
    }
    {
      Formula* next = _waiting.pop();
      _tasks.push(Task{RESTORE_WAITING, next, 0});
      _tasks.push(Task{EXPAND, next, 0});
    }
    return;
  default:
    // No other connective reaches clausification.
    return;
  }
}

void Clausifier::makeClause() {
  _output->push(Clause::fromStack(_literals, _unit->inputType(),
                                  new Inference1(Inference::CNF_TRANSFORMATION, _unit)));
}

} // namespace Shell
