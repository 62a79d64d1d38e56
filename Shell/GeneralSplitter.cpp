/*
 * Cuts variables off clauses one at a time, behind fresh predicates. apply() walks the unit list
 * and calls splitOnce() on a clause until it returns false; each success hands the remainder back
 * through c as the next input. A remainder has exactly one variable less than the clause it came
 * from, so the loop ends. Clauses that do not split, and units that are not clauses, keep their
 * order.
 */
#include "Shell/GeneralSplitter.hpp"

#include <algorithm>
#include <utility>

#include "Kernel/Color.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMultiset.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Set.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

using namespace Kernel;

namespace {

typedef std::pair<unsigned, unsigned> VariablePair;

VariablePair edge(unsigned x, unsigned y) { return x < y ? VariablePair(x, y) : VariablePair(y, x); }

Color partColor(const Lib::Stack<Literal*>& literals) {
  unsigned color = COLOR_TRANSPARENT;
  for (Literal* l : literals) {
    color |= l->color();
  }
  return static_cast<Color>(color);
}

} // namespace

bool GeneralSplitter::splitOnce(Clause*& c, ClauseList*& components) {
  unsigned length = c->length();
  if (length <= 1) {
    return false;
  }
  Lib::Set<unsigned> variables;
  // pairs counts the literals holding both variables; a variable's multiplicity in degrees is its
  // number of distinct neighbours.
  Lib::DHMultiset<VariablePair> pairs;
  Lib::DHMultiset<unsigned> degrees;
  Lib::Stack<unsigned> literalVariables(8);
  for (unsigned i = 0; i < length; i++) {
    Literal* l = (*c)[i];
    literalVariables.reset();
    if (!l->shared() || l->vars() != 0) {
      // Without this, p(x, x) would pair x with itself and raise its degree.
      Lib::Set<unsigned> seen;
      VariableIterator it(l);
      while (it.hasNext()) {
        unsigned x = it.next().var();
        if (!seen.contains(x)) {
          seen.insert(x);
          literalVariables.push(x);
        }
      }
    }
    for (size_t j = 0; j < literalVariables.size(); j++) {
      unsigned x = literalVariables[j];
      if (!variables.contains(x)) {
        variables.insert(x);
      }
      for (size_t k = 0; k < j; k++) {
        unsigned y = literalVariables[k];
        if (pairs.insert(edge(x, y)) == 1) {
          degrees.insert(x);
          degrees.insert(y);
        }
      }
    }
  }
  unsigned h = static_cast<unsigned>(variables.size());
  if (h <= 1) {
    return false;
  }
  bool found = false;
  unsigned v = 0;
  // The degree of a variable adjacent to all others. A v found below it misses some variable,
  // whose literal goes to the remainder, so neither part is empty. In p(x0, x1) | r(x1, x2) d
  // starts at 2, and x0 and x2 have degree 1; if x0 comes first, the parts are p(x0, x1) | q(x1)
  // and r(x1, x2) | ~q(x1), and the latter splits no further.
  unsigned d = h - 1;
  Lib::Set<unsigned>::Iterator vit(variables);
  while (vit.hasNext()) {
    unsigned x = vit.next();
    unsigned degree = degrees.multiplicity(x);
    if (degree < d) {
      found = true;
      v = x;
      d = degree;
    }
  }
  if (!found) {
    return false;
  }

  Lib::Stack<Literal*> component(8);
  Lib::Stack<Literal*> remainder(8);
  TermList variable(v, false);
  for (unsigned i = 0; i < length; i++) {
    Literal* l = (*c)[i];
    (l->containsSubterm(variable) ? component : remainder).push(l);
  }

  Signature* signature = Lib::globalContext.signature;
  // d is now v's degree, hence the arity of q: 0 when v has no neighbour, as in p(x0) | r(x1).
  unsigned q = signature->addFreshPredicate(d);
  // q stands for a part of c, so it belongs to c's side; transparent, a
  // clause over it would pass for one both sides share.
  Color color = c->nameColor(partColor(component));
  if (color != COLOR_TRANSPARENT) {
    signature->getPredicate(q)->addColor(color);
  }
  if (Lib::globalContext.colorsUsed && c->onlySkipSymbols()) {
    signature->getPredicate(q)->markSkip();
  }

  static Lib::DArray<TermList> arguments;
  // One slot at least, so that &arguments[0] exists when d is 0.
  arguments.ensure(std::max(d, 1u));
  unsigned n = 0;
  Lib::DHMultiset<unsigned>::Iterator nit(degrees);
  while (nit.hasNext()) {
    unsigned x = nit.next();
    if (x != v && pairs.multiplicity(edge(x, v)) != 0) {
      arguments[n++] = TermList(x, false);
    }
  }
  Literal* name = Literal::create(q, d, true, false, &arguments[0]);
  // With opposite signs, resolving on q gives back the literals of c.
  component.push(name);
  remainder.push(Literal::create(name, false));

  // Made first, because the remainder's inference cites it beside c.
  Clause* componentClause = Clause::fromStack(
      component, c->inputType(), new Inference(Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION));
  componentClause->setAge(c->age());
  ClauseList::push(componentClause, components);
  InferenceStore::UnitSpec version = InferenceStore::instance()->getUnitSpec(componentClause);
  InferenceStore::instance()->recordIntroducedSymbol(version.unit, version.prop, name);

  Clause* remainderClause = Clause::fromStack(
      remainder, c->inputType(), new Inference2(Inference::GENERAL_SPLITTING, c, componentClause));
  remainderClause->setAge(c->age());
  c = remainderClause;
  return true;
}

void GeneralSplitter::apply(UnitList*& units) {
  UnitList* results = nullptr;
  UnitList* previous = nullptr;
  UnitList* cell = units;
  // previous is the last cell kept; while it is null, unlinking a cell must move the head of the
  // list instead.
  while (cell) {
    UnitList* next = cell->tail();
    if (!cell->head()->isClause()) {
      previous = cell;
      cell = next;
      continue;
    }
    Clause* c = static_cast<Clause*>(cell->head());
    ClauseList* components = nullptr;
    bool split = false;
    while (splitOnce(c, components)) {
      split = true;
    }
    if (!split) {
      previous = cell;
      cell = next;
      continue;
    }
    // The remainder, then the components newest first, in front of what
    // earlier clauses gave.
    UnitList* block = UnitList::cons(c, nullptr);
    UnitList* blockLast = block;
    while (components) {
      UnitList* componentCell = UnitList::cons(ClauseList::pop(components), nullptr);
      blockLast->setTail(componentCell);
      blockLast = componentCell;
    }
    blockLast->setTail(results);
    results = block;
    if (previous) {
      previous->setTail(next);
    } else {
      units = next;
    }
    delete cell;
    cell = next;
  }
  if (!results) {
    return;
  }
  // The kept cells follow the results: if A and B split and C does not, the order is B's clauses,
  // A's, then C.
  UnitList* last = results;
  while (last->tail()) {
    last = last->tail();
  }
  last->setTail(units);
  units = results;
}

} // namespace Shell
