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
//
// What p stands for is stated by a definition unit ! [X0] : (p(X0) <=> X0
// != r), which only proofs use: the name clause is derived from it, and the
// split clause from the clause it replaces and the definitions of its new
// predicates, so each step follows from the units it cites.
//
// With coloured symbols p takes the colour of r, or else the side of the
// clause split (Kernel::Unit::nameColor).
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
  // l is a literal of c; its name takes c's side.
  Kernel::Literal* splitLiteral(Kernel::Literal* l, Kernel::Clause* c, Kernel::Clause*& nameClause);
  static Kernel::Literal* makeNameLiteral(unsigned predicate, Kernel::TermList argument,
                                          bool polarity);

  bool splittable(Kernel::Literal* l) const;
  // The definition a name clause is derived from.
  static Kernel::Unit* definitionOf(Kernel::Clause* nameClause);

private:
  bool splittableSide(Kernel::TermList t) const;
  // ! [X0] : (p(X0) <=> X0 != r), its new symbol recorded for the proof
  // printers.
  static Kernel::Unit* makeDefinition(unsigned predicate, Kernel::TermList r,
                                      Kernel::Unit::InputType inputType);

  Lib::Stack<Kernel::Clause*> _names;
  unsigned _threshold;
};

} // namespace Shell

#endif
