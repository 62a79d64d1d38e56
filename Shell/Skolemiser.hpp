#ifndef SHELL_SKOLEMISER_HPP
#define SHELL_SKOLEMISER_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Substitution.hpp"
#include "Lib/Stack.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

// Removes the existential quantifiers of a formula in negation normal form:
// each existential variable becomes a term over a fresh function symbol
// whose arguments are the universal variables in scope, innermost first.
// One object per unit. When symbols are coloured, every symbol made for a
// unit takes the unit's colour: the colour of its symbols, or, when they
// are all transparent, the side (left or right formula) of the input unit
// it comes from; a symbol standing for a witness of one side is then never
// taken for one both sides share.
class Skolemiser {
public:
  Skolemiser() : _universals(16), _heights(16), _unit(nullptr), _color(Kernel::COLOR_TRANSPARENT) {}

  // Rectifies the unit first; the result of rule "skolemisation" has the
  // rectified unit as premise, or is the rectified unit when no EXISTS
  // occurs.
  static Kernel::FormulaUnit* skolemiseUnit(Kernel::FormulaUnit* unit);

  Kernel::Formula* skolemise(Kernel::Formula* f);
  Kernel::FormulaList* skolemise(Kernel::FormulaList* fs);

  // The walk's step (see FormulaRebuilder).
  FormulaRebuilder::Action enter(Kernel::Formula*& f, int& context, Kernel::Formula*& result);
  int childContext(Kernel::Formula*, int context, unsigned) { return context; }
  Kernel::Formula* leave(Kernel::Formula* f, int context, Kernel::Formula** args, unsigned n);

private:
  Kernel::Substitution _substitution;
  // Universal variables in scope, innermost on top.
  Lib::Stack<unsigned> _universals;
  // The height of _universals on entering each FORALL on the walk.
  Lib::Stack<size_t> _heights;
  Kernel::FormulaUnit* _unit;
  // The colour the new symbols take.
  Kernel::Color _color;
};

} // namespace Shell

#endif
