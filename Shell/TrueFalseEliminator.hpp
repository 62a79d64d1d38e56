#ifndef SHELL_TRUE_FALSE_ELIMINATOR_HPP
#define SHELL_TRUE_FALSE_ELIMINATOR_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

// Removes TRUE and FALSE from formulas by the Boolean identities: the result
// is TRUE, FALSE, or a formula without either anywhere inside. Unchanged
// subformulas are shared with the input.
class TrueFalseEliminator {
public:
  static Kernel::Formula* simplify(Kernel::Formula* f);
  // The unit itself when its formula does not change.
  static Kernel::FormulaUnit* simplifyUnit(Kernel::FormulaUnit* unit);

  // The walk's step (see FormulaRebuilder).
  struct Step {
    FormulaRebuilder::Action enter(Kernel::Formula*& f, int& context, Kernel::Formula*& result);
    int childContext(Kernel::Formula*, int context, unsigned) { return context; }
    Kernel::Formula* leave(Kernel::Formula* f, int context, Kernel::Formula** args, unsigned n);
  };

private:
  static Kernel::Formula* junction(Kernel::Formula* f, Kernel::Formula** args, unsigned n);
  static Kernel::Formula* equivalence(Kernel::Formula* f, Kernel::Formula* left,
                                      Kernel::Formula* right);
};

} // namespace Shell

#endif
