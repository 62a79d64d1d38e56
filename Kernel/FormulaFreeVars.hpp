#ifndef KERNEL_FORMULA_FREE_VARS_HPP
#define KERNEL_FORMULA_FREE_VARS_HPP

#include "Kernel/TermList.hpp"
#include "Lib/Stack.hpp"
#include "Lib/ZIArray.hpp"

namespace Kernel {

class Formula;

// The free variables of a formula, each once, found by an iterative walk.
//
// The walk runs on a stack of instructions, each with its operand on the
// stack of its kind: VISIT and LEAVE take a formula from the formula stack,
// WALK an argument position from the position stack. Within a literal the
// variables come left to right, depth first; a junction's later arguments
// and a binary node's right side are walked first, since their VISITs are
// pushed last. _bound[v] counts the quantifiers over v that enclose the
// current point of the walk; _reported[v] is set once v has been returned.
// Ordinary and special variables share these arrays by number.
class FormulaFreeVars {
public:
  explicit FormulaFreeVars(Formula* f);

  // May be called repeatedly; next must be called only after it said true.
  bool hasNext();
  unsigned next() {
    _ready = false;
    return _current;
  }

private:
  enum Instruction : unsigned char { VISIT = 0, WALK = 1, LEAVE = 2 };

  void visit(Formula* f);
  void leave(Formula* f);
  // Pushes the walk of the next position and handles the argument at p;
  // true when that argument is a new free variable, now _current.
  bool walk(const TermList* p);

  bool _ready;
  unsigned _current;
  Lib::ZIArray<int> _bound;
  Lib::ZIArray<bool> _reported;
  Lib::Stack<Formula*> _formulas;
  Lib::Stack<const TermList*> _positions;
  Lib::Stack<Instruction> _instructions;
};

} // namespace Kernel

#endif
