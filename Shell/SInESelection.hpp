#ifndef SHELL_SINE_SELECTION_HPP
#define SHELL_SINE_SELECTION_HPP

#include "Kernel/Unit.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/SInESelectionBase.hpp"

namespace Shell {

// Axiom selection by triggers: starting from the goal side (every unit
// that is not a candidate), a selected unit's symbols select the
// candidates they trigger, level by level. Symbol s triggers candidate u
// when s occurs in u and either g(s) is at most the generality threshold
// or g(s) is at most the tolerance times u's least generality (with
// tolerance 1.0 exactly: g(s) is u's least generality). Candidates without
// symbols are always kept. One object per call of perform.
class SInESelection : public SInESelectionBase {
public:
  // Reads sine_selection, sine_tolerance and sine_generality_threshold.
  SInESelection();
  ~SInESelection();
  SInESelection(const SInESelection&) = delete;
  SInESelection& operator=(const SInESelection&) = delete;

  // Replaces the list by the starting units in input order, the selected
  // candidates in order of selection and the symbol-less candidates.
  void perform(UnitList*& units);
  // Enters a candidate into the trigger lists of the symbols that trigger it.
  void recordTriggers(Kernel::Unit* u);

private:
  void releaseTriggerLists();

  bool _includedMode;
  bool _strict;
  unsigned _threshold;
  float _tolerance;
  Lib::DArray<UnitList*> _triggerLists;
  Lib::Stack<Kernel::Unit*> _symbolLessUnits;
};

} // namespace Shell

#endif
