#ifndef SHELL_INEQUALITY_SPLITTER_HPP
#define SHELL_INEQUALITY_SPLITTER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Literal;
class TermList;
} // namespace Kernel

namespace Shell {

// Takes heavy ground terms out of negative equalities: s != r with r ground
// and of weight at least the threshold becomes p(s) for a fresh predicate
// p, and the name clause ~p(r) joins the problem. One object per run of the
// step.
class InequalitySplitter {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // The threshold is the option inequality_splitting.
  InequalitySplitter();
  explicit InequalitySplitter(unsigned threshold) : _names(8), _threshold(threshold) {}

  // Replaces every clause that has splittable literals and puts the name
  // clauses, newest first, before the last cell of the list.
  void apply(UnitList*& units);
  // The clause itself when no literal is splittable.
  Kernel::Clause* splitClause(Kernel::Clause* c);
  Kernel::Literal* splitLiteral(Kernel::Literal* l, Kernel::Unit::InputType inputType,
                                Kernel::Clause*& nameClause);
  static Kernel::Literal* makeNameLiteral(unsigned predicate, Kernel::TermList argument,
                                          bool polarity);

  bool splittable(Kernel::Literal* l) const;

private:
  bool splittableSide(Kernel::TermList t) const;

  Lib::Stack<Kernel::Clause*> _names;
  unsigned _threshold;
};

} // namespace Shell

#endif
