#ifndef SHELL_GENERAL_SPLITTER_HPP
#define SHELL_GENERAL_SPLITTER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Shell {

// Splits clauses whose variables do not all share literals. The variable v
// of least degree in the co-occurrence graph (two variables are adjacent
// when some literal holds both) is cut off: the literals holding v form a
// component closed by q(N), q fresh and N v's neighbours, and the other
// literals a remainder closed by ~q(N). The remainder is split again while
// it can be. With coloured symbols q takes the side of the clause (see
// Kernel::Unit::sideColor). Stateless.
class GeneralSplitter {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;
  typedef Lib::List<Kernel::Clause*> ClauseList;

  // Splits every clause as often as possible. A split clause leaves the
  // list; its last remainder, then its components newest first, go in
  // front of the list (the results of later clauses in front of earlier
  // ones).
  void apply(UnitList*& units);
  // One split: c becomes the remainder and the component goes in front of
  // `components`. False, with both unchanged, when c cannot be split.
  bool splitOnce(Kernel::Clause*& c, ClauseList*& components);
};

} // namespace Shell

#endif
