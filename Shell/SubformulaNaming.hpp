#ifndef SHELL_SUBFORMULA_NAMING_HPP
#define SHELL_SUBFORMULA_NAMING_HPP

#include <cstdint>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

// Keeps clausification from blowing up: estimates bottom-up how many
// clauses each subformula of a formula in extended negation normal form
// yields (pos when it occurs positively, neg negatively; every count capped
// at the threshold T), and replaces a subformula by an atom over a fresh
// predicate, with a definition unit tying the two, when an estimate
// reaches T. Below an IFF or XOR subformulas occur with both polarities;
// only there is neg computed and the definition an equivalence, elsewhere
// it is the implication from the name to the subformula.
//
// The folded unit follows from the unit and the full definitions of its
// names: an implication is derived from a proof-only unit stating the
// equivalence, which the folded unit cites in its place; an equivalence is
// cited itself. The new symbols of the equivalences are recorded for the
// proof printers. With coloured symbols a name takes the colour of its
// subformula, or else the side of the unit (Kernel::Unit::nameColor).
class SubformulaNaming {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // threshold = option value + 1.
  explicit SubformulaNaming(unsigned optionValue);

  // The unit itself and an empty list when nothing is named; else a new
  // unit of rule "definition folding" and the definitions, newest first.
  Kernel::FormulaUnit* apply(Kernel::FormulaUnit* unit, UnitList*& definitions);

  Kernel::Formula* nameSubformulas(Kernel::Formula* f, bool bothPolarities, int32_t& pos,
                                   int32_t& neg);
  // The atom that names f; the definition goes in front of the list.
  Kernel::Formula* introduceDefinition(Kernel::Formula* f, bool equivalence);

  // The walk's step (see FormulaRebuilder); the context is the
  // both-polarities flag.
  FormulaRebuilder::Action enter(Kernel::Formula*& f, bool& both, Kernel::Formula*& result);
  bool childContext(Kernel::Formula* parent, bool both, unsigned i);
  Kernel::Formula* leave(Kernel::Formula* f, bool both, Kernel::Formula** args, unsigned n);

private:
  struct Counts {
    int32_t pos;
    int32_t neg;
  };

  int32_t cap(int64_t value) const { return value >= _threshold ? _threshold : int32_t(value); }
  // AND and OR: names arguments while an estimate reaches the threshold.
  Counts nameList(Kernel::Formula* f, bool both, Kernel::Formula** args, Counts* counts,
                  unsigned n);
  Counts nameEquivalence(Kernel::Formula* f, bool both, Kernel::Formula** args, Counts left,
                         Counts right);

  int32_t _threshold;
  // The unit apply names subformulas of, whose side the names take; null
  // outside apply.
  Kernel::Unit* _unit;
  UnitList* _definitions;
  // The equivalences the folded unit rests on, one per definition, in the
  // same order.
  UnitList* _equivalences;
  // The counts of the walk's results, in the order of the results.
  Lib::Stack<Counts> _counts;
};

} // namespace Shell

#endif
