/*
 * Names heavy ground terms in negative equalities by fresh predicates. apply() replaces clauses in
 * their cells through splitClause(), which calls splitLiteral() for each splittable literal; that
 * makes the predicate, its definition and the name clause. The name clauses gather in _names and
 * enter the list after the walk, so the walk does not meet them.
 */
#include "Shell/InequalitySplitter.hpp"

#include "Kernel/Color.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {

using namespace Kernel;

InequalitySplitter::InequalitySplitter()
    : _names(8), _threshold(Lib::globalContext.options->inequalitySplitting()) {}

// isTerm() must pass before term() is read; a weight equal to the threshold qualifies.
bool InequalitySplitter::splittableSide(TermList t) const {
  return t.isTerm() && t.term()->ground() && t.term()->weight() >= _threshold;
}

bool InequalitySplitter::splittable(Literal* l) const {
  return l->isEquality() && !l->polarity() &&
         (splittableSide(*l->nthArgument(0)) || splittableSide(*l->nthArgument(1)));
}

Literal* InequalitySplitter::makeNameLiteral(unsigned predicate, TermList argument, bool polarity) {
  return Literal::create(predicate, 1, polarity, false, &argument);
}

Unit* InequalitySplitter::makeDefinition(unsigned predicate, TermList r, Unit::InputType inputType) {
  // X0 is bound by the quantifier below and r is ground, so the definition has no free variables.
  TermList x(0, false);
  Literal* name = makeNameLiteral(predicate, x, true);
  Formula* body = new BinaryFormula(IFF, new AtomicFormula(name),
                                    new AtomicFormula(Literal::createEquality(false, x, r)));
  Formula::VarList* vars = Formula::VarList::cons(0, nullptr);
  Unit* definition = new FormulaUnit(new QuantifiedFormula(FORALL, vars, body),
                                     new Inference(Inference::INEQUALITY_SPLITTING_NAME_INTRODUCTION),
                                     inputType);
  InferenceStore* store = InferenceStore::instance();
  store->recordIntroducedSymbol(definition, store->getUnitSpec(definition).prop, name);
  return definition;
}

// l must be splittable: when the first side does not qualify, the second is taken as r without a
// test. If both qualify, the first is named. So b != f(a), with just f(a) heavy enough, gives p(b)
// and ~p(f(a)), which together deny b = f(a). Each call makes its own predicate, even for a term
// named before.
Literal* InequalitySplitter::splitLiteral(Literal* l, Clause* c, Clause*& nameClause) {
  Unit::InputType inputType = c->inputType();
  TermList a = *l->nthArgument(0);
  TermList b = *l->nthArgument(1);
  TermList r = splittableSide(a) ? a : b;
  TermList s = splittableSide(a) ? b : a;
  Signature* signature = Lib::globalContext.signature;
  unsigned p = signature->addFreshPredicate(1);
  if (Lib::globalContext.colorsUsed) {
    Signature::Symbol* symbol = signature->getPredicate(p);
    // p stands for a part of c; transparent, an interpolant could name it.
    Color color = c->nameColor(r.term()->color());
    if (color != COLOR_TRANSPARENT) {
      symbol->addColor(color);
    }
    if (r.term()->skip()) {
      symbol->markSkip();
    }
  }
  // The definition comes first because the name clause cites it as its one premise, which is where
  // definitionOf() finds it.
  Unit* definition = makeDefinition(p, r, inputType);
  nameClause = new (1) Clause(1, inputType,
                              new Inference1(Inference::INEQUALITY_SPLITTING_NAME_INTRODUCTION, definition));
  (*nameClause)[0] = makeNameLiteral(p, r, false);
  _names.push(nameClause);
  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->splitInequalities++;
  }
  return makeNameLiteral(p, s, true);
}

Unit* InequalitySplitter::definitionOf(Clause* nameClause) {
  Inference::Cursor cursor = nameClause->inference()->premiseCursor();
  return nameClause->inference()->nextPremise(cursor);
}

Clause* InequalitySplitter::splitClause(Clause* c) {
  unsigned length = c->length();
  unsigned first = 0;
  while (first < length && !splittable((*c)[first])) {
    first++;
  }
  if (first == length) {
    return c;
  }
  // Kept between calls, so it must be emptied first.
  static Lib::Stack<Literal*> result(8);
  result.reset();
  UnitList* premises = nullptr;
  for (unsigned i = 0; i < length; i++) {
    Literal* l = (*c)[i];
    if (i >= first && splittable(l)) {
      Clause* name;
      result.push(splitLiteral(l, c, name));
      UnitList::push(definitionOf(name), premises);
    } else {
      result.push(l);
    }
  }
  // Pushed last, so c heads the premises: with two splits they are c, the second definition, the
  // first.
  UnitList::push(c, premises);
  Clause* d = Clause::fromStack(result, c->inputType(),
                                new InferenceMany(Inference::INEQUALITY_SPLITTING, premises));
  d->setAge(c->age());
  return d;
}

void InequalitySplitter::apply(UnitList*& units) {
  UnitList* last = nullptr;
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    if (cell->head()->isClause()) {
      cell->head() = splitClause(static_cast<Clause*>(cell->head()));
    }
    last = cell;
  }
  // With units A, B and names n1, n2 in order of making, n2 goes in first and n1 after it: A, n2,
  // n1, B.
  while (_names.isNonEmpty()) {
    Clause* name = _names.pop();
    // Into a new cell right before the last one: the last cell's unit moves
    // on into a new cell after it.
    if (!last) {
      // An empty list has no clauses to split, so names found here come from direct calls of
      // splitClause() or splitLiteral().
      UnitList::push(name, units);
      last = units;
      continue;
    }
    Unit* lastUnit = last->head();
    last->head() = name;
    last->setTail(UnitList::cons(lastUnit, last->tail()));
    last = last->tail();
  }
}

} // namespace Shell
