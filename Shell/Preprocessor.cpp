/*
 * Takes a unit list from parsed formulas to clauses in a fixed order, where later phases rely on
 * the shape left by earlier ones. The static chains preprocess1 to preprocess3 are mapped over
 * single units and let clauses through, so mixed lists are fine; naming and clausification work on
 * the list itself because they add or remove cells. The steps after clausify expect clauses. Which
 * phases run is decided by options and by the property, which describes the input and not the
 * current list.
 */
#include "Shell/Preprocessor.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Clausifier.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/EqualityResolutionPreprocessor.hpp"
#include "Shell/FormulaFlattener.hpp"
#include "Shell/FunctionDefinitionEliminator.hpp"
#include "Shell/GeneralSplitter.hpp"
#include "Shell/InequalitySplitter.hpp"
#include "Shell/NegationNormalForm.hpp"
#include "Shell/Options.hpp"
#include "Shell/PredicateDefinitionRemover.hpp"
#include "Shell/ProblemNormalizer.hpp"
#include "Shell/Property.hpp"
#include "Shell/Rectify.hpp"
#include "Shell/SInESelection.hpp"
#include "Shell/Skolemiser.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/SubformulaNaming.hpp"
#include "Shell/TheoryAxioms.hpp"
#include "Shell/TrueFalseEliminator.hpp"

namespace Shell {

using Kernel::Clause;
using Kernel::FormulaUnit;
using Kernel::Unit;
using Kernel::UnitList;

namespace {

// Needs a statistics object in the global context, as the pointer is used without a test.
void enterPhase(ExecutionPhase phase) { Lib::globalContext.statistics->phase = phase; }

// Applies a per-unit chain to every cell, storing changed results in place.
void mapUnits(UnitList* units, Unit* (*step)(Unit*)) {
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    cell->head() = step(cell->head());
  }
}

// An unchecked downcast: callers must have ruled out a clause with isClause() first.
FormulaUnit* asFormula(Unit* unit) { return static_cast<FormulaUnit*>(unit); }

// Makes `cell` follow `previous`, or head the list when there is none.
void linkAfter(UnitList*& units, UnitList* previous, UnitList* cell) {
  if (previous) {
    previous->setTail(cell);
  } else {
    units = cell;
  }
}

} // namespace

Unit* Preprocessor::preprocess1(Unit* unit) {
  if (unit->isClause()) {
    return unit;
  }
  FormulaUnit* fu = Rectify::rectifyUnit(asFormula(unit));
  fu = TrueFalseEliminator::simplifyUnit(fu);
  // Flattening comes last because removing constants can leave a junction directly inside another
  // of the same kind.
  return FormulaFlattener::flattenUnit(fu);
}

Unit* Preprocessor::preprocess2(Unit* unit) {
  if (unit->isClause()) {
    return unit;
  }
  return FormulaFlattener::flattenUnit(NegationNormalForm::ennfUnit(asFormula(unit)));
}

Unit* Preprocessor::preprocess3(Unit* unit) {
  if (unit->isClause()) {
    return unit;
  }
  // Negations are pushed down to the atoms before skolemisation, since only then does an
  // existential quantifier stand for itself and not for a negated universal one.
  FormulaUnit* fu = FormulaFlattener::flattenUnit(NegationNormalForm::nnfUnit(asFormula(unit)));
  return Skolemiser::skolemiseUnit(fu);
}

// Answers from the property's counts, not from the list, so it can still be true after the last
// formula has been removed. The phases it guards then pass over the clauses without changing them.
bool Preprocessor::formulasPresent() const {
  return _property.goalFormulaCount != 0 || _property.axiomFormulaCount != 0;
}

void Preprocessor::preprocess(UnitList*& units) {
  // Axiom selection and theory axioms follow the global options; the other phases follow the
  // options given to the constructor, which may be another object.
  const Options& global = *Lib::globalContext.options;

  if (_options.normalize()) {
    enterPhase(ExecutionPhase::NORMALIZATION);
    ProblemNormalizer normalizer;
    units = normalizer.normalizeUnits(units);
  }
  if (global.sineSelection() != Options::SineSelection::OFF) {
    enterPhase(ExecutionPhase::SINE_SELECTION);
    SInESelection selection;
    selection.perform(units);
  }
  if (global.theoryAxioms()) {
    enterPhase(ExecutionPhase::INCLUDING_THEORY_AXIOMS);
    // Gets the property as well as the list, so that formulas added here are known when
    // formulasPresent is asked further down.
    TheoryAxioms::apply(units, _property);
  }

  enterPhase(ExecutionPhase::PREPROCESSING_1);
  mapUnits(units, preprocess1);

  // Has to run while equivalences are still in the formulas, because the remover recognises a
  // definition by its IFF.
  if (_options.unusedPredicateDefinitionRemoval()) {
    enterPhase(ExecutionPhase::UNUSED_PREDICATE_DEFINITION_REMOVAL);
    PredicateDefinitionRemover remover;
    remover.removeUnusedAndPure(units);
  }

  if (formulasPresent()) {
    enterPhase(ExecutionPhase::PREPROCESSING_2);
    mapUnits(units, preprocess2);
    // Zero turns naming off; another value is handed to SubformulaNaming. Definitions introduced
    // here are in the list in time for preprocess3 and clausification.
    if (_options.naming() != 0) {
      enterPhase(ExecutionPhase::NAMING);
      name(units);
    }
  }

  enterPhase(ExecutionPhase::PREPROCESSING_3);
  mapUnits(units, preprocess3);

  if (formulasPresent()) {
    enterPhase(ExecutionPhase::CLAUSIFICATION);
    clausify(units);
  }

  if (_property.hasFlag(Property::FLAG_FUNCTION_DEFINITION)) {
    enterPhase(ExecutionPhase::FUNCTION_DEFINITION_ELIMINATION);
    switch (_options.functionDefinitionElimination()) {
    case Options::FunctionDefinitionElimination::ALL: {
      FunctionDefinitionEliminator eliminator;
      eliminator.eliminateAll(units);
      break;
    }
    case Options::FunctionDefinitionElimination::UNUSED:
      FunctionDefinitionEliminator::removeUnusedDefinitions(units);
      break;
    case Options::FunctionDefinitionElimination::NONE:
      break;
    }
  }
  if (_options.inequalitySplitting() != 0) {
    enterPhase(ExecutionPhase::INEQUALITY_SPLITTING);
    InequalitySplitter splitter(_options.inequalitySplitting());
    splitter.apply(units);
  }
  if (_options.equalityResolutionWithDeletion() != Options::RuleActivity::OFF &&
      _property.hasFlag(Property::FLAG_RESOLVABLE_DISEQUALITY)) {
    enterPhase(ExecutionPhase::EQUALITY_RESOLUTION_WITH_DELETION);
    EqualityResolutionPreprocessor resolver;
    resolver.apply(units);
  }
  Options::EqualityProxy proxy = _options.equalityProxy();
  // ON takes effect only if the property reports the X=Y flag; the remaining values other than OFF
  // apply without it.
  if (proxy != Options::EqualityProxy::OFF &&
      (_property.hasFlag(Property::FLAG_X_EQUALS_Y) || proxy != Options::EqualityProxy::ON)) {
    enterPhase(ExecutionPhase::EQUALITY_PROXY);
    EqualityProxyTransformer transformer(proxy);
    transformer.apply(units);
  }
  if (_options.generalSplitting() != Options::RuleActivity::OFF) {
    enterPhase(ExecutionPhase::GENERAL_SPLITTING);
    GeneralSplitter splitter;
    splitter.apply(units);
  }
}

// Each named formula unit's definitions go in front of its cell, in the
// order the naming returned them; the walk goes on after the unit's cell,
// so definitions are not named again.
void Preprocessor::name(UnitList*& units) {
  SubformulaNaming naming(_options.naming());
  UnitList* previous = nullptr;
  for (UnitList* cell = units; cell; previous = cell, cell = cell->tail()) {
    Unit* unit = cell->head();
    if (unit->isClause()) {
      continue;
    }
    UnitList* definitions = UnitList::empty();
    FormulaUnit* replacement = naming.apply(asFormula(unit), definitions);
    // The same pointer coming back means that nothing was named, so the cell keeps its unit.
    if (replacement == unit) {
      UnitList::destroy(definitions);
      continue;
    }
    if (definitions) {
      UnitList* last = definitions;
      while (last->tail()) {
        last = last->tail();
      }
      // Splices the definitions in before the cell: with A, U and definitions D1, D2 the list
      // becomes A, D1, D2, U. previous then moves on to U's cell, past the new ones.
      last->setTail(cell);
      linkAfter(units, previous, definitions);
    }
    cell->head() = replacement;
  }
}

// A formula unit's cell is replaced by cells of its clauses, in the reverse
// of the order the clausifier produced them; a unit without clauses goes.
void Preprocessor::clausify(UnitList*& units) {
  Clausifier clausifier;
  Lib::Stack<Clause*> clauses(32);
  UnitList* previous = nullptr;
  UnitList* cell = units;
  while (cell) {
    UnitList* next = cell->tail();
    if (cell->head()->isClause()) {
      previous = cell;
      cell = next;
      continue;
    }
    clausifier.clausify(asFormula(cell->head()), clauses);
    // Emptying the stack here also leaves it ready for the next formula. Each new cell points at
    // next and is linked behind the one before it, so C1, C2 pushed in that order become C2, C1,
    // next.
    while (clauses.isNonEmpty()) {
      UnitList* added = new UnitList(clauses.pop(), next);
      linkAfter(units, previous, added);
      previous = added;
    }
    // Needed when the formula gave no clauses, to unlink its cell; otherwise previous already
    // points at next and this changes nothing.
    linkAfter(units, previous, next);
    cell->setTail(nullptr);
    delete cell;
    cell = next;
  }
}

} // namespace Shell
