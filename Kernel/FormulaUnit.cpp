/*
 * Frees and prints a unit that carries a formula; the inference goes first, while the unit still
 * holds its pointer.
 */
#include "Kernel/FormulaUnit.hpp"

#include "Kernel/Formula.hpp"
#include "Kernel/Inference.hpp"

namespace Kernel {

void FormulaUnit::destroy() {
  _inference->destroy();
  delete this;
}

std::string FormulaUnit::toString() const {
  return std::to_string(_number) + ". " + _formula->toString() + " " + inferenceAsString();
}

Color FormulaUnit::computeColor() const { return _formula->computeColor(); }

} // namespace Kernel
