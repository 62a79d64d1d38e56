/*
 * Picks the axioms a problem needs by spreading from its starting units through shared symbols.
 * The units are counted first, because recordTriggers compares those counts; candidates then go
 * into lists per symbol and the rest into a queue. Following the queue uses up the lists it
 * reaches and fills a stack in order of selection, from which the final list is built. Candidates
 * that have symbols but were not triggered are dropped.
 */
#include "Shell/SInESelection.hpp"

#include "Lib/GlobalContext.hpp"
#include "Lib/Set.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {

using Kernel::Unit;

SInESelection::SInESelection()
    : _includedMode(Lib::globalContext.options->sineSelection() ==
                    Options::SineSelection::INCLUDED),
      _strict(Lib::globalContext.options->sineTolerance() == 1.0f),
      _threshold(Lib::globalContext.options->sineGeneralityThreshold()),
      _tolerance(Lib::globalContext.options->sineTolerance()), _symbolLessUnits(8) {}

SInESelection::~SInESelection() { releaseTriggerLists(); }

void SInESelection::releaseTriggerLists() {
  for (UnitList*& list : _triggerLists) {
    UnitList::destroy(list);
    list = nullptr;
  }
}

// With threshold 0, tolerance 1.5 and generalities 4, 6 and 7, the bound is 4 * 1.5 = 6, so the
// first two symbols trigger the unit and the third does not.
void SInESelection::recordTriggers(Unit* u) {
  Lib::VirtualIterator<unsigned> ids = _collector.symbols(u);
  if (!ids.hasNext()) {
    _symbolLessUnits.push(u);
    return;
  }
  static Lib::Stack<unsigned> ties(8);
  ties.reset();
  bool first = true;
  unsigned least = 0;
  unsigned leastId = 0;
  while (ids.hasNext()) {
    unsigned id = ids.next();
    unsigned g = _generality[id];
    // This test does not need the least generality, so it fits in the first pass. The later steps
    // take just symbols above the threshold, so no symbol gets the unit twice.
    if (g <= _threshold) {
      UnitList::push(u, _triggerLists[id]);
    }
    if (first || g < least) {
      first = false;
      least = g;
      leastId = id;
      ties.reset();
    } else if (g == least) {
      ties.push(id);
    }
  }
  // leastId and ties together hold every symbol of least generality. If least is within the
  // threshold, the first pass has entered them all already.
  if (_strict) {
    if (least > _threshold) {
      UnitList::push(u, _triggerLists[leastId]);
      for (unsigned id : ties) {
        UnitList::push(u, _triggerLists[id]);
      }
    }
    return;
  }
  unsigned bound = static_cast<unsigned>(singleProduct(static_cast<float>(least), _tolerance));
  if (bound <= _threshold) {
    return;
  }
  Lib::VirtualIterator<unsigned> again = _collector.symbols(u);
  while (again.hasNext()) {
    unsigned id = again.next();
    unsigned g = _generality[id];
    if (g > _threshold && g <= bound) {
      UnitList::push(u, _triggerLists[id]);
    }
  }
}

void SInESelection::perform(UnitList*& units) {
  Lib::TimeCounters counter(Lib::TimeCounters::SINE_SELECTION);
  computeGenerality(units);

  Lib::Set<Unit*> selected;
  Lib::Stack<Unit*> selectedStack(8);
  UnitQueue queue;
  releaseTriggerLists();
  _triggerLists.ensure(SInESymbolCollector::idBound());
  for (UnitList*& list : _triggerLists) {
    list = nullptr;
  }

  for (UnitList* cell = units; cell; cell = cell->tail()) {
    Unit* u = cell->head();
    if (isCandidate(u, _includedMode)) {
      recordTriggers(u);
    } else {
      selected.insert(u);
      selectedStack.push(u);
      queue.push(u);
    }
  }

  unsigned level = followLevels(queue, Lib::globalContext.options->sineDepth(), [&](Unit* u) {
    Lib::VirtualIterator<unsigned> ids = _collector.symbols(u);
    while (ids.hasNext()) {
      UnitList*& list = _triggerLists[ids.next()];
      for (UnitList* cell = list; cell; cell = cell->tail()) {
        Unit* triggered = cell->head();
        if (!selected.contains(triggered)) {
          selected.insert(triggered);
          selectedStack.push(triggered);
          queue.push(triggered);
        }
      }
      // Each symbol's list is walked once.
      UnitList::destroy(list);
      // All units of the list are selected by now, so the next unit with this symbol has nothing
      // to walk, and the destructor must not free the list again.
      list = nullptr;
    }
  });

  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->sineIterations = level;
    Lib::globalContext.statistics->selectedBySine =
        static_cast<unsigned>(selectedStack.size() + _symbolLessUnits.size());
  }

  UnitList::destroy(units);
  UnitList* result = nullptr;
  for (size_t i = _symbolLessUnits.size(); i > 0; i--) {
    UnitList::push(_symbolLessUnits[i - 1], result);
  }
  // Pushing in front from the top down restores the order of selection and puts these units before
  // the symbol-less ones.
  for (size_t i = selectedStack.size(); i > 0; i--) {
    UnitList::push(selectedStack[i - 1], result);
  }
  units = result;
}

} // namespace Shell
