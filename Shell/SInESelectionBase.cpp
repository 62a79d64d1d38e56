/*
 * Counts, for each symbol id, the units it occurs in, which the selectors read as a measure of how
 * common the symbol is.
 */
#include "Shell/SInESelectionBase.hpp"

namespace Shell {

void SInESelectionBase::countUnit(Kernel::Unit* u) {
  Lib::VirtualIterator<unsigned> ids = _collector.symbols(u);
  while (ids.hasNext()) {
    _generality[ids.next()]++;
  }
}

void SInESelectionBase::computeGenerality(UnitList* units) {
  // The table must cover the current id bound before countUnit indexes it.
  _generality.ensure(SInESymbolCollector::idBound());
  for (unsigned& g : _generality) {
    g = 0;
  }
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    countUnit(cell->head());
  }
}

} // namespace Shell
