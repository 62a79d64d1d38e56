#ifndef SHELL_FORMULA_FLATTENER_HPP
#define SHELL_FORMULA_FLATTENER_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

// Merges directly nested uses of one associative connective: an AND
// argument that is an AND, an OR argument that is an OR, and a quantifier
// over a quantifier of the same kind (the input is rectified, so merged
// variable lists never repeat a variable). Double negations stay.
class FormulaFlattener {
public:
  static Kernel::Formula* flatten(Kernel::Formula* f);
  // The unit itself when its formula does not change.
  static Kernel::FormulaUnit* flattenUnit(Kernel::FormulaUnit* unit);

  // The walk's step (see FormulaRebuilder).
  struct Step {
    FormulaRebuilder::Action enter(Kernel::Formula*& f, int& context, Kernel::Formula*& result);
    int childContext(Kernel::Formula*, int context, unsigned) { return context; }
    Kernel::Formula* leave(Kernel::Formula* f, int context, Kernel::Formula** args, unsigned n);
  };
};

} // namespace Shell

#endif
