#ifndef SHELL_SINE_GRADED_SELECTION_HPP
#define SHELL_SINE_GRADED_SELECTION_HPP

#include <cstdint>

#include "Kernel/Unit.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Shell/SInESelectionBase.hpp"

namespace Shell {

// Axiom selection over a fixed axiom base shared by many problems. The
// trigger relation is computed once for every tolerance up to 5: each
// entry (symbol, unit) carries the least tolerance, times 10, at which it
// fires. Each problem adds its units to the generality counts and its
// candidates to the trigger lists for good, and is selected with the
// tolerance the options give at that moment.
//
// Calling order: construct, initialise with the base, then perform once
// per problem.
class SInEGradedSelection : public SInESelectionBase {
public:
  struct TriggerEntry {
    USE_POOL_ALLOCATOR(TriggerEntry)
    uint16_t level;
    Kernel::Unit* unit;
    TriggerEntry* next;
  };

  SInEGradedSelection();
  ~SInEGradedSelection();
  SInEGradedSelection(const SInEGradedSelection&) = delete;
  SInEGradedSelection& operator=(const SInEGradedSelection&) = delete;

  // Brings both tables to the current id bound, keeping their contents.
  void grow();
  void recordGradedTriggers(Kernel::Unit* u);
  // Makes the list the axiom base; the list is not changed.
  void initialise(UnitList* units);
  // Replaces the list by every symbol-less unit recorded so far, then the
  // selected units, most recently selected first.
  void perform(UnitList*& units);

  // The entries of a symbol, most recent first.
  const TriggerEntry* entries(unsigned id) const { return _triggers[id]; }

private:
  void releaseEntries();

  unsigned _threshold;
  Lib::DArray<TriggerEntry*> _triggers;
  Lib::Stack<Kernel::Unit*> _symbolLessUnits;
};

} // namespace Shell

#endif
