/*
 * Numbers each unit as it is constructed and derives its ancestry and colours. Both the input
 * ancestor and the input side follow first premises only, the former fixed at construction and the
 * latter walked on demand. Colour questions fall back from a part to the unit's symbols and then
 * to that input side.
 */
#include "Kernel/Unit.hpp"

#include <ostream>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Lib/GlobalContext.hpp"

namespace Kernel {

unsigned Unit::lastNumber = 0;
unsigned Unit::preprocessingEndNumber = 0;

Unit::Unit(Kind kind, Inference* inference, InputType inputType)
    : _number(++lastNumber),
      _kind(kind & 1),
      _inputType(inputType & 3),
      _inheritedColor(COLOR_INVALID),
      _included(0),
      _inference(inference) {
  // Rules up to NEGATED_CONJECTURE mark input units, which are their own ancestor. Others copy
  // from their first premise: if unit 9 comes from 4 and 6, and 4 has ancestor 2, then 9 gets 2.
  if (inference->rule() <= Inference::NEGATED_CONJECTURE) {
    _firstInputAncestor = static_cast<int>(_number);
    return;
  }
  Inference::Cursor cursor = inference->premiseCursor();
  _firstInputAncestor =
      inference->hasNextPremise(cursor) ? inference->nextPremise(cursor)->firstInputAncestor() : -1;
}

Color Unit::inputSide() const {
  const Unit* u = this;
  // COLOR_INVALID is what the constructor stores, so here it means that no colour was set and the
  // walk must go on to the first premise.
  while (u->inheritedColor() == COLOR_INVALID) {
    Inference::Cursor cursor = u->inference()->premiseCursor();
    if (!u->inference()->hasNextPremise(cursor)) {
      return COLOR_TRANSPARENT;
    }
    u = u->inference()->nextPremise(cursor);
  }
  return u->inheritedColor();
}

Color Unit::sideColor() {
  Color color = getColor();
  return color == COLOR_TRANSPARENT ? inputSide() : color;
}

Color Unit::nameColor(Color partColor) {
  if (!Lib::globalContext.colorsUsed) {
    return COLOR_TRANSPARENT;
  }
  Color color = partColor == COLOR_LEFT || partColor == COLOR_RIGHT ? partColor : sideColor();
  // A unit with symbols of both colours has no single side, so its new names become transparent.
  return color == COLOR_INVALID ? COLOR_TRANSPARENT : color;
}

std::string Unit::inferenceAsString() const {
  std::string result = "[" + Inference::ruleName(_inference->rule());
  const char* separator = " ";
  Inference::Cursor cursor = _inference->premiseCursor();
  while (_inference->hasNextPremise(cursor)) {
    result += separator;
    result += std::to_string(_inference->nextPremise(cursor)->number());
    separator = ",";
  }
  return result + "]";
}

Formula* Unit::getFormula(BDDNode* prop) {
  // The kind tag decides which downcast is valid, so it must match the unit's real class.
  if (isClause()) {
    return static_cast<Clause*>(this)->asClosedFormula(prop);
  }
  return static_cast<FormulaUnit*>(this)->formula()->universalClosure();
}

Color Unit::getColor() {
  if (!isClause()) {
    return static_cast<FormulaUnit*>(this)->computeColor();
  }
  Clause* c = static_cast<Clause*>(this);
  // For a clause COLOR_INVALID also stands for a colour not computed yet, so it is computed before
  // being read.
  if (c->color() == COLOR_INVALID) {
    c->computeColor();
  }
  return c->color();
}

std::ostream& operator<<(std::ostream& out, const Unit& unit) { return out << unit.toString(); }

} // namespace Kernel
