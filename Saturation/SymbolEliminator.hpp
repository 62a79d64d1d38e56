#ifndef SATURATION_SYMBOL_ELIMINATOR_HPP
#define SATURATION_SYMBOL_ELIMINATOR_HPP

#include <string>

#include "Kernel/Color.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class Clause;
}

namespace Saturation {

class SaturationAlgorithm;

// Reports the colourless clauses that saturation derives from coloured
// ones: such a clause has eliminated the coloured symbols. Each report is
// a comment line "%Left symbol elimination" (or "%Right ...") and a TPTP
// line "fof(invN, claim, ( literals ) )." named by a counter that skips
// the names of the problem's nullary predicates.
//
// Within one pass of the unprocessed loop it keeps, for each colourless
// clause descending from a coloured one, a link to the premise it descends
// through (null at the first colourless clause after the coloured one,
// whose colour is kept in originColors). Invariant: a clause is in
// originColors exactly when its link is null, so every chain of links
// ends at a recorded colour. Both maps are emptied at onAllProcessed.
//
// Clauses of skip symbols only, and clauses that depend on splits, start
// no chain and are never reported.
class SymbolEliminator {
public:
  SymbolEliminator();
  SymbolEliminator(const SymbolEliminator&) = delete;
  SymbolEliminator& operator=(const SymbolEliminator&) = delete;

  void init(SaturationAlgorithm* salg) { _salg = salg; }
  // An input clause descending from a coloured input unit starts a chain.
  // Uses function-local static storage: not re-entrant.
  void onInputClause(Kernel::Clause* cl);
  // child was made from premise.
  void onParenthood(Kernel::Clause* child, Kernel::Clause* premise);
  // cl survives: report it when it is colourless and its chain leads to a
  // coloured ancestor.
  void onNonRedundantClause(Kernel::Clause* cl);
  void onAllProcessed();
  // Records that cl descends directly from a clause of colour k; with
  // reportNow the report is printed at once instead of a link kept.
  void recordOrigin(Kernel::Color k, Kernel::Clause* cl, bool reportNow);

  // The TPTP lines of a report of cl named invN, without the comment line
  // and the newlines: literals quoted as TPTP needs, "$false" for none,
  // then " | " and the propositional part when it is not false.
  static std::string claimLine(unsigned n, Kernel::Clause* cl);

private:
  void report(Kernel::Color k, Kernel::Clause* cl);

  unsigned _nameCounter;
  Lib::DHMap<Kernel::Clause*, Kernel::Clause*> _parentLinks;
  Lib::DHMap<Kernel::Clause*, Kernel::Color> _originColors;
  SaturationAlgorithm* _salg;
};

} // namespace Saturation

#endif
