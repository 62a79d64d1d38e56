#include "Shell/FunctionDefinitionEliminator.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermFunIterator.hpp"
#include "Kernel/TermVarIterator.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ZIArray.hpp"

namespace Shell {

using namespace Kernel;

FunctionDefinitionEliminator::DefinitionRecord::DefinitionRecord(Term* lhs, TermList rhs)
    : unit(nullptr),
      function(lhs->functor()),
      lhs(lhs),
      rhs(rhs),
      state(UNVISITED),
      usedArguments(nullptr) {}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Unit* unit) {
  if (unit->isClause()) {
    Clause* c = static_cast<Clause*>(unit);
    return c->length() == 1 ? definitionOf((*c)[0]) : nullptr;
  }
  Formula* f = static_cast<FormulaUnit*>(unit)->formula();
  while (f->connective() == FORALL) {
    f = f->qarg();
  }
  return f->connective() == LITERAL ? definitionOf(f->literal()) : nullptr;
}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Literal* literal) {
  if (!literal->isEquality() || !literal->polarity()) {
    return nullptr;
  }
  TermList first = *literal->nthArgument(0);
  TermList second = *literal->nthArgument(1);
  if (first.isVar() || second.isVar()) {
    return nullptr;
  }
  DefinitionRecord* d = definitionOf(first.term(), second);
  return d ? d : definitionOf(second.term(), first);
}

FunctionDefinitionEliminator::DefinitionRecord* FunctionDefinitionEliminator::definitionOf(
    Term* lhs, TermList rhs) {
  unsigned f = lhs->functor();
  if (Lib::globalContext.signature->getFunction(f)->interpreted()) {
    return nullptr;
  }
  if (lhs->color() == COLOR_TRANSPARENT && rhs.term()->color() != COLOR_TRANSPARENT) {
    return nullptr;
  }
  if (occursIn(f, rhs.term())) {
    return nullptr;
  }
  unsigned n = lhs->arity();
  if (n == 0) {
    // occursIn already ruled out rhs being f itself.
    if (rhs.term()->arity() != 0) {
      return nullptr;
    }
    return new DefinitionRecord(lhs, rhs);
  }
  // marks[v] == stamp: v is an argument variable of this lhs.
  static Lib::ZIArray<unsigned> marks;
  static unsigned stamp = 0;
  stamp++;
  if (stamp == 0) {
    for (size_t i = 0; i < marks.capacity(); i++) {
      marks[i] = 0;
    }
    stamp = 1;
  }
  for (const TermList* p = lhs->args(); p->isNonEmpty(); p = p->next()) {
    if (!p->isVar() || marks[p->var()] == stamp) {
      return nullptr;
    }
    marks[p->var()] = stamp;
  }
  TermVarIterator vars(rhs.term()->args());
  while (vars.hasNext()) {
    if (marks[vars.next()] != stamp) {
      return nullptr;
    }
  }
  return new DefinitionRecord(lhs, rhs);
}

bool FunctionDefinitionEliminator::occursIn(unsigned function, Term* t) {
  TermFunIterator symbols(t);
  while (symbols.hasNext()) {
    if (symbols.next() == function) {
      return true;
    }
  }
  return false;
}

void FunctionDefinitionEliminator::destroyDefinition(DefinitionRecord* definition) {
  if (definition->usedArguments) {
    Lib::PoolAllocator::releaseSized(definition->usedArguments, definition->lhs->arity());
  }
  delete definition;
}

} // namespace Shell
