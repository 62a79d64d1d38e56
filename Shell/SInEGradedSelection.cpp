/*
 * Selects axioms for one problem after another while the symbol counts and trigger entries of
 * earlier lists stay in place. initialise counts and records the base; perform then widens the
 * tables, counts its units, records the candidates and follows triggers from the remaining units.
 * Counting comes before recording because an entry's level is fixed from the counts at that moment
 * and is not recomputed later.
 */
#include "Shell/SInEGradedSelection.hpp"

#include <cmath>

#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {

using Kernel::Unit;

SInEGradedSelection::SInEGradedSelection()
    : _threshold(Lib::globalContext.options->sineGeneralityThreshold()), _symbolLessUnits(8) {}

SInEGradedSelection::~SInEGradedSelection() { releaseEntries(); }

void SInEGradedSelection::releaseEntries() {
  for (TriggerEntry*& list : _triggers) {
    while (list) {
      TriggerEntry* next = list->next;
      delete list;
      list = next;
    }
  }
}

// Symbols added to the signature since the last use get empty cells here; without them, counting a
// unit that uses such a symbol would index past the tables.
void SInEGradedSelection::grow() {
  size_t bound = SInESymbolCollector::idBound();
  size_t old = _triggers.size();
  if (old == bound) {
    return;
  }
  size_t oldGenerality = _generality.size();
  _triggers.expand(bound);
  _generality.expand(bound);
  // Cells kept from an earlier, larger use are not cleared by expand.
  for (size_t i = old; i < bound; i++) {
    _triggers[i] = nullptr;
  }
  for (size_t i = oldGenerality; i < bound; i++) {
    _generality[i] = 0;
  }
}

void SInEGradedSelection::recordGradedTriggers(Unit* u) {
  Lib::VirtualIterator<unsigned> ids = _collector.symbols(u);
  if (!ids.hasNext()) {
    _symbolLessUnits.push(u);
    return;
  }
  static Lib::Stack<unsigned> scratch(8);
  scratch.reset();
  unsigned least = 0;
  while (ids.hasNext()) {
    unsigned id = ids.next();
    unsigned g = _generality[id];
    if (scratch.isEmpty() || g < least) {
      least = g;
    }
    scratch.push(id);
  }
  while (scratch.isNonEmpty()) {
    unsigned id = scratch.pop();
    unsigned g = _generality[id];
    unsigned level;
    // A symbol within the threshold gets the lowest level, 10. Above it the level is ten times g /
    // least, truncated: least 4 and g 6 give 60 / 4 = 15, a tolerance of 1.5. Beyond a ratio of 5
    // no entry is made, so levels end at 50 and fit 16 bits.
    if (g <= _threshold) {
      level = 10;
    } else if (g <= 5 * least) {
      // g > threshold >= 0, so least >= 1 here.
      level = 10 * g / least;
    } else {
      continue;
    }
    _triggers[id] = new TriggerEntry{static_cast<uint16_t>(level), u, _triggers[id]};
  }
}

void SInEGradedSelection::initialise(UnitList* units) {
  Lib::TimeCounters counter(Lib::TimeCounters::SINE_SELECTION);
  computeGenerality(units);
  // The old entries must be freed before the cells are nulled, or they would be lost.
  releaseEntries();
  _triggers.ensure(SInESymbolCollector::idBound());
  for (TriggerEntry*& list : _triggers) {
    list = nullptr;
  }
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    recordGradedTriggers(cell->head());
  }
}

void SInEGradedSelection::perform(UnitList*& units) {
  Lib::TimeCounters counter(Lib::TimeCounters::SINE_SELECTION);
  grow();
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    countUnit(cell->head());
  }

  Lib::DHMap<unsigned, bool> usedSymbols;
  Lib::DHMap<Unit*, bool> selected;
  UnitQueue queue;
  UnitList* result = nullptr;

  bool includedMode =
      Lib::globalContext.options->sineSelection() == Options::SineSelection::INCLUDED;
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    Unit* u = cell->head();
    if (isCandidate(u, includedMode)) {
      recordGradedTriggers(u);
    } else {
      selected.insert(u, true);
      queue.push(u);
      UnitList::push(u, result);
    }
  }

  float tolerance = Lib::globalContext.options->sineTolerance();
  // With tolerance 1.2 the product rounds to exactly 12 in single precision; extra bits would
  // leave it just above 12 and ceil would give 13.
  uint16_t levelLimit = static_cast<uint16_t>(std::ceil(singleProduct(10.0f, tolerance)));
  unsigned level = followLevels(queue, Lib::globalContext.options->sineDepth(), [&](Unit* u) {
    Lib::VirtualIterator<unsigned> ids = _collector.symbols(u);
    while (ids.hasNext()) {
      unsigned id = ids.next();
      // The entry lists serve later problems too, so a used symbol is remembered here instead of
      // its list being emptied.
      if (!usedSymbols.insert(id, true)) {
        continue;
      }
      for (const TriggerEntry* e = _triggers[id]; e; e = e->next) {
        if (e->level > levelLimit || selected.find(e->unit)) {
          continue;
        }
        selected.insert(e->unit, true);
        UnitList::push(e->unit, result);
        queue.push(e->unit);
      }
    }
  });

  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->sineIterations = level;
    Lib::globalContext.statistics->selectedBySine =
        static_cast<unsigned>(_symbolLessUnits.size()) + selected.size();
  }

  UnitList::destroy(units);
  for (size_t i = _symbolLessUnits.size(); i > 0; i--) {
    UnitList::push(_symbolLessUnits[i - 1], result);
  }
  units = result;
}

} // namespace Shell
