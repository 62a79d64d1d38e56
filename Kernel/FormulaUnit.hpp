#ifndef KERNEL_FORMULA_UNIT_HPP
#define KERNEL_FORMULA_UNIT_HPP

#include <string>

#include "Kernel/Color.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

class Formula;

// A unit carrying one formula. Formula units are not reference counted
// (the base's incRefCnt/decRefCnt do nothing) and do not own their formula
// tree: destroy frees the unit and its inference, never the formula.
class FormulaUnit : public Unit {
public:
  USE_POOL_ALLOCATOR(FormulaUnit)

  FormulaUnit(Formula* formula, Inference* inference, InputType inputType)
      : Unit(FORMULA, inference, inputType), _formula(formula) {}

  // Destroys the inference (releasing its premises), then frees the unit.
  void destroy() override;
  // Number, ". ", the formula's text, " " and the inference text.
  std::string toString() const override;

  Formula* formula() const { return _formula; }
  // The colour of the formula.
  Color computeColor() const;

private:
  Formula* _formula;
};

} // namespace Kernel

#endif
